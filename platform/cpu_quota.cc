// CPU quotas of control groups as processors: the arithmetic and the reading of cpu.max.
#include "platform/cpu_quota.h"

#include <charconv>

unsigned processorsOfQuota(std::int64_t quota, std::int64_t period) {
  if (quota < 0 || period <= 0) return 0;
  // The remainder decides the rounding, as adding period - 1 to a huge quota first could overflow:
  // 150000 / 100000 gives 1 + 1 = 2.
  const std::int64_t processors = quota / period + (quota % period != 0 ? 1 : 0);
  // Only a quota of 0 gets here with 0, which would otherwise read as no quota.
  if (processors < 1) return 1;
  return processors > INT32_MAX ? INT32_MAX : static_cast<unsigned>(processors);
}

bool quotaNumber(std::string_view& text, std::int64_t& number) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc{}) return false;
  text.remove_prefix(static_cast<std::size_t>(at - text.data()));
  return true;
}

unsigned processorsOfCpuMax(std::string_view text) {
  std::int64_t quota = 0;
  std::int64_t period = 0;
  // The first call moves text past the quota, so the second finds the period; "max" already fails
  // the first.
  if (!quotaNumber(text, quota) || !quotaNumber(text, period)) return 0;
  return processorsOfQuota(quota, period);
}
