// Open files through HANDLEs of wide CreateFileW calls, wrapped in C runtime descriptors: ReadFile
// at an offset, GetFileSizeEx, views of file mappings.
#include "platform/file_io.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "platform/wide_text.h"
#include "platform/windows_errno.h"

namespace {

// Does file work on Win32 handles while callers hold only C runtime descriptors. Opening and
// duplicating go through descriptorOf, which ties a handle to a descriptor; the other calls get
// the handle back through handleOf, and both reads share readResult to tell the end of the data
// from an error. Files are opened with full sharing, so others may read, write, rename or delete
// them meanwhile.
constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The most that one ReadFile or WriteFile call is asked for.
constexpr std::size_t MOST_AT_ONCE = 1u << 30;

// The handle still belongs to the descriptor, so it must not be closed on its own.
HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// The descriptor of a handle just opened, or -1 with errno set.
int descriptorOf(HANDLE handle, int flags) {
  if (handle == INVALID_HANDLE_VALUE) {
    // Done first, before another system call can replace the last error.
    setErrnoFromLastError();
    return -1;
  }
  // From here the descriptor owns the handle, and _close releases both.
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  // Without a descriptor nothing else would own the handle, so it would leak.
  if (fd < 0) CloseHandle(handle);
  return fd;
}

// A ReadFile that has reached the end of a file or of a pipe has read nothing; any other failure
// is an error.
long long readResult(BOOL done, DWORD got) {
  if (done) return got;
  const DWORD error = GetLastError();
  return error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE ? 0 : -1;
}

}  // namespace

int fileOpenForReading(const std::string& name) {
  const int fd = descriptorOf(CreateFileW(wideFromUtf8(name).c_str(), GENERIC_READ, SHARE_ALL, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr),
                              _O_RDONLY);
  if (fd < 0) setErrnoAfterOpening(name);
  return fd;
}

int fileCreate(const std::string& name) {
  const int fd = descriptorOf(CreateFileW(wideFromUtf8(name).c_str(), GENERIC_WRITE, SHARE_ALL, nullptr,
                                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr),
                              _O_WRONLY);
  if (fd < 0) setErrnoAfterOpening(name);
  return fd;
}

bool fileStatus(int fd, FileStatus& status) {
  const HANDLE handle = handleOf(fd);
  status = FileStatus{};
  // Pipes and consoles have no file size or time to ask for; they succeed with the values a fresh
  // FileStatus holds.
  if (GetFileType(handle) != FILE_TYPE_DISK) return true;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info)) {
    setErrnoFromLastError();
    return false;
  }
  // Starts at zero because a folder skips the size query and reports this value.
  LARGE_INTEGER size{};
  const bool folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (!folder && !GetFileSizeEx(handle, &size)) {
    setErrnoFromLastError();
    return false;
  }
  status.kind = folder ? FileKind::Directory : FileKind::Regular;
  status.size = static_cast<std::uint64_t>(size.QuadPart);
  // Joins the two halves of a FILETIME, a count of 100-nanosecond steps. The high half is widened
  // before the shift, as shifting a 32-bit value by 32 is undefined; high 1 and low 5 give
  // 4,294,967,301.
  status.modified = static_cast<std::int64_t>(static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32 |
                                              info.ftLastWriteTime.dwLowDateTime);
  return true;
}

int fileDuplicate(int fd) {
  HANDLE copy = INVALID_HANDLE_VALUE;
  if (!DuplicateHandle(GetCurrentProcess(), handleOf(fd), GetCurrentProcess(), &copy, 0, FALSE,
                       DUPLICATE_SAME_ACCESS)) {
    return -1;
  }
  // The copy refers to the same open file, so both descriptors share one file position.
  return descriptorOf(copy, _O_RDONLY);
}

long long fileReadAt(int fd, char* into, std::size_t room, std::uint64_t offset) {
  OVERLAPPED at{};
  // The offset travels as two 32-bit halves: 5 GiB is OffsetHigh 1 and Offset 0x40000000.
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  // The cap keeps the count within a DWORD, where a room of 4 GiB would be cut to 0. Callers may
  // therefore get less than they asked for. On a synchronous handle this read also moves the file
  // position.
  const BOOL done = ReadFile(handleOf(fd), into, static_cast<DWORD>(std::min(room, MOST_AT_ONCE)), &got, &at);
  return readResult(done, got);
}

long long fileRead(int fd, char* into, std::size_t room) {
  DWORD got = 0;
  const BOOL done = ReadFile(handleOf(fd), into, static_cast<DWORD>(std::min(room, MOST_AT_ONCE)), &got, nullptr);
  return readResult(done, got);
}

bool fileSeek(int fd, std::uint64_t offset) {
  const HANDLE handle = handleOf(fd);
  // Setting a position has no meaning on a pipe or console, so those are refused up front.
  if (GetFileType(handle) != FILE_TYPE_DISK) return false;
  LARGE_INTEGER to;
  to.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(handle, to, nullptr, FILE_BEGIN) != 0;
}

bool fileWriteAll(int fd, const char* data, std::size_t size) {
  const HANDLE handle = handleOf(fd);
  while (size > 0) {
    DWORD done = 0;
    // Writing nothing counts as failure, since the loop would otherwise never end. A size of 3 GiB
    // takes at least three rounds.
    if (!WriteFile(handle, data, static_cast<DWORD>(std::min(size, MOST_AT_ONCE)), &done, nullptr) || done == 0) {
      return false;
    }
    data += done;
    size -= done;
  }
  return true;
}

// Blocks are not reserved ahead here: NTFS allocates a file's clusters as it is written.
bool fileReserve(int, std::uint64_t, std::uint64_t) { return false; }

bool fileTruncate(int fd, std::uint64_t size) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(size);
  const HANDLE handle = handleOf(fd);
  // SetEndOfFile cuts or extends the file at the current position, so the move must come first,
  // and the position stays at the new end.
  return SetFilePointerEx(handle, at, nullptr, FILE_BEGIN) && SetEndOfFile(handle);
}

bool fileClose(int fd) { return _close(fd) == 0; }

std::size_t mapGranularity() {
  // View offsets must be multiples of the allocation granularity, which can be larger than a page.
  static const std::size_t granularity = [] {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return static_cast<std::size_t>(info.dwAllocationGranularity);
  }();
  return granularity;
}

const void* fileMap(int fd, std::uint64_t offset, std::size_t length) {
  // The zero sizes make the mapping as long as the file is now; an empty file cannot be mapped and
  // gives null.
  const HANDLE mapping = CreateFileMappingW(handleOf(fd), nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping == nullptr) return nullptr;
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, static_cast<DWORD>(offset >> 32),
                                   static_cast<DWORD>(offset), length);
  // The view keeps the mapping alive until it is unmapped.
  CloseHandle(mapping);
  return view;
}

void fileUnmap(const void* window, std::size_t) { UnmapViewOfFile(window); }
