// Byte statistics of a text file as a diagnosis reports them: line ends, NUL bytes, a Ctrl-Z, long
// lines, and lines whose text is UTF-8 rather than CP932. Fed in chunks, so that memory stays flat
// however long the file is.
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

  // What was read, up to the Ctrl-Z that ends the text (or the end of the file).
  std::uint64_t bytes = 0;
  // Lines before the current one.
  std::uint64_t lines = 0;
  // Line ends: CR LF, a LF alone, and a CR that no LF follows.
  TextNote crLf;
  TextNote lfOnly;
  TextNote crOnly;
  // NUL bytes, counted one by one.
  TextNote nulBytes;
  // A Ctrl-Z byte, which ends the text: its raw offset and line.
  bool ctrlZ = false;
  std::uint64_t ctrlZAt = 0;
  std::uint64_t ctrlZLine = 0;
  // Lines that a scan reads as more than one piece, and the longest of them (bytes without CRs
  // and without the LF).
  TextNote longLines;
  std::uint64_t longestLength = 0;
  std::uint64_t longestLine = 0;
  // Lines whose text is valid UTF-8 with multi-byte characters and not valid CP932, and lines
  // that are valid CP932 with double-byte or kana characters and not valid UTF-8.
  TextNote utf8Lines;
  TextNote cp932Lines;
  // The text begins with the UTF-8 byte order mark EF BB BF.
  bool byteOrderMark = false;

  // The line being read: its bytes without CRs and LF, and its state.
  std::uint64_t lineLength = 0;
  bool pendingCr = false;
  bool lineHigh = false;
  bool lineBadUtf8 = false;
  bool lineUtf8Multi = false;
  bool lineBadCp932 = false;
  int utf8Needed = 0;
  bool cp932Trail = false;
};

// Reads the next n bytes of the file; nothing after a Ctrl-Z is read.
void textBytesFeed(TextBytes& text, const char* data, std::size_t n);

// Ends the text: the last line, when it has no LF.
void textBytesEnd(TextBytes& text);

// The line that the byte at a raw offset stands on, for a profile's bytes (lines counted one a
// line feed, from 1).
std::uint64_t lineOfOffset(const char* data, std::size_t size, std::uint64_t offset);
