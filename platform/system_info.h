// What the system tells about itself: free memory, the processors it may run on, and the running
// executable's path.
#pragma once

#include <cstdint>
#include <string>

// Free bytes of memory, as the "Available memory" lines print them: the machine's MemAvailable on
// Linux, the available physical memory on Windows.
std::uint64_t freeMemoryBytes();

// The processors this process may run on, at least 1: its affinity mask, and on Linux no more than
// the CPU quota of its control groups allows (platform/cpu_quota.h).
unsigned processorsAvailable();

// The path of the running executable: argv0 when it names a directory, else what the system tells
// (/proc/self/exe on Linux, GetModuleFileNameW on Windows, in UTF-8): a program found through PATH
// is started with a bare name. Falls back to argv0.
std::string executablePath(const char* argv0);
