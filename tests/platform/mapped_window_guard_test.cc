// A file cut short while it is read: the reader ends with a read error instead of a SIGBUS or a
// clean end, mapped or read, however much is cut, and the checks a second reading relies on see it.
// On Windows the file cannot be cut short while a window of it is mapped.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/dos_text_reader.h"
#include "support/test_support.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

TEST(MappedWindowGuard, FileCannotBeCutShortUnderTheWindow) {
  TempDir dir;
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  writeFile(dir / "log", bytes);
  DosTextReader reader;
  reader.mapWindow = 1024 * 1024;
  ASSERT_TRUE(dosOpen(reader, dir / "log"));
  Piece piece;
  ASSERT_TRUE(dosReadPiece(reader, piece));
  ASSERT_NE(reader.window, nullptr);
  std::error_code error;
  std::filesystem::resize_file(dir / "log", 4096, error);
  EXPECT_TRUE(error);
  std::uint64_t pieces = 1;
  while (dosReadPiece(reader, piece)) ++pieces;
  EXPECT_FALSE(reader.readError);
  EXPECT_EQ(pieces, 200000u);
  dosClose(reader);
}

#else

// What a reader with windows of 1 MiB reads of bytes when the file is cut to cutTo bytes after
// its first piece: the pieces it read, and whether it ended with a read error.
struct CutShortRead {
  std::uint64_t pieces = 0;
  bool readError = false;
};

CutShortRead readCutShort(const std::string& bytes, off_t cutTo, bool guarded = true) {
  TempDir dir;
  writeFile(dir / "log", bytes);
  std::optional<GuardSlotsTaken> slots;
  if (!guarded) slots.emplace();
  DosTextReader reader;
  reader.mapWindow = 1024 * 1024;
  EXPECT_TRUE(dosOpen(reader, dir / "log"));
  CutShortRead read;
  Piece piece;
  EXPECT_TRUE(dosReadPiece(reader, piece));
  EXPECT_EQ(reader.window != nullptr, guarded);
  EXPECT_EQ(::truncate((dir / "log").c_str(), cutTo), 0);
  for (read.pieces = 1; dosReadPiece(reader, piece);) ++read.pieces;
  read.readError = reader.readError;
  dosClose(reader);
  return read;
}

// Lines of 100 bytes, 3 MiB of them.
std::string hundredByteLines() {
  std::string bytes(3 * 1024 * 1024, 'x');
  for (std::size_t i = 99; i < bytes.size(); i += 100) bytes[i] = '\n';
  return bytes;
}

TEST(MappedWindowGuard, FileCutShortUnderTheWindowEndsWithAReadError) {
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  const CutShortRead read = readCutShort(bytes, 4096);
  EXPECT_TRUE(read.readError);
  EXPECT_LT(read.pieces, 200000u);
}

TEST(MappedWindowGuard, FileCutShortAtAWindowEdgeToo) {
  EXPECT_TRUE(readCutShort(hundredByteLines(), 1024 * 1024).readError);
}

// Whatever is cut, and whether the reader maps the file or, with no guard slot free, reads it: a
// read that gives nothing early, zero bytes where the file's last page was cut, or a window whose
// pages are gone all end with a read error.
TEST(MappedWindowGuard, EveryCutEndsWithAReadErrorMappedOrRead) {
  const std::string bytes = hundredByteLines();
  const auto size = static_cast<off_t>(bytes.size());
  const struct Cut {
    const char* name;
    off_t to;
  } cuts[] = {
      {"to nothing", 0},
      {"to half", size / 2},
      {"the last 1,500 bytes", size - 1500},
      {"the last 5,000 bytes", size - 5000},
      {"the last byte", size - 1},
  };
  for (const Cut& cut : cuts) {
    for (bool guarded : {true, false}) {
      EXPECT_TRUE(readCutShort(bytes, cut.to, guarded).readError) << cut.name << (guarded ? ", mapped" : ", read");
    }
  }
}

// The board-by-board stage seeks back into what the scan read, whose last window is still mapped:
// after a cut, the bytes there are zero bytes, and what it checks before it trusts them says so.
TEST(MappedWindowGuard, ReadingAgainAfterACutIsSeenAsChanged) {
  const std::string bytes = hundredByteLines();
  for (std::size_t cut : {1500, 5000, 600000}) {
    TempDir dir;
    writeFile(dir / "log", bytes);
    DosTextReader reader;
    reader.mapWindow = 1024 * 1024;
    ASSERT_TRUE(dosOpen(reader, dir / "log"));
    Piece piece;
    while (dosReadPiece(reader, piece)) {
    }
    ASSERT_FALSE(dosReadFailed(reader));
    ASSERT_TRUE(dosUnchangedSinceStart(reader));
    ASSERT_EQ(::truncate((dir / "log").c_str(), static_cast<off_t>(bytes.size() - cut)), 0);
    ASSERT_TRUE(dosSeek(reader, bytes.size() - 700000));
    while (dosReadPiece(reader, piece)) {
    }
    EXPECT_FALSE(dosUnchangedSinceStart(reader)) << cut;
    EXPECT_FALSE(dosSizeKept(reader)) << cut;
    dosClose(reader);
  }
}

#endif

}  // namespace
