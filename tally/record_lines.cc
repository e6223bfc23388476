// The record line patterns, matched the way sscanf matches them, with whole fields cut afterwards.
#include "tally/record_lines.h"

#include <cstring>

#include "tally/byte_words.h"

namespace {

using namespace byte_words;

// White space as sscanf skips it in the C locale (blank, and TAB LF VT FF CR, which are 9 to 13);
// bytes 0x80 and above never are.
bool isScanSpace(char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t'; }

bool isDigit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

// Bytes below 0x21: white space and the other controls. Bytes from 0x21 up, those above 0x7F
// included, are never white space, so a run of them ends no earlier than the first byte marked.
std::uint64_t lowBytes(std::uint64_t word) { return ~(((word & LOW7) + ONES * (0x80 - 0x21)) | word) & HIGH; }

// The length of the run of digits at p, or of bytes that are not white space, before end.
std::size_t digitRun(const char* p, const char* end) {
  const char* at = p;
  for (; end - at >= 8; at += 8) {
    const std::size_t run = firstMarked(nonDigitBytes(load8(at)));
    if (run < 8) return static_cast<std::size_t>(at - p) + run;
  }
  while (at < end && isDigit(*at)) ++at;
  return static_cast<std::size_t>(at - p);
}

std::size_t wordRun(const char* p, const char* end) {
  const char* at = p;
  for (; end - at >= 8; at += 8) {
    // Nearly always the first low byte is the blank after the field; a control that is not white
    // space is passed over.
    for (std::uint64_t low = lowBytes(load8(at)); low != 0; low &= low - 1) {
      const std::size_t run = firstMarked(low);
      if (isScanSpace(at[run])) return static_cast<std::size_t>(at - p) + run;
    }
  }
  while (at < end && !isScanSpace(*at)) ++at;
  return static_cast<std::size_t>(at - p);
}

bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The unread rest of a line's text, consumed by one directive of a pattern at a time. Every
// directive returns false on a matching failure, after which the pattern reads nothing more. The
// text holds no NUL byte, so that no directive has to look for one byte by byte.
struct PatternInput {
  const char* at;
  const char* end;

  void skipSpace() {
    while (at < end && isScanSpace(*at)) ++at;
  }

  // Ordinary characters match themselves; a blank matches any run of white space, none included.
  // The pattern text is a literal, so that its comparison compiles to a few instructions.
  template <std::size_t N>
  bool literal(const char (&pattern)[N]) {
    constexpr std::size_t length = N - 1;
    // Input that spells the pattern out with single blanks matches it in one comparison; a blank
    // at the pattern's end still takes the rest of a run of white space.
    if (static_cast<std::size_t>(end - at) >= length && std::memcmp(at, pattern, length) == 0) {
      at += length;
      if (pattern[length - 1] == ' ') skipSpace();
      return true;
    }
    for (std::size_t i = 0; i < length; ++i) {
      const char c = pattern[i];
      if (c == ' ') {
        skipSpace();
      } else if (at < end && *at == c) {
        ++at;
      } else {
        return false;
      }
    }
    return true;
  }

  // %d: white space, an optional sign, one or more digits; a value outside 32 bits is no match.
  bool integer(std::int32_t& value) {
    skipSpace();
    bool negative = false;
    if (at < end && (*at == '+' || *at == '-')) {
      negative = *at == '-';
      ++at;
    }
    if (at == end || *at < '0' || *at > '9') return false;
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT32_MIN) : INT32_MAX;
    std::int64_t magnitude = 0;
    bool fits = true;
    for (; at < end && *at >= '0' && *at <= '9'; ++at) {
      if (fits) magnitude = magnitude * 10 + (*at - '0');
      if (magnitude > limit) fits = false;
    }
    if (!fits) return false;
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
  }

  // %s: white space, then one or more bytes that are not white space.
  bool word(std::string_view& field) {
    skipSpace();
    field = {at, wordRun(at, end)};
    at += field.size();
    return !field.empty();
  }

  // %[^\n]: one or more bytes up to the end of the text, which holds no LF.
  bool rest(std::string_view& field) {
    field = {at, static_cast<std::size_t>(end - at)};
    at = end;
    return !field.empty();
  }
};

PatternInput inputOf(std::string_view text) { return {text.data(), text.data() + text.size()}; }

// The host writes its lines in one form: "Message  #123 is from: ID handle" and "Time: yy/mm/dd
// hh:mm:ss Section 3: name", single blanks, two digits to each number of the stamp. In that form
// the patterns give their fields at places known in advance, which is what these functions read,
// with far fewer tests than the directives one by one. Any other form, and anything they are not
// sure of, is left to the patterns; on success they give what the patterns give.

// The start of a header line up to its ID: "Message  #", up to 9 digits (a number that fits 32
// bits) and " is from: ". On success the input stands where the ID is looked for.
bool hostHeaderStart(PatternInput& in) {
  constexpr std::string_view START = "Message  #";
  constexpr std::string_view FROM = " is from: ";
  if (static_cast<std::size_t>(in.end - in.at) <= START.size() || std::memcmp(in.at, START.data(), START.size()) != 0) {
    return false;
  }
  const char* p = in.at + START.size();
  const std::size_t digits = digitRun(p, in.end);
  if (digits == 0 || digits > 9) return false;
  p += digits;
  if (in.end - p <= static_cast<std::ptrdiff_t>(FROM.size()) || std::memcmp(p, FROM.data(), FROM.size()) != 0) return false;
  in.at = p + FROM.size();
  return true;
}

// The handle in the host's form, at in after the ID: either the text's end or one blank and a
// handle that begins with a byte that is not white space. False, with in unmoved, for any other form.
bool hostHandle(const PatternInput& in, std::string_view& handle) {
  if (in.at == in.end) {
    handle = {};
    return true;
  }
  if (in.end - in.at < 2 || in.at[0] != ' ' || isScanSpace(in.at[1])) return false;
  handle = {in.at + 1, static_cast<std::size_t>(in.end - in.at - 1)};
  return true;
}

// The stamp of a Time line, "Time: yy/mm/dd hh:mm:ss Section ", read at its fixed places.
constexpr std::string_view HOST_TIME_START = "Time: ";
constexpr std::string_view HOST_SECTION = " Section ";
constexpr std::size_t HOST_TIME_LENGTH = 32;

// The three two-digit numbers of "dd/dd/dd" or "dd:dd:dd" (separator between them) in word: every
// digit and both separators checked at once, without a branch per byte; the digits of a stamp vary
// from line to line. On success the numbers stand in bytes 0, 3 and 6 of pairs.
bool hostTriple(std::uint64_t word, char separator, std::uint64_t& pairs) {
  constexpr std::uint64_t DIGITS = 0xFFFF00FFFF00FFFFull;
  const std::uint64_t separators = std::uint64_t{static_cast<unsigned char>(separator)} * 0x0000010000010000ull;
  if ((nonDigitBytes(word) & DIGITS) != 0 || (word & ~DIGITS) != separators) return false;
  const std::uint64_t values = word & DIGITS & (ONES * 0x0F);
  // Each byte times ten plus the byte above it: no byte passes 99, so no carry crosses one.
  pairs = values * 10 + (values >> 8);
  return true;
}

std::int64_t pairAt(std::uint64_t pairs, int byte) { return static_cast<std::int64_t>(pairs >> (8 * byte) & 0xFF); }

std::int64_t fullYear(std::int64_t twoDigits) { return twoDigits < 70 ? 2000 + twoDigits : 1900 + twoDigits; }

// On success the input stands after the stamp.
bool hostTimeStamp(PatternInput& in, DateTime& time) {
  if (static_cast<std::size_t>(in.end - in.at) < HOST_TIME_LENGTH) return false;
  const char* t = in.at;
  if (std::memcmp(t, HOST_TIME_START.data(), HOST_TIME_START.size()) != 0 || t[14] != ' ') return false;
  if (std::memcmp(t + 23, HOST_SECTION.data(), HOST_SECTION.size()) != 0) return false;
  std::uint64_t date, clock;
  if (!hostTriple(load8(t + 6), '/', date) || !hostTriple(load8(t + 15), ':', clock)) return false;
  time = {fullYear(pairAt(date, 0)), pairAt(date, 3), pairAt(date, 6), pairAt(clock, 0), pairAt(clock, 3), pairAt(clock, 6)};
  in.at += HOST_TIME_LENGTH;
  return true;
}

// The host's board number: one or two digits and ": ", then a byte that is not white space. On
// success the input stands at the board name.
bool hostBoard(PatternInput& in, std::int32_t& board) {
  const char* p = in.at;
  if (in.end - p < 4 || !isDigit(p[0])) return false;
  board = p[0] - '0';
  if (isDigit(p[1])) {
    board = board * 10 + (p[1] - '0');
    ++p;
  }
  if (in.end - p < 4 || p[1] != ':' || p[2] != ' ' || isScanSpace(p[3])) return false;
  in.at = p + 3;
  return true;
}

// Copies the n bytes of a short field in a few moves of whole words, as a call of memcpy would
// cost more than the copy.
void copyShort(char* to, const char* from, std::size_t n) {
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) std::memcpy(to + i, from + i, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}

template <std::size_t Capacity>
void store(FieldText<Capacity>& out, std::string_view field) {
  out.size = cutLength(field, Capacity);
  copyShort(out.bytes, field.data(), out.size);
}

}  // namespace

std::size_t cutLength(std::string_view field, std::size_t capacity) {
  if (field.size() <= capacity) return field.size();
  std::size_t boundary = 0;
  for (;;) {
    std::size_t width = isLeadByte(static_cast<unsigned char>(field[boundary])) ? 2 : 1;
    if (boundary + width > capacity) return boundary;
    boundary += width;
  }
}

namespace {

// The lines in any other form, read by their patterns directive by directive. Apart, so that the
// host's form is read by a short function.
[[gnu::noinline]] bool patternHeaderStart(PatternInput& in) {
  std::int32_t messageNumber;
  return in.literal("Message  #") && in.integer(messageNumber) && in.literal(" is from: ");
}

[[gnu::noinline]] bool patternTimeLine(PatternInput& in, std::int32_t (&stamp)[6], std::int32_t& board,
                                       std::string_view& name) {
  if (!in.literal("Time: ") || !in.integer(stamp[0]) || !in.literal("/") || !in.integer(stamp[1]) || !in.literal("/") ||
      !in.integer(stamp[2]) || !in.literal(" ") || !in.integer(stamp[3]) || !in.literal(":") || !in.integer(stamp[4]) ||
      !in.literal(":") || !in.integer(stamp[5]) || !in.literal(" Section ") || !in.integer(board)) {
    return false;
  }
  if (!in.literal(": ") || !in.rest(name)) name = {};
  return true;
}

}  // namespace

bool parseHeaderLine(std::string_view text, HeaderFields& fields) {
  PatternInput in = inputOf(text);
  if (!hostHeaderStart(in)) {
    in = inputOf(text);
    if (!patternHeaderStart(in)) return false;
  }
  std::string_view id;
  if (!in.word(id)) return false;
  store(fields.idText, id);
  std::string_view handle;
  if (!hostHandle(in, handle)) {
    in.literal(" ");
    if (!in.rest(handle)) handle = {};
  }
  store(fields.handle, handle);
  return true;
}

bool parseTimeLine(std::string_view text, TimeFields& fields) {
  PatternInput in = inputOf(text);
  std::int32_t board;
  std::string_view name;
  if (hostTimeStamp(in, fields.time) && hostBoard(in, board)) {
    in.rest(name);
  } else {
    in = inputOf(text);
    std::int32_t stamp[6];
    if (!patternTimeLine(in, stamp, board, name)) return false;
    fields.time = {fullYear(stamp[0]), stamp[1], stamp[2], stamp[3], stamp[4], stamp[5]};
  }
  fields.board = board;
  store(fields.boardName, name);
  return true;
}

std::string_view parseSubjectLine(std::string_view text) {
  PatternInput in = inputOf(text);
  std::string_view field;
  if (!in.literal("Subj: ") || !in.rest(field)) return {};
  return field.substr(0, cutLength(field, SUBJECT_CAPACITY));
}
