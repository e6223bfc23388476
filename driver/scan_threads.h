// How many threads read the log: the TLZ_THREADS environment variable, or the processors at hand.
#pragma once

#include "tally/log_scanner.h"

// The most threads that read the log unless TLZ_THREADS asks for more: past it the run gains
// little, while each thread adds its tables and its mapped window to the memory.
inline constexpr unsigned DEFAULT_SCAN_THREADS_AT_MOST = 6;
// The most that TLZ_THREADS may ask for.
inline constexpr unsigned SCAN_THREADS_AT_MOST = 64;

// The scan plan for a TLZ_THREADS value (nullptr when it is not set) and the processors at hand:
// a whole number from 1 to SCAN_THREADS_AT_MOST is taken as it is (1 reads in one pass); anything
// else gives the processors, at most DEFAULT_SCAN_THREADS_AT_MOST.
ScanPlan scanPlanFor(const char* threadsVariable, unsigned processors);
