// Byte statistics of a text file as a diagnosis reports them: line ends, NUL bytes, a Ctrl-Z, long
// lines, and lines whose text is UTF-8 rather than CP932. Fed in chunks, so that memory stays flat
// however long the file is; the statistics of consecutive parts of a file can be added.
#pragma once

#include <cstddef>
#include <cstdint>

// How often something was seen, and the line of the first time; 0 while never seen.
struct TextNote {
  std::uint64_t count = 0;
  std::uint64_t firstLine = 0;
};

struct TextBytes {
  // Lines are counted as the log's scan counts them, in pieces of at most 1023 bytes (a longer
  // line counts as two or more), rather than one a line feed.
  bool countPieces = false;

  // The bytes read, up to the Ctrl-Z that ends the text (or the end of the file).
  std::uint64_t bytes = 0;
  // The lines before the current one.
  std::uint64_t lines = 0;
  // Line ends: CR LF, a LF alone, and each CR that no LF follows.
  TextNote crLf;
  TextNote lfOnly;
  TextNote crOnly;
  // NUL bytes, counted one by one.
  TextNote nulBytes;
  // A Ctrl-Z byte, which ends the text: its raw offset and its line.
  bool ctrlZ = false;
  std::uint64_t ctrlZAt = 0;
  std::uint64_t ctrlZLine = 0;
  // Lines that a scan reads as more than one piece, and the longest of them (bytes without CRs
  // and without the LF).
  TextNote longLines;
  std::uint64_t longestLength = 0;
  std::uint64_t longestLine = 0;
  // Lines that are valid UTF-8 with multi-byte characters and not valid CP932, and lines with
  // bytes above 0x7F that are not valid UTF-8.
  TextNote utf8Lines;
  TextNote otherHighLines;
  // The text begins with the UTF-8 byte order mark EF BB BF.
  bool byteOrderMark = false;

  // The line being read: its raw bytes (CRs included, LF not), its CRs and where the last one
  // stands, and how its bytes above 0x7F read so far.
  std::uint64_t lineBytes = 0;
  std::uint64_t lineCrs = 0;
  std::uint64_t lastCrAt = UINT64_MAX;
  bool lineHigh = false;
  // No byte of the line has broken UTF-8 so far: its bytes above 0x7F are still looked at.
  bool lineUtf8 = true;
  bool lineUtf8Multi = false;
  bool lineBadCp932 = false;
  int utf8Needed = 0;
  bool cp932Trail = false;
};

// Reads the next n bytes of the file (at raw offset text.bytes); nothing after a Ctrl-Z is read.
void textBytesFeed(TextBytes& text, const char* data, std::size_t n);

// Ends the text: the last line, when it has no LF.
void textBytesEnd(TextBytes& text);

// Adds the statistics of the part of the file that follows the one of total, which has ended
// with an LF (or is empty) and has no Ctrl-Z: line numbers and offsets of next move on by total's.
void textBytesAppend(TextBytes& total, const TextBytes& next);

// The line that the byte at a raw offset stands on, lines counted one a line feed, from 1.
std::uint64_t lineOfOffset(const char* data, std::size_t size, std::uint64_t offset);
