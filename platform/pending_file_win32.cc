// Output files written under temporary names and moved into place with MoveFileExW, with the
// console control handler that removes the temporary files of an interrupted run.
#include "platform/pending_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <csignal>
#include <mutex>

#include "platform/path_parts.h"
#include "platform/wide_text.h"
#include "platform/windows_errno.h"

namespace {

// Temporary names tried before creating one is given up.
constexpr int TEMPORARY_TRIES = 100;

// The temporary names the control handler removes. The handler runs on a thread of its own, so the
// names are guarded by a lock, which a rename holds too: an interruption never leaves some files
// replaced and others not, nor a file without its entry.
std::mutex keptLock;
std::wstring keptNames[PENDING_FILES_MAX];
bool keptInUse[PENDING_FILES_MAX];

BOOL WINAPI removeTemporariesAndExit(DWORD event) {
  // Ctrl-C and Ctrl-Break end the run as SIGINT and SIGBREAK would; closing the console, logging off
  // and shutting down as SIGTERM.
  const int signal = event == CTRL_C_EVENT ? SIGINT : event == CTRL_BREAK_EVENT ? SIGBREAK : SIGTERM;
  keptLock.lock();
  for (int i = 0; i < PENDING_FILES_MAX; ++i) {
    if (keptInUse[i]) DeleteFileW(keptNames[i].c_str());
  }
  ExitProcess(static_cast<UINT>(128 + signal));
}

// Keeps name ready for the handler and gives its entry, or -1. The lock is held.
int keepName(const std::wstring& name) {
  for (int i = 0; i < PENDING_FILES_MAX; ++i) {
    if (keptInUse[i]) continue;
    keptNames[i] = name;
    keptInUse[i] = true;
    return i;
  }
  return -1;
}

void forgetName(int slot) {
  if (slot >= 0) keptInUse[slot] = false;
}

// Removes the temporary file and forgets its name. The lock is held.
void removeTemporary(PendingFile& file) {
  if (file.temporary.empty()) return;
  DeleteFileW(wideFromUtf8(file.temporary).c_str());
  forgetName(file.slot);
  file.temporary.clear();
  file.slot = -1;
}

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int descriptorOf(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) {
    setErrnoFromLastError();
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (fd < 0) CloseHandle(handle);
  return fd;
}

}  // namespace

void catchStopSignals() { SetConsoleCtrlHandler(removeTemporariesAndExit, TRUE); }

int pendingOpen(PendingFile& file, const std::string& name) {
  file = PendingFile{};
  const std::wstring wide = wideFromUtf8(name);
  // What the name stands for: a device (NUL, CON, a pipe) is written as it stands; an existing
  // file must be writable, as opening it for writing would require.
  const HANDLE existing = CreateFileW(wide.c_str(), GENERIC_WRITE, SHARE_ALL, nullptr, OPEN_EXISTING, 0, nullptr);
  if (existing != INVALID_HANDLE_VALUE) {
    if (GetFileType(existing) != FILE_TYPE_DISK) return descriptorOf(existing);
    CloseHandle(existing);
  } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
    setErrnoAfterOpening(name);
    return -1;
  }
  file.target = name;

  const std::string folder = splitPath(name).directory;
  std::lock_guard<std::mutex> held(keptLock);
  for (int attempt = 0; attempt < TEMPORARY_TRIES; ++attempt) {
    const std::string temporary = folder + ".tlz-" + std::to_string(GetCurrentProcessId()) + "-" +
                                  std::to_string(GetTickCount64() % 1000000 + static_cast<unsigned>(attempt));
    const std::wstring wideTemporary = wideFromUtf8(temporary);
    const HANDLE created = CreateFileW(wideTemporary.c_str(), GENERIC_WRITE, SHARE_ALL, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) continue;
    const int fd = descriptorOf(created);
    if (fd < 0) {
      setErrnoAfterOpening(temporary);
      return -1;
    }
    const int slot = keepName(wideTemporary);
    if (slot < 0) {
      _close(fd);
      DeleteFileW(wideTemporary.c_str());
      errno = EMFILE;
      return -1;
    }
    file.temporary = temporary;
    file.slot = slot;
    return fd;
  }
  errno = EEXIST;
  return -1;
}

bool pendingPlace(std::span<PendingFile* const> files) {
  std::lock_guard<std::mutex> held(keptLock);
  for (std::size_t i = 0; i < files.size(); ++i) {
    PendingFile& file = *files[i];
    if (file.temporary.empty()) continue;
    if (!MoveFileExW(wideFromUtf8(file.temporary).c_str(), wideFromUtf8(file.target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      setErrnoFromLastError();
      const int error = errno;
      for (std::size_t k = i; k < files.size(); ++k) removeTemporary(*files[k]);
      errno = error;
      return false;
    }
    forgetName(file.slot);
    file.temporary.clear();
    file.slot = -1;
  }
  return true;
}

void pendingDiscard(PendingFile& file) {
  std::lock_guard<std::mutex> held(keptLock);
  removeTemporary(file);
}
