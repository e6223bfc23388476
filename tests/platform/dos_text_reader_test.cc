// The DOS text-mode reader: CR dropping, Ctrl-Z, fgets-sized pieces, raw positions and the
// passing over of lines in bulk.
#include "platform/dos_text_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "read_pieces.h"
#include "support/test_support.h"

namespace {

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

// Reads a file as a scan does: lines passed over in bulk, the others as pieces. Returns the pieces
// read and adds every line to lines.
std::vector<ReadPiece> readSkipping(DosTextReader& reader, char first, std::uint64_t& lines) {
  std::vector<ReadPiece> pieces;
  Piece piece;
  char text[PIECE_MAX + 1];
  for (;;) {
    lines += dosSkipLinesNotStartingWith(reader, first);
    if (!dosReadPiece(reader, piece)) break;
    ++lines;
    std::size_t n = pieceText(piece, text);
    pieces.push_back({std::string(text, n), piece.endsWithLf, piece.offset});
  }
  return pieces;
}

// The skipping read of bytes sees every line, and every piece that begins with 'M', as the plain
// read does; what it reads as pieces are the plain read's pieces.
void expectSkippingReadsAlike(const std::string& bytes, const std::string& name) {
  TempDir dir;
  writeFile(dir / "f", bytes);
  DosTextReader reader;
  ASSERT_TRUE(dosOpen(reader, dir / "f"));
  std::vector<ReadPiece> all = readAll(reader);
  ASSERT_TRUE(dosSeek(reader, 0));
  std::uint64_t lines = 0;
  std::vector<ReadPiece> read = readSkipping(reader, 'M', lines);
  dosClose(reader);
  EXPECT_EQ(lines, all.size()) << name;
  std::vector<ReadPiece> wanted, got;
  for (const ReadPiece& p : all) {
    if (!p.text.empty() && p.text[0] == 'M') wanted.push_back(p);
  }
  std::size_t next = 0;
  for (const ReadPiece& p : read) {
    if (!p.text.empty() && p.text[0] == 'M') got.push_back(p);
    while (next < all.size() && all[next].offset != p.offset) ++next;
    ASSERT_LT(next, all.size()) << name << ": piece at " << p.offset;
    EXPECT_EQ(all[next], p) << name;
  }
  EXPECT_EQ(got, wanted) << name;
}

TEST(DosTextReader, SkippingLinesPassesOnlyLinesThatCannotBeginWithTheByte) {
  struct Case {
    const char* name;
    std::string bytes;
    std::uint64_t skipped;
    std::string next;  // the piece read after the skip, or "<end>"
  };
  const Case cases[] = {
      {"stops at the byte", "a\nb\nMc\nd\n", 2, "Mc"},
      {"stops at CRs before the byte", "a\n\r\rMc\n", 1, "Mc"},
      {"passes CRs before another byte", "a\n\r\nb\r\n\r\rx\nMc\n", 4, "Mc"},
      {"passes empty lines", "\n\n\nMc", 3, "Mc"},
      {"first line", "Mc\na\n", 0, "Mc"},
      {"stops before a long line", "a\n" + std::string(1023, 'z') + "\nMc\n", 1, std::string(1023, 'z')},
      {"passes a line of 1022 bytes", "a\n" + std::string(1022, 'z') + "\nMc\n", 2, "Mc"},
      {"passes CRs within a piece", "a\n" + std::string(1000, 'z') + std::string(22, '\r') + "\nMc\n", 2, "Mc"},
      {"stops before a last line without LF", "a\nb", 1, "b"},
      {"end of the text", "a\nb\n", 2, "<end>"},
      {"ctrl-z ends the text", "a\n\x1aMc\n", 1, "<end>"},
      {"empty", "", 0, "<end>"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    writeFile(dir / "f", c.bytes);
    DosTextReader reader;
    ASSERT_TRUE(dosOpen(reader, dir / "f"));
    EXPECT_EQ(dosSkipLinesNotStartingWith(reader, 'M'), c.skipped) << c.name;
    Piece piece;
    char text[PIECE_MAX + 1];
    std::string next = dosReadPiece(reader, piece) ? std::string(text, pieceText(piece, text)) : "<end>";
    EXPECT_EQ(next, c.next) << c.name;
    dosClose(reader);
  }
}

TEST(DosTextReader, SkippingLinesSeesWhatPlainReadingSees) {
  // Random texts of the lines that matter: short and empty ones, ones that begin with the byte,
  // with CRs before it or inside, lines around and beyond a piece's length, NUL bytes; long enough
  // to cross buffer refills at every kind of place within a line.
  std::mt19937 random(1996);
  const auto pickLine = [&]() -> std::string {
    switch (random() % 14) {
      case 0: return "Message  #1 is from: ZRV00001 x\r\n";
      case 1: return "M\n";
      case 2: return "\r\rMx\r\n";
      case 3: return "\r\n";
      case 4: return "\n";
      case 5: return "\r\r\r\n";
      case 6: return std::string(random() % 2 ? 1022 : 1023, 'a') + "\n";
      case 7: return std::string(1021 + random() % 4, 'b') + "\r\n";
      case 8: return std::string(1023, 'c') + "Message  #\n";
      case 9: return std::string(random() % 3000, 'd') + "\n";
      case 10: return std::string(500, 'e') + std::string(600, '\r') + "M\n";
      case 11: return std::string("x\0M\n", 4);
      default: return std::string(1 + random() % 90, static_cast<char>('f' + random() % 10)) + "\r\n";
    }
  };
  for (int round = 0; round < 12; ++round) {
    std::string bytes;
    const std::size_t size = round < 6 ? 200 + random() % 5000 : 600000 + random() % 300000;
    while (bytes.size() < size) bytes += pickLine();
    if (round % 3 == 1) bytes += "tail without LF";
    if (round % 4 == 3) bytes.insert(random() % bytes.size(), "\x1a");
    expectSkippingReadsAlike(bytes, "round " + std::to_string(round));
  }
  // Short lines only: the bulk path across many refills.
  std::string shortLines;
  for (int i = 0; shortLines.size() < 2000000; ++i) {
    shortLines += i % 37 == 0 ? "Mline\r\n" : "line " + std::to_string(i) + "\r\n";
  }
  expectSkippingReadsAlike(shortLines, "short lines");
}

// A window runs on to a boundary that depends on its length (where the folios of the page cache
// begin, for a large one): windows of lengths that are no power of two, and ones whose boundaries
// are not those of their length, give every piece and every line as one read does.
TEST(DosTextReader, WindowsOfAnyLengthGiveThePiecesOfOneRead) {
  std::mt19937 random(20261221);
  std::string bytes;
  while (bytes.size() < 1300000) {
    bytes += random() % 20 == 0 ? std::string("Message  #1 is from: ZRV00001 x\r\n")
                                : std::string(1 + random() % 200, static_cast<char>('a' + random() % 20)) + "\r\n";
  }
  const std::vector<ReadPiece> all = readAllOf(bytes);
  std::size_t headers = 0;
  for (const ReadPiece& piece : all) headers += piece.text.starts_with("Message  #") ? 1 : 0;
  TempDir dir;
  writeFile(dir / "f", bytes);
  for (const std::size_t window : {std::size_t{64 * 1024}, std::size_t{68 * 1024}, std::size_t{100 * 1024},
                                   std::size_t{304 * 1024}, std::size_t{1024 * 1024}}) {
    const std::string name = "windows of " + std::to_string(window) + " bytes";
    DosTextReader reader;
    ASSERT_TRUE(dosOpen(reader, dir / "f"));
    reader.mapWindow = window;
    EXPECT_EQ(readAll(reader), all) << name;
    ASSERT_TRUE(dosSeek(reader, 0));
    std::uint64_t lines = 0;
    const std::vector<ReadPiece> read = readSkipping(reader, 'M', lines);
    EXPECT_EQ(lines, all.size()) << name;
    EXPECT_EQ(read.size(), headers) << name;
    dosClose(reader);
  }
}

// A reader that passes over lines stops at its stop line, wherever that line stands: it reaches it
// with every line before it counted, and never passes over it.
TEST(DosTextReader, SkippingLinesStopsAtTheStopLine) {
  std::mt19937 random(20261220);
  std::string bytes;
  while (bytes.size() < 400000) {
    switch (random() % 8) {
      case 0: bytes += "Mline\r\n"; break;
      case 1: bytes += std::string(1023 + random() % 2000, 'L') + "\n"; break;
      case 2: bytes += std::string(300, 'c') + std::string(900, '\r') + "\n"; break;
      case 3: bytes += "\r\n"; break;
      default: bytes += std::string(1 + random() % 120, 'f') + "\r\n"; break;
    }
  }
  TempDir dir;
  writeFile(dir / "f", bytes);
  DosTextReader plain;
  ASSERT_TRUE(dosOpen(plain, dir / "f"));
  const std::vector<ReadPiece> all = readAll(plain);
  dosClose(plain);
  std::vector<std::uint64_t> lineStarts;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] == '\n') lineStarts.push_back(at + 1);
  }
  for (std::size_t i = 0; i < lineStarts.size(); i += 1 + random() % 40) {
    const std::uint64_t stopAt = lineStarts[i];
    DosTextReader reader;
    ASSERT_TRUE(dosOpen(reader, dir / "f"));
    reader.mapWindow = 64 * 1024;
    reader.stopAt = stopAt;
    std::uint64_t lines = 0;
    Piece piece;
    for (;;) {
      lines += dosSkipLinesNotStartingWith(reader, 'M');
      if (dosTell(reader) >= stopAt || !dosReadPiece(reader, piece)) break;
      ++lines;
    }
    EXPECT_EQ(dosTell(reader), stopAt);
    std::uint64_t before = 0;
    while (before < all.size() && all[before].offset < stopAt) ++before;
    EXPECT_EQ(lines, before) << "stop line at " << stopAt;
    dosClose(reader);
  }
}

// A reader that mapped the file and reads it from some point on, in reads of any size (as the
// windows around the hazards are read), hands out the pieces of the mapped reading, wherever it
// seeks to, and maps again once told to.
TEST(DosTextReader, ReadsOfAnySizeAfterMappingGiveTheMappedPieces) {
  std::mt19937 random(20261221);
  std::string bytes;
  while (bytes.size() < 300000) {
    switch (random() % 8) {
      case 0: bytes += std::string(1023 + random() % 2000, 'L') + "\n"; break;
      case 1: bytes += std::string(300, 'c') + std::string(900, '\r') + "\n"; break;
      case 2: bytes += "\r\n"; break;
      default: bytes += std::string(1 + random() % 120, 'f') + "\r\n"; break;
    }
  }
  const std::vector<ReadPiece> all = readAllOf(bytes);
  TempDir dir;
  writeFile(dir / "f", bytes);
  for (const std::size_t readSize : {std::size_t{1}, std::size_t{100}, std::size_t{1023}, std::size_t{8192}}) {
    const std::string name = "reads of " + std::to_string(readSize) + " bytes";
    DosTextReader reader;
    ASSERT_TRUE(dosOpen(reader, dir / "f"));
    reader.mapWindow = 64 * 1024;
    std::size_t next = 0;
    Piece piece;
    const auto readOn = [&](std::size_t pieces) {
      for (std::size_t i = 0; i < pieces && next < all.size(); ++i, ++next) {
        ASSERT_TRUE(dosReadPiece(reader, piece)) << name;
        ASSERT_EQ(pieceOf(piece), all[next]) << name;
      }
    };
    readOn(all.size() / 3);
    const std::uint64_t mappable = reader.mappableSize;
    reader.mappableSize = 0;
    reader.readSize = readSize;
    readOn(100);
    for (int seek = 0; seek < 20; ++seek) {
      next = random() % all.size();
      ASSERT_TRUE(dosSeek(reader, all[next].offset)) << name;
      readOn(3);
    }
    reader.mappableSize = mappable;
    next = all.size() / 2;
    ASSERT_TRUE(dosSeek(reader, all[next].offset)) << name;
    readOn(all.size());
    EXPECT_FALSE(dosReadPiece(reader, piece)) << name;
    EXPECT_FALSE(dosReadFailed(reader)) << name;
    dosClose(reader);
  }
}

TEST(DosTextReader, SkippingLinesAtTheBufferEnds) {
  // The first fill of the buffer holds 256 KiB: a line of CRs runs to its end, and the byte that
  // decides the line comes only with the next fill.
  const std::size_t fill = 256 * 1024;
  std::string bytes;
  while (bytes.size() + 40 < fill - 2) bytes += "a short line that is passed over\r\n";
  bytes += std::string(fill - 2 - bytes.size() - 1, 'p') + "\n";
  bytes += "\r\rMx\r\nafter\r\n";
  ASSERT_EQ(bytes.find("\r\rMx"), fill - 2);
  expectSkippingReadsAlike(bytes, "CRs up to the end of the first fill");
  // A line far longer than the buffer, then lines to find.
  expectSkippingReadsAlike("a\n" + std::string(700000, 'L') + "\nb\nMy\nc\n", "line longer than the buffer");
}

TEST(DosTextReader, RefusesMissingFilesAndFolders) {
  TempDir dir;
  DosTextReader reader;
  EXPECT_FALSE(dosOpen(reader, dir / "missing"));
  EXPECT_FALSE(dosOpen(reader, dir.path()));
}

}  // namespace
