// The DOS text-mode reader: CR dropping, Ctrl-Z, fgets-sized pieces and raw positions.
#include "platform/dos_text_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

struct ReadPiece {
  std::string text;
  bool endsWithLf;
  std::uint64_t offset;
  bool operator==(const ReadPiece&) const = default;
};

std::ostream& operator<<(std::ostream& os, const ReadPiece& p) {
  return os << "{\"" << p.text << "\", " << p.endsWithLf << ", " << p.offset << "}";
}

std::vector<ReadPiece> readAll(DosTextReader& reader) {
  std::vector<ReadPiece> pieces;
  Piece piece;
  char text[PIECE_MAX + 1];
  while (dosReadPiece(reader, piece)) {
    std::size_t n = pieceText(piece, text);
    pieces.push_back({std::string(text, n), piece.endsWithLf, piece.offset});
  }
  return pieces;
}

std::vector<ReadPiece> readAllOf(const std::string& bytes) {
  TempDir dir;
  writeFile(dir / "f", bytes);
  DosTextReader reader;
  EXPECT_TRUE(dosOpen(reader, dir / "f"));
  std::vector<ReadPiece> pieces = readAll(reader);
  dosClose(reader);
  return pieces;
}

TEST(DosTextReader, PiecesAsTextModeFgetsGivesThem) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<ReadPiece> pieces;
  };
  const std::vector<Case> cases = {
      {"lf lines", "ab\ncd\n", {{"ab", true, 0}, {"cd", true, 3}}},
      {"crlf lines", "ab\r\ncd\r\n", {{"ab", true, 0}, {"cd", true, 4}}},
      {"every cr dropped", "a\rb\r\r\nc", {{"ab", true, 0}, {"c", false, 6}}},
      {"empty lines", "\n\r\n\n", {{"", true, 0}, {"", true, 1}, {"", true, 3}}},
      {"last line without lf", "ab\ncd", {{"ab", true, 0}, {"cd", false, 3}}},
      {"only crs at the end are no piece", "ab\n\r\r", {{"ab", true, 0}}},
      {"ctrl-z ends the file", "ab\ncd\x1a" "ef\n", {{"ab", true, 0}, {"cd", false, 3}}},
      {"ctrl-z at a line start", "ab\n\x1a\n", {{"ab", true, 0}}},
      {"nul bytes are kept", std::string("a\0b\n", 4), {{std::string("a\0b", 3), true, 0}}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readAllOf(c.bytes), c.pieces) << c.name;
  }
}

TEST(DosTextReader, LongLinesSplitAfter1023KeptBytes) {
  std::string exact(1022, 'x');
  // 1022 bytes and the LF make one piece of 1023.
  EXPECT_EQ(readAllOf(exact + "\n"), (std::vector<ReadPiece>{{exact, true, 0}}));
  // 1023 bytes before the LF: the LF is read alone as a second, empty piece.
  std::string over(1023, 'y');
  EXPECT_EQ(readAllOf(over + "\n"), (std::vector<ReadPiece>{{over, false, 0}, {"", true, 1023}}));
  // CRs do not count: 1022 kept bytes with CRs among them still make one piece.
  std::string withCrs = std::string(511, 'a') + std::string(600, '\r') + std::string(511, 'b');
  EXPECT_EQ(readAllOf(withCrs + "\r\n"),
            (std::vector<ReadPiece>{{std::string(511, 'a') + std::string(511, 'b'), true, 0}}));
  // A line of 2500 bytes reads as 1023 + 1023 + 454 with its LF.
  std::string longLine(2500, 'z');
  std::vector<ReadPiece> pieces = readAllOf(longLine + "\nend\n");
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[0], (ReadPiece{std::string(1023, 'z'), false, 0}));
  EXPECT_EQ(pieces[1], (ReadPiece{std::string(1023, 'z'), false, 1023}));
  EXPECT_EQ(pieces[2], (ReadPiece{std::string(454, 'z'), true, 2046}));
  EXPECT_EQ(pieces[3], (ReadPiece{"end", true, 2501}));
}

TEST(DosTextReader, SplitPieceLeavesFollowingCrsForTheNextPiece) {
  // After 1023 kept bytes the position stands before the CRs that follow them.
  std::string line = std::string(1023, 'q') + "\r\r\n";
  EXPECT_EQ(readAllOf(line), (std::vector<ReadPiece>{{std::string(1023, 'q'), false, 0}, {"", true, 1023}}));
}

TEST(DosTextReader, PositionsAcrossBufferRefills) {
  // Many short lines run through several buffer fills; every offset is the raw byte offset.
  std::string bytes;
  std::vector<ReadPiece> expected;
  for (int i = 0; i < 100000; ++i) {
    std::string text = "line " + std::to_string(i);
    expected.push_back({text, true, bytes.size()});
    bytes += text + "\r\n";
  }
  EXPECT_EQ(readAllOf(bytes), expected);
}

TEST(DosTextReader, SeekGoesBackToRawOffsets) {
  TempDir dir;
  std::string bytes;
  for (int i = 0; i < 50000; ++i) bytes += "row " + std::to_string(i) + "\r\n";
  writeFile(dir / "f", bytes);
  DosTextReader reader;
  ASSERT_TRUE(dosOpen(reader, dir / "f"));
  std::vector<ReadPiece> all = readAll(reader);
  ASSERT_EQ(all.size(), 50000u);
  for (std::size_t index : {49999u, 0u, 123u, 30000u, 30001u}) {
    ASSERT_TRUE(dosSeek(reader, all[index].offset));
    Piece piece;
    char text[PIECE_MAX + 1];
    ASSERT_TRUE(dosReadPiece(reader, piece));
    EXPECT_EQ(std::string(text, pieceText(piece, text)), all[index].text);
    EXPECT_EQ(piece.offset, all[index].offset);
  }
  dosClose(reader);
}

TEST(DosTextReader, SeekBeforeACtrlZReadsUpToItAgain) {
  TempDir dir;
  writeFile(dir / "f", "ab\ncd\n\x1azz\n");
  DosTextReader reader;
  ASSERT_TRUE(dosOpen(reader, dir / "f"));
  EXPECT_EQ(readAll(reader).size(), 2u);
  ASSERT_TRUE(dosSeek(reader, 3));
  EXPECT_EQ(readAll(reader), (std::vector<ReadPiece>{{"cd", true, 3}}));
  dosClose(reader);
}

TEST(DosTextReader, CharactersSkipCrsAndStopAtCtrlZ) {
  TempDir dir;
  writeFile(dir / "f", "a\r\nb\x1a" "c");
  DosTextReader reader;
  ASSERT_TRUE(dosOpen(reader, dir / "f"));
  std::string got;
  for (int c; (c = dosGetChar(reader)) != -1;) got += static_cast<char>(c);
  EXPECT_EQ(got, "a\nb");
  dosClose(reader);
}

TEST(DosTextReader, StartsWithLooksThroughCrs) {
  Piece piece;
  const std::string raw = "Mes\rsage  #1";
  piece.data = raw.data();
  piece.size = raw.size();
  EXPECT_TRUE(pieceStartsWith(piece, "Message  #", 10));
  const std::string lead = "\rMessage  #1";
  piece.data = lead.data();
  piece.size = lead.size();
  EXPECT_TRUE(pieceStartsWith(piece, "Message  #", 10));
  const std::string shortText = "Message  ";
  piece.data = shortText.data();
  piece.size = shortText.size();
  EXPECT_FALSE(pieceStartsWith(piece, "Message  #", 10));
}

TEST(DosTextReader, RefusesMissingFilesAndFolders) {
  TempDir dir;
  DosTextReader reader;
  EXPECT_FALSE(dosOpen(reader, dir / "missing"));
  EXPECT_FALSE(dosOpen(reader, dir.path()));
}

}  // namespace
