// The date of a period key as the loader reads it: "%d%*c%d%*c%d", and the century of a short year.
#pragma once

#include <cstdint>

// Reads text as "%d%*c%d%*c%d": up to three numbers, each separated from the next by one byte of
// any kind, each number white space, an optional sign and at least one digit (clamped to the range
// of int). Gives how many numbers were read before the text stopped matching (0 to 3).
int scanPeriodDate(const char* text, long long (&numbers)[3]);

// A year below 100 completed: below 70 into the 2000s, otherwise into the 1900s.
inline long long completeYear(long long year) { return year < 100 ? year + (year < 70 ? 2000 : 1900) : year; }
