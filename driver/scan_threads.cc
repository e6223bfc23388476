// TLZ_THREADS read as a whole number, or the processors at hand.
#include "driver/scan_threads.h"

#include <algorithm>
#include <charconv>
#include <cstring>

ScanPlan scanPlanFor(const char* threadsVariable, unsigned processors) {
  ScanPlan plan;
  plan.threads = std::clamp(processors, 1u, DEFAULT_SCAN_THREADS_AT_MOST);
  if (threadsVariable == nullptr) return plan;
  const char* const end = threadsVariable + std::strlen(threadsVariable);
  unsigned asked = 0;
  const auto [at, error] = std::from_chars(threadsVariable, end, asked);
  if (error == std::errc{} && at == end && asked >= 1 && asked <= SCAN_THREADS_AT_MOST) plan.threads = asked;
  return plan;
}
