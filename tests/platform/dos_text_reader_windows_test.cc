// The DOS text-mode reader against a model of fgets(buf, 1024) in text mode, over every way it gets
// its bytes: mapped windows (small ones, so that texts cross many of their edges), the read()
// buffer of a pipe, a file that grows while it is read (to its size at the start); and with the
// line index built by either set of instructions. Pipes, and files that tell a size but cannot be
// mapped, are tried on Linux.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos_text_reader.h"
#include "read_pieces.h"
#include "support/test_support.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// What successive fgets(buf, 1024) calls on a text-mode stream give: CRs dropped, the text ended at
// a Ctrl-Z, pieces of at most 1023 kept bytes, each with the raw offset at which it began.
std::vector<ReadPiece> modelPieces(const std::string& bytes) {
  const std::size_t end = std::min(bytes.find('\x1a'), bytes.size());
  std::vector<ReadPiece> pieces;
  std::size_t at = 0;
  while (at < end) {
    const std::size_t start = at;
    std::string kept;
    bool lineFeed = false;
    while (at < end && kept.size() < PIECE_MAX) {
      const char c = bytes[at++];
      if (c == '\r') continue;
      if (c == '\n') {
        lineFeed = true;
        break;
      }
      kept += c;
    }
    if (kept.empty() && !lineFeed) break;
    pieces.push_back({kept, lineFeed, start});
  }
  return pieces;
}

// How a reader is set up before it reads: a window of 0 reads the file at given offsets into the
// read buffer instead of mapping it.
struct ReaderSetup {
  const char* name;
  std::size_t window;
  bool avx2;
};

const ReaderSetup SETUPS[] = {
    {"small windows", 64 * 1024, false},
    {"small windows, AVX2", 64 * 1024, true},
    {"default windows", DOS_MAP_WINDOW, false},
    {"default windows, AVX2", DOS_MAP_WINDOW, true},
    {"read buffer", 0, false},
    {"read buffer, AVX2", 0, true},
};

// The bytes of the first fill of the read buffer, and of a small window.
constexpr std::size_t READ_FILL = 256 * 1024;
constexpr std::size_t SMALL_WINDOW = 64 * 1024;

bool open(DosTextReader& reader, const std::string& path, const ReaderSetup& setup) {
  if (setup.window > 0) reader.mapWindow = setup.window;
  if (!dosOpen(reader, path)) return false;
  if (setup.window == 0) reader.mappableSize = 0;
  reader.avx2 = reader.avx2 && setup.avx2;
  return true;
}

// Lines of every kind that matters at an edge: short ones, headers, CR runs, CRs that hide the
// byte looked for, NULs, and lines just below, at and far beyond a piece's length.
std::string randomText(std::mt19937& random, std::size_t size) {
  std::string text;
  while (text.size() < size) {
    switch (random() % 16) {
      case 0: text += "Message  #12 is from: ZRV00001 x\r\n"; break;
      case 1: text += "M\r\n"; break;
      case 2: text += std::string(1 + random() % 3, '\r') + "Mx\r\n"; break;
      case 3: text += "\r\n"; break;
      case 4: text += "\n"; break;
      case 5: text += std::string(1 + random() % 4, '\r') + "\n"; break;
      case 6: text += std::string(1021 + random() % 4, 'a') + (random() % 2 ? "\r\n" : "\n"); break;
      case 7: text += std::string(random() % 5000, 'b') + "\n"; break;
      case 8: text += std::string(900, 'c') + std::string(200 + random() % 200, '\r') + "Mc\n"; break;
      case 9: text += std::string("n\0M\0", 4) + "\r\n"; break;
      case 10: text += std::string(random() % 64, '\0') + "\r\n"; break;
      default: text += std::string(1 + random() % 120, static_cast<char>('d' + random() % 10)) + "\r\n"; break;
    }
  }
  return text;
}

// Reads as a scan does, lines passed over in bulk and the two lines after a header read one by
// one, and checks what it gives against the model: every line counted, every piece that begins
// with 'M' read, and every piece read as the model has it at its offset.
void expectScanReadsAsModel(DosTextReader& reader, const std::vector<ReadPiece>& model, const std::string& name) {
  std::uint64_t lines = 0;
  std::vector<ReadPiece> read;
  Piece piece;
  for (;;) {
    lines += dosSkipLinesNotStartingWith(reader, 'M');
    if (!dosReadPiece(reader, piece)) break;
    ++lines;
    read.push_back(pieceOf(piece));
    if (!read.back().text.starts_with("Message  #")) continue;
    for (int line = 0; line < 2 && dosReadPiece(reader, piece); ++line) {
      ++lines;
      read.push_back(pieceOf(piece));
    }
  }
  EXPECT_EQ(lines, model.size()) << name;
  std::size_t next = 0;
  for (const ReadPiece& p : read) {
    while (next < model.size() && model[next].offset != p.offset) ++next;
    ASSERT_LT(next, model.size()) << name << ": piece at " << p.offset;
    EXPECT_EQ(model[next], p) << name;
  }
  std::size_t wanted = 0, got = 0;
  for (const ReadPiece& p : model) wanted += !p.text.empty() && p.text[0] == 'M';
  for (const ReadPiece& p : read) got += !p.text.empty() && p.text[0] == 'M';
  EXPECT_EQ(got, wanted) << name;
}

// Under every setup: the file reads piece by piece as the model has it, and again as a scan reads it
// after a seek back to the start, and as a scan reads it first, which finds its Ctrl-Z itself.
void expectEverySetupReadsAsModel(const std::string& path, const std::vector<ReadPiece>& model, const std::string& label) {
  for (const ReaderSetup& setup : SETUPS) {
    const std::string name = label + ", " + setup.name;
    DosTextReader reader;
    ASSERT_TRUE(open(reader, path, setup));
    EXPECT_EQ(readAll(reader), model) << name;
    ASSERT_TRUE(dosSeek(reader, 0));
    expectScanReadsAsModel(reader, model, name);
    dosClose(reader);
    DosTextReader scanned;
    ASSERT_TRUE(open(scanned, path, setup));
    expectScanReadsAsModel(scanned, model, name + ", scanned first");
    dosClose(scanned);
  }
}

// The text with a Ctrl-Z put in before its byte at `at` reads as the model has it under every setup.
void expectCtrlZAtReadsAsModel(const TempDir& dir, const std::string& text, std::size_t at, const std::string& label) {
  const std::string bytes = text.substr(0, at) + "\x1a" + text.substr(at);
  writeFile(dir / "f", bytes);
  expectEverySetupReadsAsModel(dir / "f", modelPieces(bytes), label + ", Ctrl-Z at " + std::to_string(at));
}

TEST(DosTextReaderWindows, PiecesAndPassedLinesAcrossWindowEdges) {
  std::mt19937 random(1996);
  TempDir dir;
  for (int round = 0; round < 6; ++round) {
    std::string bytes = randomText(random, 300000 + random() % 400000);
    if (round % 3 == 1) bytes += "last line without LF";
    if (round % 3 == 2) bytes.insert(bytes.size() / 2 + random() % (bytes.size() / 2), "\x1a");
    writeFile(dir / "f", bytes);
    expectEverySetupReadsAsModel(dir / "f", modelPieces(bytes), "round " + std::to_string(round));
  }
}

TEST(DosTextReaderWindows, ShortLinesOnlyTakeTheFastPathEverywhere) {
  // Headers among short lines and empty CR LF lines: no stretch of the index holds a long line.
  std::string bytes;
  for (int i = 0; bytes.size() < 3000000; ++i) {
    bytes += i % 11 == 0 ? "Message  #" + std::to_string(i) + " is from: ZRV00001 x\r\n" : (i % 3 ? "body\r\n" : "\r\n");
  }
  TempDir dir;
  writeFile(dir / "f", bytes);
  expectEverySetupReadsAsModel(dir / "f", modelPieces(bytes), "short lines");
}

TEST(DosTextReaderWindows, LinesNearAPieceLongAtEveryPlaceOfTheWords) {
  // Lines passed over are looked at 64 bytes at a time from where passing begins, and a stretch of
  // 8 words without a line start sends a line to be measured: lines just short of such a stretch,
  // of a piece and just over, each after a lead that moves it across the words, among short lines
  // and candidates (a header, a CR that hides an M, the CR of an empty line).
  std::string bytes;
  for (std::size_t lead = 0; lead < 70; lead += 3) {
    for (std::size_t length : {510u, 511u, 512u, 575u, 576u, 1021u, 1022u, 1023u, 1024u, 1600u}) {
      bytes += "Mhead\r\n" + std::string(lead, 'l') + "\r\n";
      bytes += std::string(length, static_cast<char>('a' + length % 7)) + "\n";
      bytes += lead % 2 ? "\r\n\rMx\r\n" : "short\r\n\r\r\n";
    }
  }
  TempDir dir;
  writeFile(dir / "f", bytes);
  expectEverySetupReadsAsModel(dir / "f", modelPieces(bytes), "lines near a piece long");
}

// Short lines and headers before a text, enough to take the reading past the first bytes that it
// looks through for a Ctrl-Z ahead of the lines; and after it, enough to keep the end of the bytes
// at hand well ahead of the pass over lines. With a large window or the read buffer, the text is
// then looked through by the pass and by the line index themselves. Both empty for the text on
// its own.
std::string shortLines(std::size_t size) {
  std::string lines;
  while (lines.size() < size) lines += lines.size() % 7 == 0 ? "Message  #1 is from: ZRV00001 x\r\n" : "a line\r\n";
  return lines;
}

const std::string& farLead(bool far) {
  static const std::string none, lead = shortLines(40000);
  return far ? lead : none;
}

const std::string& farTail(bool far) {
  static const std::string none, tail = shortLines(20000);
  return far ? tail : none;
}

TEST(DosTextReaderWindows, CtrlZAtEveryPlaceOfAWord) {
  // The text ends at its first Ctrl-Z exactly, wherever it stands among the bytes passed over.
  std::string body;
  while (body.size() < 3000) body += "body line " + std::to_string(body.size()) + "\r\n";
  TempDir dir;
  for (bool far : {false, true}) {
    const std::string text = farLead(far) + "Mfirst\r\n" + body + "Mlast\r\n" + farTail(far);
    const std::size_t first = farLead(far).size() + 1008;
    // Far in, the places of one word and the bytes around it: each file is large to read under
    // every setup.
    const std::size_t places = far ? 64 + 2 : 2 * 64 + 2;
    for (std::size_t at = first; at < first + places; ++at) expectCtrlZAtReadsAsModel(dir, text, at, far ? "far body" : "body");
  }
}

TEST(DosTextReaderWindows, CtrlZAtEveryPlaceOfTheRecordLines) {
  // Before, inside and right after a record's header, Time and subject lines, which are read one by
  // one where passing stops, from the index at the cursor or from the bytes; the record after a
  // lead that moves it across the words of the pass and of the index.
  const std::string record =
      "Message  #12 is from: ZRV00001 x\r\nTime: 96/04/16 22:42:05 Section 78: b\r\nSubj: s\r\n";
  TempDir dir;
  for (bool far : {false, true}) {
    for (std::size_t lead : far ? std::vector<std::size_t>{0, 63} : std::vector<std::size_t>{0, 1, 31, 63, 64, 100}) {
      // Far in, short lines without a header: a line longer than a piece would be read alone, and a
      // header's lines read from the index, both of which look ahead.
      std::string lines = std::string(2000 + lead, 'l');
      if (far) {
        for (lines.clear(); lines.size() < 2000; lines += "a line\r\n") {
        }
        lines += std::string(lead, 'l');
      }
      const std::string before = farLead(far) + "Mfirst\r\n" + lines + "\r\n";
      const std::string text = before + record + "body\r\n" + record + farTail(far);
      for (std::size_t at = before.size() - 3; at <= before.size() + record.size() + 1; ++at) {
        expectCtrlZAtReadsAsModel(dir, text, at, (far ? "far lead " : "lead ") + std::to_string(lead));
      }
    }
  }
}

TEST(DosTextReaderWindows, CtrlZAtEveryPlaceAroundAWindowAndABufferEdge) {
  // The end of a small window, of the first fill of the read buffer and of the first stretches
  // looked through for a Ctrl-Z: a Ctrl-Z at every place around each, among short lines.
  std::string lines;
  while (lines.size() < READ_FILL + 200) lines += "line " + std::to_string(lines.size() % 97) + "\r\n";
  TempDir dir;
  for (std::size_t edge : {std::size_t{32 * 1024}, SMALL_WINDOW, READ_FILL}) {
    const std::string text = lines.substr(0, edge + 100) + "\r\nMlast\r\n";
    for (std::size_t at = edge - 66; at <= edge + 66; at += 3) {
      expectCtrlZAtReadsAsModel(dir, text, at, "edge " + std::to_string(edge));
    }
  }
}

TEST(DosTextReaderWindows, CtrlZInsideALongLine) {
  // A line longer than a piece is measured alone after a stretch of 8 words without a line start:
  // a Ctrl-Z at its start, across that stretch's end and across the end of its first piece.
  const std::string head = "Mfirst\r\nshort\r\n";
  const std::string text = head + std::string(2100, 'L') + "\r\nMlast\r\n";
  TempDir dir;
  for (const auto& [from, to] : {std::pair{0u, 70u}, std::pair{440u, 580u}, std::pair{1000u, 1090u}}) {
    for (std::size_t at = head.size() + from; at <= head.size() + to; at += 2) {
      expectCtrlZAtReadsAsModel(dir, text, at, "long line");
    }
  }
}

TEST(DosTextReaderWindows, SeeksBackAcrossWindows) {
  std::mt19937 random(7);
  const std::string bytes = randomText(random, 900000);
  TempDir dir;
  writeFile(dir / "f", bytes);
  const std::vector<ReadPiece> model = modelPieces(bytes);
  for (const ReaderSetup& setup : SETUPS) {
    DosTextReader reader;
    ASSERT_TRUE(open(reader, dir / "f", setup));
    readAll(reader);
    for (int i = 0; i < 200; ++i) {
      // Back to a piece's offset, as the board-by-board rescan does, then on with a scan.
      const std::size_t index = random() % model.size();
      ASSERT_TRUE(dosSeek(reader, model[index].offset));
      Piece piece;
      ASSERT_TRUE(dosReadPiece(reader, piece)) << setup.name;
      EXPECT_EQ(pieceOf(piece), model[index]) << setup.name;
      dosSkipLinesNotStartingWith(reader, 'M');
      EXPECT_EQ(dosTell(reader) >= model[index].offset, true) << setup.name;
      if (dosReadPiece(reader, piece)) {
        std::size_t next = index + 1;
        while (next < model.size() && model[next].offset != piece.offset) ++next;
        ASSERT_LT(next, model.size()) << setup.name;
        EXPECT_EQ(pieceOf(piece), model[next]) << setup.name;
      }
    }
    dosClose(reader);
  }
}

TEST(DosTextReaderWindows, CtrlZAndLineEndsRightAtAWindowEdge) {
  // The first window of 64 KiB ends at offset 65536; put what decides a line right there.
  const std::size_t edge = 64 * 1024;
  struct Case {
    const char* name;
    std::string atEdge;  // bytes that start at the edge; the line before ends just before it
    std::size_t before;  // how many bytes of atEdge's line stand before the edge
  };
  const Case cases[] = {
      {"Ctrl-Z at the edge", "\x1aMessage  #1\r\n", 0},
      {"CR before the edge, LF after it", "\r\nMx\r\n", 1},
      {"header split by the edge", "Message  #2 is from: ZRV00002 y\r\nz\r\n", 5},
      {"CRs across the edge hiding an M", "\r\r\r\rM\r\n", 2},
      {"long line across the edge", std::string(1500, 'q') + "\nMq\n", 700},
  };
  TempDir dir;
  for (const Case& c : cases) {
    std::string bytes;
    while (bytes.size() + 40 < edge - c.before) bytes += "a line that is passed over\r\n";
    bytes += std::string(edge - c.before - bytes.size() - 2, 'p') + "\r\n";
    bytes += c.atEdge + "after\r\nMlast\r\n";
    ASSERT_EQ(bytes.find(c.atEdge), edge - c.before) << c.name;
    writeFile(dir / "f", bytes);
    expectEverySetupReadsAsModel(dir / "f", modelPieces(bytes), c.name);
  }
}

#ifndef _WIN32
TEST(DosTextReaderWindows, PipeIsReadNotMapped) {
  std::mt19937 random(42);
  const std::string bytes = randomText(random, 700000);
  const std::vector<ReadPiece> model = modelPieces(bytes);
  TempDir dir;
  const std::string fifo = dir / "fifo";
  for (bool scan : {false, true}) {
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
      int fd = ::open(fifo.c_str(), O_WRONLY);
      for (std::size_t at = 0; fd >= 0 && at < bytes.size();) {
        ssize_t wrote = ::write(fd, bytes.data() + at, std::min<std::size_t>(bytes.size() - at, 4096 + at % 5000));
        if (wrote <= 0) break;
        at += static_cast<std::size_t>(wrote);
      }
      if (fd >= 0) ::close(fd);
    });
    DosTextReader reader;
    const bool opened = dosOpen(reader, fifo);
    EXPECT_TRUE(opened);
    if (opened) {
      EXPECT_EQ(reader.window, nullptr);
      if (scan) {
        expectScanReadsAsModel(reader, model, "pipe, scan");
      } else {
        EXPECT_EQ(readAll(reader), model);
      }
      dosClose(reader);
    }
    writer.join();
    ::unlink(fifo.c_str());
  }
}
#endif

TEST(DosTextReaderWindows, BytesAddedAfterOpeningAreNotRead) {
  // A log that grows while it is read: it is read to the size it had when it was opened, exactly,
  // and that end is no read error.
  std::mt19937 random(3);
  const std::string first = randomText(random, 200000) + "\r\n";
  const std::string later = randomText(random, 150000);
  TempDir dir;
  writeFile(dir / "f", first);
  for (const ReaderSetup& setup : SETUPS) {
    writeFile(dir / "f", first);
    DosTextReader reader;
    ASSERT_TRUE(open(reader, dir / "f", setup));
    {
      std::FILE* file = std::fopen((dir / "f").c_str(), "ab");
      ASSERT_NE(file, nullptr);
      std::fwrite(later.data(), 1, later.size(), file);
      std::fclose(file);
    }
    EXPECT_EQ(readAll(reader), modelPieces(first)) << setup.name;
    EXPECT_FALSE(dosReadFailed(reader)) << setup.name;
    ASSERT_TRUE(dosSeek(reader, 0));
    expectScanReadsAsModel(reader, modelPieces(first), setup.name);
    EXPECT_FALSE(dosReadFailed(reader)) << setup.name;
    EXPECT_TRUE(dosSizeKept(reader)) << setup.name;
    EXPECT_FALSE(dosUnchangedSinceStart(reader)) << setup.name;
    dosClose(reader);
  }
}

#ifndef _WIN32
TEST(DosTextReaderWindows, FilesThatCannotBeMappedAreRead) {
  // A sysfs file tells a size but refuses to be mapped; a /proc file tells none. Both are read.
  for (const char* path : {"/sys/kernel/mm/transparent_hugepage/enabled", "/proc/self/mountinfo"}) {
    const std::string bytes = readFile(path);
    DosTextReader reader;
    if (bytes.empty() || !dosOpen(reader, path)) {
      std::printf("%s cannot be read here; not tried\n", path);
      continue;
    }
    // The text of the process's own files may change between two reads; they are read once each.
    const std::vector<ReadPiece> pieces = readAll(reader);
    dosClose(reader);
    if (std::string(path).starts_with("/sys")) {
      EXPECT_EQ(pieces, modelPieces(bytes)) << path;
    } else {
      EXPECT_FALSE(pieces.empty()) << path;
    }
  }
}
#endif

}  // namespace
