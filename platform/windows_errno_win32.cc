// GetLastError() codes mapped to errno values, the ones a failed open or rename gives.
#include "platform/windows_errno.h"

#include <windows.h>

#include <cerrno>

#include "platform/path_parts.h"
#include "platform/wide_text.h"

namespace {

// What the name is, or INVALID_FILE_ATTRIBUTES when nothing has it.
DWORD attributesOf(const std::string& name) { return GetFileAttributesW(wideFromUtf8(name).c_str()); }

// INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so a missing name would
// pass for a folder without the first test.
bool isFolder(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

void setErrnoFromLastError() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      errno = ENOENT;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      errno = EACCES;
      break;
    case ERROR_DIRECTORY:
      errno = ENOTDIR;
      break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      errno = EEXIST;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      errno = ENOSPC;
      break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      errno = ENOMEM;
      break;
    case ERROR_FILENAME_EXCED_RANGE:
      errno = ENAMETOOLONG;
      break;
    default:
      errno = EIO;
      break;
  }
}

void setErrnoAfterOpening(const std::string& name) {
  // Mapped first, because the attribute lookups below are Windows calls that can replace the last
  // error.
  setErrnoFromLastError();
  // Once errno is EISDIR, the next test returns, so the walk up the path runs only for ENOENT.
  if (errno == EACCES && isFolder(attributesOf(name))) errno = EISDIR;
  if (errno != ENOENT) return;
  // A folder on the path that is a file.
  for (std::string folder = splitPath(name).directory; !folder.empty();) {
    folder.pop_back();
    const DWORD attributes = attributesOf(folder);
    // The nearest ancestor that exists decides. For a\b\c.txt where a is a file, a\b is not found,
    // then a is found and is no folder: ENOTDIR. Were a a folder, ENOENT would stand.
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      if (!isFolder(attributes)) errno = ENOTDIR;
      return;
    }
    folder = splitPath(folder).directory;
  }
}
