// The same file by the volume serial number and the file index that GetFileInformationByHandle
// gives.
#include "platform/same_file.h"

#include <windows.h>

#include <optional>

#include "platform/wide_text.h"

namespace {

struct FileIdentity {
  DWORD volume;
  DWORD indexHigh;
  DWORD indexLow;
};

// Opened for no access but its attributes, every kind of sharing allowed, so that a file in use
// (the log the host is writing) can be asked as well; folders too.
std::optional<FileIdentity> identityOf(const std::string& name) {
  const HANDLE handle = CreateFileW(wideFromUtf8(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  if (!known) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
  const std::optional<FileIdentity> first = identityOf(a);
  const std::optional<FileIdentity> second = identityOf(b);
  return first && second && first->volume == second->volume && first->indexHigh == second->indexHigh &&
         first->indexLow == second->indexLow;
}
