// Free memory from GlobalMemoryStatusEx, the processors from the affinity mask, and the executable's
// path from argv[0] or GetModuleFileNameW.
#include "platform/system_info.h"

#include <windows.h>

#include <bit>
#include <vector>

#include "platform/wide_text.h"

std::uint64_t freeMemoryBytes() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return 0;
  return status.ullAvailPhys;
}

unsigned processorsAvailable() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return 1;
  const int count = std::popcount(static_cast<std::uint64_t>(process));
  return count > 0 ? static_cast<unsigned>(count) : 1;
}

std::string executablePath(const char* argv0) {
  std::string given = argv0 != nullptr ? argv0 : "";
  if (given.find_first_of("\\/") != std::string::npos) return given;
  // The path may be longer than MAX_PATH: the buffer grows until the whole path fits.
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return given;
    if (length < path.size()) return utf8FromWide(std::wstring_view(path.data(), length));
    path.resize(path.size() * 2);
  }
}
