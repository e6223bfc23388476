// The scan's threads: TLZ_THREADS as a whole number in range, else the processors up to the cap.
#include "driver/scan_threads.h"

#include <gtest/gtest.h>

namespace {

TEST(ScanThreads, FromTheVariableOrTheProcessors) {
  struct Case {
    const char* variable;
    unsigned processors;
    unsigned threads;
  };
  const Case cases[] = {
      {nullptr, 1, 1},   {nullptr, 3, 3},   {nullptr, 4, 4},  {nullptr, 15, DEFAULT_SCAN_THREADS_AT_MOST},
      {"1", 15, 1},      {"8", 2, 8},       {"64", 4, 64},    {"65", 3, 3},
      {"0", 2, 2},       {"", 2, 2},        {"-2", 2, 2},     {"3x", 2, 2},
      {" 3", 2, 2},      {"99999999999", 2, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scanPlanFor(c.variable, c.processors).threads, c.threads)
        << (c.variable != nullptr ? c.variable : "(unset)") << ", " << c.processors << " processors";
  }
}

}  // namespace
