// CPU quotas as processors: rounded up, none for "max" or a negative quota, cpu.max read as written.
#include "platform/cpu_quota.h"

#include <gtest/gtest.h>

namespace {

// A part of a processor counts as a whole one: 150000/100000 is 1.5 and gives 2. A quota of 0
// still gives 1, while a negative quota or a zero period gives 0.
TEST(CpuQuota, ProcessorsOfAQuotaRoundUp) {
  struct Case {
    std::int64_t quota;
    std::int64_t period;
    unsigned processors;
  };
  const Case cases[] = {
      {100000, 100000, 1}, {200000, 100000, 2}, {150000, 100000, 2}, {50000, 100000, 1}, {1, 100000, 1},
      {1500000, 100000, 15}, {-1, 100000, 0},   {100000, 0, 0},      {0, 100000, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(processorsOfQuota(c.quota, c.period), c.processors) << c.quota << "/" << c.period;
  }
}

TEST(CpuQuota, CpuMaxFileText) {
  struct Case {
    const char* text;
    unsigned processors;
  };
  // The line feed at the end is optional. A quota without a period, or one that is no number,
  // gives 0 just as "max" does.
  const Case cases[] = {
      {"200000 100000\n", 2}, {"250000 100000", 3}, {"50000 100000\n", 1}, {"max 100000\n", 0},
      {"", 0},                {"200000\n", 0},      {"x 100000", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(processorsOfCpuMax(c.text), c.processors) << c.text;
}

}  // namespace
