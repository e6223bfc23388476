// Free memory from /proc/meminfo, the processors from the affinity mask, and the executable's path
// from argv[0] or /proc/self/exe.
#include "platform/system_info.h"

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

std::uint64_t freeMemoryBytes() {
  std::FILE* meminfo = std::fopen("/proc/meminfo", "r");
  if (meminfo == nullptr) return 0;
  char line[256];
  unsigned long long kilobytes = 0;
  while (std::fgets(line, sizeof line, meminfo) != nullptr) {
    if (std::sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1) break;
  }
  std::fclose(meminfo);
  return kilobytes * 1024;
}

unsigned processorsAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  const int count = CPU_COUNT(&set);
  return count > 0 ? static_cast<unsigned>(count) : 1;
}

std::string executablePath(const char* argv0) {
  std::string given = argv0 != nullptr ? argv0 : "";
  if (given.find('/') != std::string::npos) return given;
  char target[4096];
  ssize_t length = ::readlink("/proc/self/exe", target, sizeof target - 1);
  if (length <= 0) return given;
  return std::string(target, static_cast<std::size_t>(length));
}
