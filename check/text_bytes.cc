// Byte statistics of a text, eight bytes at a time up to the next byte that matters.
//
// Of a line, only its LF, its CRs, its NULs and, until the line is known not to be UTF-8, its bytes
// above 0x7F need a look of their own; a CP932 line stops being UTF-8 at its first double-byte
// character. Each 64-bit word is tested for those bytes at once ("SWAR") and passed over whole
// when it holds none.
#include "check/text_bytes.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/dos_text_reader.h"

namespace {

constexpr std::uint64_t ONES = 0x0101010101010101ull;
constexpr std::uint64_t HIGH = ONES * 0x80;

// The high bit set in the bytes of word below 0x0E, which holds NUL, LF and CR; the lowest one
// marked always is such a byte (a false mark can stand only above a true one, where a borrow
// came from).
std::uint64_t controlBytes(std::uint64_t word) { return (word - ONES * 0x0E) & ~word & HIGH; }

std::uint64_t load8(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// The bytes of word that may need a look: LF, CR, NUL (and the other controls below 0x0E, a tab
// among them, which are then read as any byte), and the bytes above 0x7F when high is set.
std::uint64_t markedBytes(std::uint64_t word, bool high) { return controlBytes(word) | (high ? word & HIGH : 0); }

void note(TextNote& seen, std::uint64_t line, std::uint64_t times = 1) {
  if (seen.count == 0) seen.firstLine = line;
  seen.count += times;
}

std::uint64_t currentLine(const TextBytes& text) { return text.lines + 1; }

// The pieces that a scan reads for a line of length bytes; hasLf tells that an LF ends it.
std::uint64_t piecesOf(std::uint64_t length, bool hasLf) {
  return hasLf ? length / PIECE_MAX + 1 : (length + PIECE_MAX - 1) / PIECE_MAX;
}

void endLine(TextBytes& text, bool hasLf) {
  const std::uint64_t line = currentLine(text);
  const bool crLf = hasLf && text.lineBytes > 0 && text.lastCrAt == text.lineBytes - 1;
  if (crLf) {
    note(text.crLf, line);
  } else if (hasLf) {
    note(text.lfOnly, line);
  }
  const std::uint64_t loneCrs = text.lineCrs - (crLf ? 1 : 0);
  if (loneCrs > 0) note(text.crOnly, line, loneCrs);
  if (text.lineHigh) {
    const bool utf8 = text.lineUtf8 && text.utf8Needed == 0;
    if (utf8 && text.lineUtf8Multi && (text.lineBadCp932 || text.cp932Trail)) note(text.utf8Lines, line);
    if (!utf8) note(text.otherHighLines, line);
  }
  const std::uint64_t length = text.lineBytes - text.lineCrs;
  const std::uint64_t pieces = piecesOf(length, hasLf);
  if (pieces > 1) {
    note(text.longLines, line);
    if (length > text.longestLength) {
      text.longestLength = length;
      text.longestLine = line;
    }
  }
  text.lines += text.countPieces ? pieces : 1;
  text.lineBytes = text.lineCrs = 0;
  text.lastCrAt = UINT64_MAX;
  text.lineHigh = text.lineUtf8Multi = text.lineBadCp932 = text.cp932Trail = false;
  text.lineUtf8 = true;
  text.utf8Needed = 0;
}

// The next byte of a line that is UTF-8 so far, as UTF-8.
void readUtf8(TextBytes& text, unsigned char c) {
  if (text.utf8Needed > 0) {
    if ((c & 0xC0) == 0x80) {
      --text.utf8Needed;
    } else {
      text.lineUtf8 = false;
    }
    return;
  }
  if (c < 0x80) return;
  if (c >= 0xC2 && c <= 0xDF) {
    text.utf8Needed = 1;
  } else if (c >= 0xE0 && c <= 0xEF) {
    text.utf8Needed = 2;
  } else if (c >= 0xF0 && c <= 0xF4) {
    text.utf8Needed = 3;
  } else {
    text.lineUtf8 = false;
    return;
  }
  text.lineUtf8Multi = true;
}

// The same byte as CP932: a lead byte and its trail byte, or a single byte.
void readCp932(TextBytes& text, unsigned char c) {
  if (text.cp932Trail) {
    text.cp932Trail = false;
    if ((c < 0x40 || c > 0x7E) && (c < 0x80 || c > 0xFC)) text.lineBadCp932 = true;
    return;
  }
  if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) return;
  if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
    text.cp932Trail = true;
  } else {
    text.lineBadCp932 = true;
  }
}

// One byte that needs a look (or any byte, in the middle of a character).
void readByte(TextBytes& text, unsigned char c) {
  if (c == '\n') {
    endLine(text, true);
    return;
  }
  if (c == '\r') {
    text.lastCrAt = text.lineBytes;
    ++text.lineCrs;
  } else if (c == 0) {
    note(text.nulBytes, currentLine(text));
  }
  ++text.lineBytes;
  if (c >= 0x80) text.lineHigh = true;
  if (!text.lineUtf8) return;
  readUtf8(text, c);
  readCp932(text, c);
  // A line that is not UTF-8 is not looked at as CP932 either: the rest of it needs no character
  // boundaries.
  if (!text.lineUtf8) {
    text.utf8Needed = 0;
    text.cp932Trail = false;
  }
}

}  // namespace

void textBytesFeed(TextBytes& text, const char* data, std::size_t n) {
  if (text.ctrlZ || n == 0) return;
  if (text.bytes == 0 && n >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) text.byteOrderMark = true;
  const void* ctrlZ = std::memchr(data, 0x1A, n);
  const std::size_t end = ctrlZ != nullptr ? static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - data) : n;
  std::size_t at = 0;
  while (at < end) {
    // Inside a character every byte is read, ASCII ones included.
    if (end - at >= 8 && text.utf8Needed == 0 && !text.cp932Trail) {
      const std::uint64_t marks = markedBytes(load8(data + at), text.lineUtf8);
      const std::size_t plain = marks == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(marks)) / 8;
      text.lineBytes += plain;
      at += plain;
      if (plain == 8) continue;
    }
    readByte(text, static_cast<unsigned char>(data[at++]));
  }
  text.bytes += end;
  if (ctrlZ != nullptr) {
    text.ctrlZ = true;
    text.ctrlZAt = text.bytes;
    text.ctrlZLine = currentLine(text);
  }
}

void textBytesEnd(TextBytes& text) {
  if (text.lineBytes > 0) endLine(text, false);
}

namespace {

void appendNote(TextNote& total, const TextNote& next, std::uint64_t lines) {
  if (next.count > 0) note(total, next.firstLine + lines, next.count);
}

}  // namespace

void textBytesAppend(TextBytes& total, const TextBytes& next) {
  const std::uint64_t lines = total.lines;
  appendNote(total.crLf, next.crLf, lines);
  appendNote(total.lfOnly, next.lfOnly, lines);
  appendNote(total.crOnly, next.crOnly, lines);
  appendNote(total.nulBytes, next.nulBytes, lines);
  appendNote(total.longLines, next.longLines, lines);
  appendNote(total.utf8Lines, next.utf8Lines, lines);
  appendNote(total.otherHighLines, next.otherHighLines, lines);
  if (next.longestLength > total.longestLength) {
    total.longestLength = next.longestLength;
    total.longestLine = next.longestLine + lines;
  }
  if (next.ctrlZ) {
    total.ctrlZ = true;
    total.ctrlZAt = next.ctrlZAt + total.bytes;
    total.ctrlZLine = next.ctrlZLine + lines;
  }
  total.bytes += next.bytes;
  total.lines += next.lines;
  total.lineBytes = next.lineBytes;
  total.lineCrs = next.lineCrs;
  total.lastCrAt = next.lastCrAt;
  total.lineHigh = next.lineHigh;
  total.lineUtf8 = next.lineUtf8;
  total.lineUtf8Multi = next.lineUtf8Multi;
  total.lineBadCp932 = next.lineBadCp932;
  total.utf8Needed = next.utf8Needed;
  total.cp932Trail = next.cp932Trail;
}

std::uint64_t lineOfOffset(const char* data, std::size_t size, std::uint64_t offset) {
  const std::size_t end = static_cast<std::size_t>(std::min<std::uint64_t>(offset, size));
  return static_cast<std::uint64_t>(std::count(data, data + end, '\n')) + 1;
}
