// A file cut short while it is mapped: the reader ends with a read error instead of a SIGBUS.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/dos_text_reader.h"
#include "support/test_support.h"

namespace {

TEST(MappedWindowGuard, FileCutShortUnderTheWindowEndsWithAReadError) {
  TempDir dir;
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  writeFile(dir / "log", bytes);
  DosTextReader reader;
  reader.mapWindow = 1024 * 1024;
  ASSERT_TRUE(dosOpen(reader, dir / "log"));
  Piece piece;
  ASSERT_TRUE(dosReadPiece(reader, piece));
  ASSERT_EQ(::truncate((dir / "log").c_str(), 4096), 0);
  std::uint64_t pieces = 1;
  while (dosReadPiece(reader, piece)) ++pieces;
  EXPECT_TRUE(reader.readError);
  EXPECT_LT(pieces, 200000u);
  dosClose(reader);
}

TEST(MappedWindowGuard, FileCutShortAtAWindowEdgeToo) {
  TempDir dir;
  std::string bytes(3 * 1024 * 1024, 'x');
  for (std::size_t i = 99; i < bytes.size(); i += 100) bytes[i] = '\n';
  writeFile(dir / "log", bytes);
  DosTextReader reader;
  reader.mapWindow = 1024 * 1024;
  ASSERT_TRUE(dosOpen(reader, dir / "log"));
  Piece piece;
  ASSERT_TRUE(dosReadPiece(reader, piece));
  ASSERT_EQ(::truncate((dir / "log").c_str(), 1024 * 1024), 0);
  while (dosReadPiece(reader, piece)) {
  }
  EXPECT_TRUE(reader.readError);
  dosClose(reader);
}

}  // namespace
