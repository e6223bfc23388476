// TLZ_THREADS read as a whole number, or the threads that the processors, the memory and the log's
// size allow.
#include "driver/scan_threads.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/system_info.h"

std::uint64_t runMemoryBudget(std::uint64_t freeMemory) {
  return freeMemory > 0 ? std::min(freeMemory, RUN_MEMORY_BUDGET) : RUN_MEMORY_BUDGET;
}

unsigned defaultScanThreads(unsigned processors, std::uint64_t memoryBudget, std::uint64_t logBytes,
                            std::uint64_t minStretchBytes) {
  // Comparing first keeps the unsigned subtraction from wrapping. With 16 MiB, the 12 MiB above
  // the base hold 8 threads of 1.5 MiB.
  const std::uint64_t memoryHolds =
      memoryBudget > RUN_MEMORY_BASE ? (memoryBudget - RUN_MEMORY_BASE) / SCAN_THREAD_MEMORY : 0;
  const std::uint64_t stretches = minStretchBytes > 0 ? logBytes / minStretchBytes : logBytes;
  const std::uint64_t threads = std::min({std::uint64_t{processors}, memoryHolds, stretches});
  // A limit of 0, as from a pipe's logBytes, still yields one thread.
  return static_cast<unsigned>(std::clamp<std::uint64_t>(threads, 1, SCAN_THREADS_AT_MOST));
}

unsigned machineScanThreads(std::uint64_t logBytes) {
  return defaultScanThreads(processorsAvailable(), machineMemoryBudget(), logBytes);
}

std::uint64_t machineMemoryBudget() { return runMemoryBudget(freeMemoryBytes()); }

ScanPlan scanPlanFor(const char* threadsVariable, unsigned defaultThreads, std::uint64_t memoryBudget) {
  ScanPlan plan;
  plan.threads = defaultThreads;
  if (threadsVariable != nullptr) {
    const char* const end = threadsVariable + std::strlen(threadsVariable);
    unsigned asked = 0;
    const auto [at, error] = std::from_chars(threadsVariable, end, asked);
    // The whole value must be digits: "4x" stops before the end, while "", " 4" and "+4" fail to
    // parse, and each leaves the default.
    if (error == std::errc{} && at == end && asked >= 1 && asked <= SCAN_THREADS_AT_MOST) plan.threads = asked;
  }
  // Worked out after the override, since the splits depend on the threads really used.
  plan.splitsAtMost = scanSplitsWithin(plan.threads, memoryBudget);
  return plan;
}

unsigned scanSplitsWithin(unsigned threads, std::uint64_t memoryBudget) {
  if (threads < 2) return 0;
  const bool mapping = threads <= MAPPING_THREADS;
  const std::uint64_t threadMemory = SCAN_THREAD_MEMORY + (mapping ? MAPPING_THREAD_EXTRA : 0);
  const std::uint64_t splitMemory = SPLIT_MEMORY + (mapping ? MAPPED_SPLIT_EXTRA : 0);
  const std::uint64_t used = RUN_MEMORY_BASE + threads * threadMemory;
  // Returning here also keeps the subtraction below from wrapping. In 16 MiB, eight threads use
  // all of it and get no splits; three use 8.5 MiB, and the 7.5 MiB left would hold six splits,
  // cut to three; two mapping threads use 14 MiB, and the 2 MiB left is less than one split of
  // 3.125 MiB.
  if (memoryBudget <= used) return 0;
  return static_cast<unsigned>(std::min<std::uint64_t>((memoryBudget - used) / splitMemory, threads));
}
