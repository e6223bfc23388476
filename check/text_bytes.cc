// Byte statistics of a text, a word at a time where the bytes are plain ASCII.
#include "check/text_bytes.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_text_reader.h"

namespace {

constexpr std::uint64_t ONES = 0x0101010101010101ull;
constexpr std::uint64_t HIGH = ONES * 0x80;

// Bytes of word equal to zero get their high bit set (no false marks before the first true one,
// which is all a yes-or-no test needs).
std::uint64_t zeroBytes(std::uint64_t word) { return (word - ONES) & ~word & HIGH; }

// The word holds a byte that the plain path cannot take: one of 0x80 and above, LF, CR, NUL or
// Ctrl-Z.
bool needsBytePath(std::uint64_t word) {
  return ((word & HIGH) | zeroBytes(word ^ (ONES * '\n')) | zeroBytes(word ^ (ONES * '\r')) | zeroBytes(word) |
          zeroBytes(word ^ (ONES * 0x1A))) != 0;
}

void note(TextNote& seen, std::uint64_t line) {
  if (seen.count++ == 0) seen.firstLine = line;
}

std::uint64_t currentLine(const TextBytes& text) { return text.lines + 1; }

// The lines a scan counts for a line of length bytes; hasLf tells that an LF ends it.
std::uint64_t piecesOf(std::uint64_t length, bool hasLf) {
  return hasLf ? length / PIECE_MAX + 1 : (length + PIECE_MAX - 1) / PIECE_MAX;
}

void endLine(TextBytes& text, bool hasLf) {
  const std::uint64_t line = currentLine(text);
  if (text.utf8Needed > 0) text.lineBadUtf8 = true;
  if (text.cp932Trail) text.lineBadCp932 = true;
  if (text.lineHigh) {
    if (!text.lineBadUtf8 && text.lineUtf8Multi && text.lineBadCp932) note(text.utf8Lines, line);
    if (!text.lineBadCp932 && text.lineBadUtf8) note(text.cp932Lines, line);
  }
  const std::uint64_t pieces = piecesOf(text.lineLength, hasLf);
  if (pieces > 1) {
    note(text.longLines, line);
    if (text.lineLength > text.longestLength) {
      text.longestLength = text.lineLength;
      text.longestLine = line;
    }
  }
  text.lines += text.countPieces ? pieces : 1;
  text.lineLength = 0;
  text.lineHigh = text.lineBadUtf8 = text.lineUtf8Multi = text.lineBadCp932 = false;
  text.utf8Needed = 0;
  text.cp932Trail = false;
}

void checkUtf8(TextBytes& text, unsigned char c) {
  if (text.utf8Needed > 0) {
    if ((c & 0xC0) == 0x80) {
      --text.utf8Needed;
      return;
    }
    text.lineBadUtf8 = true;
    text.utf8Needed = 0;
  }
  if (c < 0x80) return;
  if (c >= 0xC2 && c <= 0xDF) {
    text.utf8Needed = 1;
  } else if (c >= 0xE0 && c <= 0xEF) {
    text.utf8Needed = 2;
  } else if (c >= 0xF0 && c <= 0xF4) {
    text.utf8Needed = 3;
  } else {
    text.lineBadUtf8 = true;
    return;
  }
  text.lineUtf8Multi = true;
}

void checkCp932(TextBytes& text, unsigned char c) {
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

// One byte; false at a Ctrl-Z, which ends the text.
bool takeByte(TextBytes& text, unsigned char c, std::uint64_t offset) {
  if (c == 0x1A) {
    text.ctrlZ = true;
    text.ctrlZAt = offset;
    text.ctrlZLine = currentLine(text);
    return false;
  }
  ++text.bytes;
  if (text.pendingCr) {
    text.pendingCr = false;
    if (c == '\n') {
      note(text.crLf, currentLine(text));
      endLine(text, true);
      return true;
    }
    note(text.crOnly, currentLine(text));
  }
  if (c == '\n') {
    note(text.lfOnly, currentLine(text));
    endLine(text, true);
    return true;
  }
  if (c == '\r') {
    // Text mode drops it: it adds nothing to the line's length.
    text.pendingCr = true;
    return true;
  }
  if (c == 0) note(text.nulBytes, currentLine(text));
  ++text.lineLength;
  if (c >= 0x80) text.lineHigh = true;
  checkUtf8(text, c);
  checkCp932(text, c);
  return true;
}

}  // namespace

void textBytesFeed(TextBytes& text, const char* data, std::size_t n) {
  if (text.ctrlZ) return;
  if (text.bytes == 0 && n >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) text.byteOrderMark = true;
  std::size_t at = 0;
  while (at < n) {
    // Most of a log is plain ASCII between line ends: eight bytes at a time need only a length.
    if (n - at >= 8 && !text.pendingCr && text.utf8Needed == 0 && !text.cp932Trail) {
      std::uint64_t word;
      std::memcpy(&word, data + at, 8);
      if (!needsBytePath(word)) {
        text.lineLength += 8;
        text.bytes += 8;
        at += 8;
        continue;
      }
    }
    const std::uint64_t offset = text.bytes;
    if (!takeByte(text, static_cast<unsigned char>(data[at]), offset)) return;
    ++at;
  }
}

void textBytesEnd(TextBytes& text) {
  if (text.pendingCr) {
    text.pendingCr = false;
    note(text.crOnly, currentLine(text));
  }
  if (text.lineLength > 0 || text.lineHigh) endLine(text, false);
}

std::uint64_t lineOfOffset(const char* data, std::size_t size, std::uint64_t offset) {
  const std::size_t end = static_cast<std::size_t>(std::min<std::uint64_t>(offset, size));
  return static_cast<std::uint64_t>(std::count(data, data + end, '\n')) + 1;
}
