// The processors that a control group's CPU quota pays for, read from the text of its files.
#pragma once

#include <cstdint>
#include <string_view>

// The processors a quota of quota microseconds of processor time in every period of period
// microseconds keeps busy, rounded up (a quota of 1.5 processors lets two threads run at once, each
// for part of the time); 0 when there is no quota: a negative quota, as cgroup v1 writes for none,
// or a period that is not positive.
unsigned processorsOfQuota(std::int64_t quota, std::int64_t period);

// The same from the text of a cgroup v2 cpu.max file, "QUOTA PERIOD" or "max PERIOD": 0 for "max"
// and for text in any other form.
unsigned processorsOfCpuMax(std::string_view text);

// A whole number at the start of text, after blanks; false when none is there or it does not fit.
bool quotaNumber(std::string_view& text, std::int64_t& number);
