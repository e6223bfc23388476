// The record line patterns, matched the way sscanf matches them, with whole fields cut afterwards.
#include "tally/record_lines.h"

#include <algorithm>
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

// The host writes its Time lines as "Time: yy/mm/dd hh:mm:ss Section ", two digits to a number.
// Read in that form, the stamp gives what the pattern gives, at fixed places; any other form is
// left to the pattern. On success the input stands after the blank.
constexpr std::string_view HOST_TIME_START = "Time: ";
constexpr std::string_view HOST_SECTION = " Section ";
constexpr std::size_t HOST_TIME_LENGTH = 32;
// Where the stamp's numbers stand, and the separator that follows each.
constexpr std::size_t STAMP_NUMBERS[6] = {6, 9, 12, 15, 18, 21};
constexpr char STAMP_SEPARATORS[6] = {'/', '/', ' ', ':', ':', ' '};

bool hostTimeStamp(PatternInput& in, std::int32_t (&numbers)[6]) {
  if (static_cast<std::size_t>(in.end - in.at) < HOST_TIME_LENGTH) return false;
  const char* t = in.at;
  if (std::memcmp(t, HOST_TIME_START.data(), HOST_TIME_START.size()) != 0) return false;
  if (std::memcmp(t + 23, HOST_SECTION.data(), HOST_SECTION.size()) != 0) return false;
  // Checked without a branch per byte: the digits and separators of a stamp vary from line to line.
  unsigned mismatch = 0;
  for (int i = 0; i < 6; ++i) {
    const std::size_t at = STAMP_NUMBERS[i];
    const unsigned tens = static_cast<unsigned char>(t[at] - '0'), ones = static_cast<unsigned char>(t[at + 1] - '0');
    mismatch |= static_cast<unsigned>(tens > 9) | static_cast<unsigned>(ones > 9) |
                static_cast<unsigned>(t[at + 2] != STAMP_SEPARATORS[i]);
    numbers[i] = static_cast<std::int32_t>(tens * 10 + ones);
  }
  if (mismatch != 0) return false;
  in.at += HOST_TIME_LENGTH;
  return true;
}

template <std::size_t Capacity>
void store(FieldText<Capacity>& out, std::string_view field) {
  out.size = cutLength(field, Capacity);
  std::copy_n(field.data(), out.size, out.bytes);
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
  if (!in.literal("Message  #") || !in.integer(messageNumber) || !in.literal(" is from: ") || !in.word(id)) {
    return false;
  }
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
  if (!hostTimeStamp(in, stamp)) {
    in = line;
    if (!in.literal("Time: ") || !in.integer(stamp[0]) || !in.literal("/") || !in.integer(stamp[1]) ||
        !in.literal("/") || !in.integer(stamp[2]) || !in.literal(" ") || !in.integer(stamp[3]) || !in.literal(":") ||
        !in.integer(stamp[4]) || !in.literal(":") || !in.integer(stamp[5]) || !in.literal(" Section ")) {
      return false;
    }
  }
  if (!in.integer(board)) return false;
  fields.time = {fullYear(stamp[0]), stamp[1], stamp[2], stamp[3], stamp[4], stamp[5]};
  fields.board = board;
  std::string_view name;
  if (!in.literal(": ") || !in.rest(name)) name = {};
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
