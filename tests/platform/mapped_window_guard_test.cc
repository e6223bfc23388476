// A file cut short while it is mapped: the reader ends with a read error instead of a SIGBUS. On
// Windows the file cannot be cut short while a window of it is mapped.
#include <gtest/gtest.h>

#include <filesystem>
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

CutShortRead readCutShort(const std::string& bytes, off_t cutTo) {
  TempDir dir;
  writeFile(dir / "log", bytes);
  DosTextReader reader;
  reader.mapWindow = 1024 * 1024;
  EXPECT_TRUE(dosOpen(reader, dir / "log"));
  CutShortRead read;
  Piece piece;
  EXPECT_TRUE(dosReadPiece(reader, piece));
  EXPECT_EQ(::truncate((dir / "log").c_str(), cutTo), 0);
  for (read.pieces = 1; dosReadPiece(reader, piece);) ++read.pieces;
  read.readError = reader.readError;
  dosClose(reader);
  return read;
}

TEST(MappedWindowGuard, FileCutShortUnderTheWindowEndsWithAReadError) {
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  const CutShortRead read = readCutShort(bytes, 4096);
  EXPECT_TRUE(read.readError);
  EXPECT_LT(read.pieces, 200000u);
}

TEST(MappedWindowGuard, FileCutShortAtAWindowEdgeToo) {
  std::string bytes(3 * 1024 * 1024, 'x');
  for (std::size_t i = 99; i < bytes.size(); i += 100) bytes[i] = '\n';
  EXPECT_TRUE(readCutShort(bytes, 1024 * 1024).readError);
}

#endif

}  // namespace
