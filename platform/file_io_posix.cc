// Open files through POSIX descriptors: open, pread, mmap.
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

// Thin wrappers over POSIX calls that hand the caller a descriptor or a mapping to release.
// Reading comes in two kinds: fileReadAt takes its own offset and leaves the descriptor's position
// alone, while fileRead and fileWriteAll advance the position that fileSeek sets. Both reads and
// fileWriteAll start again when a signal interrupts them. An offset given to fileMap must be a
// multiple of mapGranularity.
int fileOpenForReading(const std::string& name) { return ::open(name.c_str(), O_RDONLY | O_CLOEXEC); }

int fileCreate(const std::string& name) { return ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666); }

bool fileStatus(int fd, FileStatus& status) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return false;
  status.kind = S_ISREG(info.st_mode)   ? FileKind::Regular
                : S_ISDIR(info.st_mode) ? FileKind::Directory
                                        : FileKind::Other;
  // A negative st_size becomes 0 instead of wrapping to a huge unsigned value.
  status.size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
  // Nanoseconds since the epoch: 2 s and 5 ns give 2,000,000,005.
  status.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  return true;
}

int fileDuplicate(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }

long long fileReadAt(int fd, char* into, std::size_t room, std::uint64_t offset) {
  ssize_t got;
  do {
    got = ::pread(fd, into, room, static_cast<off_t>(offset));
  } while (got < 0 && errno == EINTR);
  return got;
}

long long fileRead(int fd, char* into, std::size_t room) {
  ssize_t got;
  do {
    got = ::read(fd, into, room);
  } while (got < 0 && errno == EINTR);
  return got;
}

bool fileSeek(int fd, std::uint64_t offset) { return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0; }

bool fileWriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t done = ::write(fd, data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A short write goes on from where it stopped: with 4 of 10 bytes taken, 6 remain.
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

bool fileReserve(int fd, std::uint64_t offset, std::uint64_t length) {
#if defined(__linux__)
  // KEEP_SIZE allocates the blocks but leaves the reported file size as it was.
  return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset), static_cast<off_t>(length)) == 0;
#else
  (void)fd;
  (void)offset;
  (void)length;
  return false;
#endif
}

bool fileTruncate(int fd, std::uint64_t size) { return ::ftruncate(fd, static_cast<off_t>(size)) == 0; }

bool fileClose(int fd) { return ::close(fd) == 0; }

std::size_t mapGranularity() {
  static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

const void* fileMap(int fd, std::uint64_t offset, std::size_t length) {
  // No MAP_POPULATE: setting up every page of the window in the call costs more than the page
  // faults as the window is read, each of which maps the pages around it in one go.
  void* window = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, static_cast<off_t>(offset));
  // mmap signals failure with MAP_FAILED, which is not a null pointer, so it is translated here.
  return window == MAP_FAILED ? nullptr : window;
}

void fileUnmap(const void* window, std::size_t length) { ::munmap(const_cast<void*>(window), length); }
