// Free memory from /proc/meminfo, the processors from the affinity mask and the control groups' CPU
// quotas, and the executable's path from argv[0] or /proc/self/exe.
#include "platform/system_info.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/cpu_quota.h"

namespace {

// The first bytes of a small file of the system (at most 4 KiB); empty when it cannot be read.
std::string smallFileText(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return {};
  char text[4096];
  const std::size_t length = std::fread(text, 1, sizeof text, file);
  std::fclose(file);
  return std::string(text, length);
}

// The processors that the CPU quota of one control group folder allows; 0 for none.
unsigned quotaOfGroup(const std::string& folder, bool version2) {
  if (version2) return processorsOfCpuMax(smallFileText(folder + "/cpu.max"));
  const std::string quotaText = smallFileText(folder + "/cpu.cfs_quota_us");
  const std::string periodText = smallFileText(folder + "/cpu.cfs_period_us");
  std::string_view quotaView = quotaText, periodView = periodText;
  std::int64_t quota = 0, period = 0;
  if (!quotaNumber(quotaView, quota) || !quotaNumber(periodView, period)) return 0;
  return processorsOfQuota(quota, period);
}

// The tightest CPU quota, in processors, of the process's control group and of every group above
// it, where the system mounts them (/sys/fs/cgroup for cgroup v2, /sys/fs/cgroup/CONTROLLERS for
// v1's cpu controller); 0 when none is set or none can be read. A quota holds the whole group to
// that much processor time, so that threads beyond it only wait their turn.
unsigned cpuQuotaProcessors() {
  const std::string groups = smallFileText("/proc/self/cgroup");
  unsigned tightest = 0;
  for (std::size_t start = 0; start < groups.size();) {
    std::size_t end = groups.find('\n', start);
    if (end == std::string::npos) end = groups.size();
    // "ID:CONTROLLERS:PATH": v2's line has no controllers, v1's cpu line names cpu among them.
    const std::string_view line(groups.data() + start, end - start);
    start = end + 1;
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos) continue;
    const std::string controllers(line.substr(first + 1, second - first - 1));
    const bool version2 = controllers.empty();
    if (!version2 && ("," + controllers + ",").find(",cpu,") == std::string::npos) continue;
    std::string path(line.substr(second + 1));
    const std::string mount = version2 ? "/sys/fs/cgroup" : "/sys/fs/cgroup/" + controllers;
    for (;;) {
      const unsigned quota = quotaOfGroup(path == "/" ? mount : mount + path, version2);
      if (quota > 0) tightest = tightest == 0 ? quota : std::min(tightest, quota);
      const std::size_t slash = path.rfind('/');
      if (slash == std::string::npos || path.size() <= 1) break;
      path.resize(slash == 0 ? 1 : slash);
    }
  }
  return tightest;
}

}  // namespace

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
  const unsigned affinity = count > 0 ? static_cast<unsigned>(count) : 1;
  const unsigned quota = cpuQuotaProcessors();
  return quota > 0 ? std::min(affinity, quota) : affinity;
}

std::string executablePath(const char* argv0) {
  std::string given = argv0 != nullptr ? argv0 : "";
  if (given.find('/') != std::string::npos) return given;
  char target[4096];
  ssize_t length = ::readlink("/proc/self/exe", target, sizeof target - 1);
  if (length <= 0) return given;
  return std::string(target, static_cast<std::size_t>(length));
}
