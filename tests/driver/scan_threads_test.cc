// The scan's threads: TLZ_THREADS as a whole number in range, else the default from the processors,
// the memory budget and the log's size.
#include "driver/scan_threads.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t MIB = 1024 * 1024;
constexpr std::uint64_t GIB = 1024 * MIB;

TEST(ScanThreads, FromTheVariableOrTheDefault) {
  struct Case {
    const char* variable;
    unsigned defaultThreads;
    unsigned threads;
  };
  const Case cases[] = {
      {nullptr, 1, 1}, {nullptr, 3, 3}, {nullptr, 8, 8}, {"1", 15, 1},  {"8", 2, 8},   {"64", 4, 64},
      {"65", 3, 3},    {"0", 2, 2},     {"", 2, 2},      {"-2", 2, 2},  {"3x", 2, 2},  {" 3", 2, 2},
      {"99999999999", 2, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scanPlanFor(c.variable, c.defaultThreads).threads, c.threads)
        << (c.variable != nullptr ? c.variable : "(unset)") << ", default " << c.defaultThreads;
  }
}

TEST(ScanThreads, DefaultFromProcessorsMemoryAndLogSize) {
  struct Case {
    unsigned processors;
    std::uint64_t memoryBudget;
    std::uint64_t logBytes;
    unsigned threads;
  };
  // RUN_MEMORY_BUDGET (16 MiB) holds 8 threads of 1.5 MiB over the 4 MiB base.
  const Case cases[] = {
      // A long log: the processors, up to what the memory holds.
      {1, RUN_MEMORY_BUDGET, GIB, 1},
      {2, RUN_MEMORY_BUDGET, GIB, 2},
      {6, RUN_MEMORY_BUDGET, GIB, 6},
      {8, RUN_MEMORY_BUDGET, GIB, 8},
      {15, RUN_MEMORY_BUDGET, GIB, 8},
      {256, RUN_MEMORY_BUDGET, 1024 * GIB, 8},
      // Less memory, fewer threads; none to spare still reads in one thread.
      {15, 4 * MIB + 3 * 1536 * 1024, GIB, 3},
      {15, 4 * MIB + 3 * 1536 * 1024 - 1, GIB, 2},
      {15, 4 * MIB, GIB, 1},
      {15, 0, GIB, 1},
      // More memory does not raise the count past the processors or SCAN_THREADS_AT_MOST.
      {15, 1024 * GIB, 1024 * GIB, 15},
      {1000, 1024 * GIB, 1024 * GIB, SCAN_THREADS_AT_MOST},
      // A short log: a thread for every whole stretch of 32 MiB.
      {15, RUN_MEMORY_BUDGET, 0, 1},
      {15, RUN_MEMORY_BUDGET, 10 * MIB, 1},
      {15, RUN_MEMORY_BUDGET, 64 * MIB - 1, 1},
      {15, RUN_MEMORY_BUDGET, 64 * MIB, 2},
      {15, RUN_MEMORY_BUDGET, 100 * MIB, 3},
      {2, RUN_MEMORY_BUDGET, 100 * MIB, 2},
      {15, RUN_MEMORY_BUDGET, 256 * MIB, 8},
      // A size not known yet leaves the count to the processors and the memory.
      {4, RUN_MEMORY_BUDGET, DOS_SIZE_UNKNOWN, 4},
      {15, RUN_MEMORY_BUDGET, DOS_SIZE_UNKNOWN, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(defaultScanThreads(c.processors, c.memoryBudget, c.logBytes), c.threads)
        << c.processors << " processors, " << c.memoryBudget << " bytes of memory, a log of " << c.logBytes;
  }
}

TEST(ScanThreads, SplitsFromWhatTheMemoryHoldsBeyondTheThreads) {
  struct Case {
    unsigned threads;
    std::uint64_t memoryBudget;
    unsigned splits;
  };
  // Two threads map the log: 4 MiB and 2 x 5 MiB leave 2 MiB of 16 MiB, short of a split's 1.25
  // MiB and what a mapped split holds beyond it. More read into buffers, at 1.5 MiB a thread.
  const Case cases[] = {
      // One thread reads in one pass: nothing to split.
      {1, RUN_MEMORY_BUDGET, 0},
      {2, RUN_MEMORY_BUDGET, 0},
      {2, 14 * MIB + SPLIT_MEMORY + MAPPED_SPLIT_EXTRA, 1},
      {2, 14 * MIB + SPLIT_MEMORY + MAPPED_SPLIT_EXTRA - 1, 0},
      {2, 0, 0},
      // At most one a thread.
      {3, RUN_MEMORY_BUDGET, 3},
      {4, RUN_MEMORY_BUDGET, 4},
      // What the memory holds beyond the threads.
      {6, RUN_MEMORY_BUDGET, 2},
      {8, RUN_MEMORY_BUDGET, 0},
      {12, RUN_MEMORY_BUDGET, 0},
      {4, 4 * MIB + 4 * 1536 * 1024 + SPLIT_MEMORY, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scanSplitsWithin(c.threads, c.memoryBudget), c.splits) << c.threads << " threads, " << c.memoryBudget;
  }
  // The plan takes them for its threads, the ones TLZ_THREADS asks for too.
  EXPECT_EQ(scanPlanFor(nullptr, 4, RUN_MEMORY_BUDGET).splitsAtMost, 4u);
  EXPECT_EQ(scanPlanFor("1", 2, RUN_MEMORY_BUDGET).splitsAtMost, 0u);
  EXPECT_EQ(scanPlanFor("8", 2, RUN_MEMORY_BUDGET).splitsAtMost, 0u);
}

TEST(ScanThreads, MemoryBudgetIsTheTargetOrWhatIsFree) {
  EXPECT_EQ(runMemoryBudget(0), RUN_MEMORY_BUDGET);
  EXPECT_EQ(runMemoryBudget(8 * GIB), RUN_MEMORY_BUDGET);
  EXPECT_EQ(runMemoryBudget(10 * MIB), 10 * MIB);
}

}  // namespace
