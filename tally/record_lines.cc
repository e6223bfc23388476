// The record line patterns, matched the way sscanf matches them, with whole fields cut afterwards.
#include "tally/record_lines.h"

#include <cstring>

namespace {

// White space as sscanf skips it in the C locale (blank, and TAB LF VT FF CR, which are 9 to 13);
// bytes 0x80 and above never are. Two comparisons instead of six: it is asked for every ID byte.
bool isScanSpace(char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t'; }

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
    const char* start = at;
    while (at < end && !isScanSpace(*at)) ++at;
    field = {start, static_cast<std::size_t>(at - start)};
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

bool isDigit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

// The host writes its lines in one form: "Message  #123 is from: ID handle" and "Time: yy/mm/dd
// hh:mm:ss Section 3: name", single blanks, two digits to each number of the stamp. In that form
// the patterns give their fields at places known in advance, which is what these functions read,
// with far fewer tests than the directives one by one. Any other form, and anything they are not
// sure of, is left to the patterns; on success they give what the patterns give.

// The start of a header line up to its ID: "Message  #", up to 9 digits (a number that fits 32
// bits), " is from: ", and a byte that is not white space. On success the input stands at the ID.
bool hostHeaderStart(PatternInput& in) {
  constexpr std::string_view START = "Message  #";
  constexpr std::string_view FROM = " is from: ";
  if (static_cast<std::size_t>(in.end - in.at) <= START.size() || std::memcmp(in.at, START.data(), START.size()) != 0) {
    return false;
  }
  const char* p = in.at + START.size();
  const char* digits = p;
  while (p < in.end && isDigit(*p)) ++p;
  if (p == digits || p - digits > 9) return false;
  if (in.end - p <= static_cast<std::ptrdiff_t>(FROM.size()) || std::memcmp(p, FROM.data(), FROM.size()) != 0) return false;
  p += FROM.size();
  if (isScanSpace(*p)) return false;
  in.at = p;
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
  // Checked without a branch per byte: the digits of a stamp vary from line to line. A digit's
  // value plus 6 reaches 16 only when it is no digit, so one test of the OR of all finds any.
  const auto digit = [t](int at) { return static_cast<unsigned>(static_cast<unsigned char>(t[at] - '0')); };
  unsigned notDigits = 0, separators = 0;
  for (int i = 0; i < 6; ++i) {
    const int at = 6 + 3 * i;
    const unsigned tens = digit(at), ones = digit(at + 1);
    notDigits |= (tens + 6) | (ones + 6);
    numbers[i] = static_cast<std::int32_t>(tens * 10 + ones);
  }
  separators = (t[8] ^ '/') | (t[11] ^ '/') | (t[14] ^ ' ') | (t[17] ^ ':') | (t[20] ^ ':');
  if ((notDigits & ~0xFu) != 0 || separators != 0) return false;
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

bool parseHeaderLine(std::string_view text, HeaderFields& fields) {
  PatternInput in = inputOf(text);
  std::int32_t messageNumber;
  std::string_view id;
  if (!hostHeaderStart(in)) {
    in = inputOf(text);
    if (!in.literal("Message  #") || !in.integer(messageNumber) || !in.literal(" is from: ")) return false;
  }
  if (!in.word(id)) return false;
  store(fields.idText, id);
  std::string_view handle;
  in.literal(" ");
  if (!in.rest(handle)) handle = {};
  store(fields.handle, handle);
  return true;
}

bool parseTimeLine(std::string_view text, TimeFields& fields) {
  const PatternInput line = inputOf(text);
  PatternInput in = line;
  std::int32_t stamp[6], board;
  std::string_view name;
  if (hostTimeStamp(in, stamp) && hostBoard(in, board)) {
    in.rest(name);
  } else {
    in = line;
    if (!in.literal("Time: ") || !in.integer(stamp[0]) || !in.literal("/") || !in.integer(stamp[1]) ||
        !in.literal("/") || !in.integer(stamp[2]) || !in.literal(" ") || !in.integer(stamp[3]) || !in.literal(":") ||
        !in.integer(stamp[4]) || !in.literal(":") || !in.integer(stamp[5]) || !in.literal(" Section ") ||
        !in.integer(board)) {
      return false;
    }
    if (!in.literal(": ") || !in.rest(name)) name = {};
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

bool isReplySubject(std::string_view subject) { return subject.starts_with("Re:"); }
