// The record line patterns, matched the way sscanf matches them, with whole fields cut afterwards.
#include "tally/record_lines.h"

#include <bit>
#include <cstring>

namespace {

// White space as sscanf skips it in the C locale (blank, and TAB LF VT FF CR, which are 9 to 13);
// bytes 0x80 and above never are.
bool isScanSpace(char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t'; }

bool isDigit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

// Eight bytes tested at once in a 64-bit word ("SWAR"): each test sets the high bit of every byte
// that passes it, and the first such byte is found from the word's lowest set bit. The fields of a
// record are short runs of bytes, where this costs a few operations instead of a loop with a
// branch per byte.
constexpr std::uint64_t ONES = 0x0101010101010101ull;
constexpr std::uint64_t LOW7 = ONES * 0x7F;
constexpr std::uint64_t HIGH = ONES * 0x80;

// The eight bytes at p, p[0] in the lowest byte on any machine: one load where bytes are stored
// that way (as on x86), else put together byte by byte.
std::uint64_t load8(const char* p) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, p, sizeof word);
  } else {
    for (int i = 7; i >= 0; --i) word = word << 8 | static_cast<unsigned char>(p[i]);
  }
  return word;
}

// Bytes that are not zero. No carry crosses a byte: 0x7F + 0x7F fits in one.
std::uint64_t nonZeroBytes(std::uint64_t word) { return (((word & LOW7) + LOW7) | word) & HIGH; }

// Bytes that are not ASCII digits: a high nibble other than 3, or a low one above 9.
std::uint64_t nonDigitBytes(std::uint64_t word) {
  const std::uint64_t highNibble = (word & (ONES * 0xF0)) ^ (ONES * 0x30);
  const std::uint64_t lowAbove9 = ((word & (ONES * 0x0F)) + ONES * 6) & (ONES * 0xF0);
  return nonZeroBytes(highNibble | lowAbove9);
}

// Bytes that are white space as isScanSpace tells: a blank, or below 0x80 and from 9 to 13 (adding
// 0x77 sets the high bit from 9 on, adding 0x72 from 14 on).
std::uint64_t spaceBytes(std::uint64_t word) {
  const std::uint64_t blanks = ~nonZeroBytes(word ^ (ONES * ' ')) & HIGH;
  const std::uint64_t low = word & LOW7;
  const std::uint64_t controls = (low + ONES * (0x80 - '\t')) & ~(low + ONES * (0x80 - '\r' - 1)) & ~word & HIGH;
  return blanks | controls;
}

// Index of the first byte that a byte mask marks; 8 when none.
std::size_t firstMarked(std::uint64_t marks) { return static_cast<std::size_t>(std::countr_zero(marks)) / 8; }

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
    const std::size_t run = firstMarked(spaceBytes(load8(at)));
    if (run < 8) return static_cast<std::size_t>(at - p) + run;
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

// The stamp of a Time line, "Time: yy/mm/dd hh:mm:ss Section ", read at its fixed places. On
// success the input stands after it.
constexpr std::string_view HOST_TIME_START = "Time: ";
constexpr std::string_view HOST_SECTION = " Section ";
constexpr std::size_t HOST_TIME_LENGTH = 32;

bool hostTimeStamp(PatternInput& in, std::int32_t (&numbers)[6]) {
  if (static_cast<std::size_t>(in.end - in.at) < HOST_TIME_LENGTH) return false;
  const char* t = in.at;
  if (std::memcmp(t, HOST_TIME_START.data(), HOST_TIME_START.size()) != 0) return false;
  if (std::memcmp(t + 23, HOST_SECTION.data(), HOST_SECTION.size()) != 0) return false;
  // Bytes 6 to 21, "yy/mm/dd hh:mm:s", in two words, and byte 22 alone: every digit and separator
  // checked at once, without a branch per byte; the digits of a stamp vary from line to line.
  constexpr std::uint64_t DIGITS_A = 0x8080008080008080ull;  // "dd/dd/dd"
  constexpr std::uint64_t DIGITS_B = 0x8000808000808000ull;  // " dd:dd:d"
  constexpr std::uint64_t SEPARATORS_A = 0x0000FF0000FF0000ull, EXPECTED_A = 0x00002F00002F0000ull;
  constexpr std::uint64_t SEPARATORS_B = 0x00FF0000FF0000FFull, EXPECTED_B = 0x003A00003A000020ull;
  const std::uint64_t a = load8(t + 6), b = load8(t + 14);
  const bool digits = ((nonDigitBytes(a) & DIGITS_A) | (nonDigitBytes(b) & DIGITS_B)) == 0 && isDigit(t[22]);
  if (!digits || (a & SEPARATORS_A) != EXPECTED_A || (b & SEPARATORS_B) != EXPECTED_B) return false;
  const auto digit = [](std::uint64_t word, int byte) { return static_cast<std::int32_t>(word >> (8 * byte) & 0x0F); };
  numbers[0] = digit(a, 0) * 10 + digit(a, 1);
  numbers[1] = digit(a, 3) * 10 + digit(a, 4);
  numbers[2] = digit(a, 6) * 10 + digit(a, 7);
  numbers[3] = digit(b, 1) * 10 + digit(b, 2);
  numbers[4] = digit(b, 4) * 10 + digit(b, 5);
  numbers[5] = digit(b, 7) * 10 + (t[22] - '0');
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

std::int64_t fullYear(std::int32_t twoDigits) {
  return twoDigits < 70 ? 2000 + std::int64_t{twoDigits} : 1900 + std::int64_t{twoDigits};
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
  in.literal(" ");
  if (!in.rest(handle)) handle = {};
  store(fields.handle, handle);
  return true;
}

bool parseTimeLine(std::string_view text, TimeFields& fields) {
  PatternInput in = inputOf(text);
  std::int32_t stamp[6], board;
  std::string_view name;
  if (hostTimeStamp(in, stamp) && hostBoard(in, board)) {
    in.rest(name);
  } else {
    in = inputOf(text);
    if (!patternTimeLine(in, stamp, board, name)) return false;
  }
  fields.time = {fullYear(stamp[0]), stamp[1], stamp[2], stamp[3], stamp[4], stamp[5]};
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
