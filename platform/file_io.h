// The system's calls on open files that the log reader and the report make.
//
// An open file is a C runtime descriptor on both systems: on Windows it wraps the HANDLE that a
// wide CreateFileW call opened (read, write and delete shared, so that the host may go on writing
// and rotating its log while it is tallied), every byte as it is (binary mode), at 64-bit offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class FileKind { Regular, Directory, Other };

// Opens the file name (platform/path_encoding.h) for reading; -1 with errno set when it cannot be
// opened (EISDIR for a folder on Windows too).
int fileOpenForReading(const std::string& name);

// Creates or truncates the file name for writing (0666 less the umask on POSIX); -1 when it cannot
// be created, as for a folder, with errno set.
int fileCreate(const std::string& name);

// What an open file tells of itself.
struct FileStatus {
  FileKind kind = FileKind::Other;
  // The size in bytes; 0 for a file that tells none.
  std::uint64_t size = 0;
  // When it was last written, in the system's own steps (nanoseconds on POSIX, 100 ns on Windows):
  // only compared, never shown.
  std::int64_t modified = 0;
};

// What the open file is; false, with errno set, when the system cannot tell.
bool fileStatus(int fd, FileStatus& status);

// Another descriptor of the same open file; -1 when none can be had.
int fileDuplicate(int fd);

// Reads at most room bytes at offset, leaving the descriptor's own position alone (so that threads
// sharing an open file do not move each other), or at the descriptor's position. Returns the bytes
// read, 0 at the end of the file, -1 on an error.
long long fileReadAt(int fd, char* into, std::size_t room, std::uint64_t offset);
long long fileRead(int fd, char* into, std::size_t room);

// Sets the descriptor's position; false when the file has no positions (a pipe).
bool fileSeek(int fd, std::uint64_t offset);

// Writes all the bytes; false when a write fails.
bool fileWriteAll(int fd, const char* data, std::size_t size);

// Reserves the blocks of [offset, offset + length) of a file being written, without changing its
// size, where the system can (Linux); false where it cannot, with nothing changed.
bool fileReserve(int fd, std::uint64_t offset, std::uint64_t length);

// Sets the file's size, giving back the blocks reserved past it; false when that fails.
bool fileTruncate(int fd, std::uint64_t size);

// Closes the descriptor; false when the close reports an error (a delayed write that failed).
bool fileClose(int fd);

// The offsets at which a window of a file can be mapped are multiples of this: the page size on
// POSIX, the allocation granularity (64 KiB) on Windows.
std::size_t mapGranularity();

// Maps length bytes of the open file from offset (a multiple of mapGranularity) for reading;
// nullptr when it cannot be mapped.
const void* fileMap(int fd, std::uint64_t offset, std::size_t length);
void fileUnmap(const void* window, std::size_t length);
