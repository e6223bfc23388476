// The record line patterns, matched the way sscanf matches them, with whole fields cut afterwards.
#include "tally/record_lines.h"

#include <cstring>

#include "tally/host_lines.h"

namespace {

using namespace host_lines;

// The length of the run of bytes at p that are not white space, before end.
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

// Each line is tried in the host's form first (host_lines.h): the scan reads it that way before it
// calls these, but the patterns' callers and tests see one function that reads every form.

bool parseHeaderLine(std::string_view text, HeaderFields& fields) {
  if (readHostHeaderLine(text, fields)) return true;
  PatternInput in = inputOf(text);
  std::int32_t messageNumber;
  std::string_view id;
  if (!in.literal("Message  #") || !in.integer(messageNumber) || !in.literal(" is from: ") || !in.word(id)) return false;
  std::string_view handle;
  in.literal(" ");
  if (!in.rest(handle)) handle = {};
  store(fields.idText, id);
  fields.handle = cutField(handle, HANDLE_CAPACITY);
  return true;
}

bool parseTimeLine(std::string_view text, TimeFields& fields) {
  if (readHostTimeLine(text, fields)) return true;
  PatternInput in = inputOf(text);
  std::int32_t stamp[6];
  std::int32_t board;
  if (!in.literal("Time: ") || !in.integer(stamp[0]) || !in.literal("/") || !in.integer(stamp[1]) || !in.literal("/") ||
      !in.integer(stamp[2]) || !in.literal(" ") || !in.integer(stamp[3]) || !in.literal(":") || !in.integer(stamp[4]) ||
      !in.literal(":") || !in.integer(stamp[5]) || !in.literal(" Section ") || !in.integer(board)) {
    return false;
  }
  std::string_view name;
  if (!in.literal(": ") || !in.rest(name)) name = {};
  fields.time = {fullYear(stamp[0]), stamp[1], stamp[2], stamp[3], stamp[4], stamp[5]};
  fields.board = board;
  fields.boardName = cutField(name, BOARD_NAME_CAPACITY);
  return true;
}

std::string_view parseSubjectLine(std::string_view text) {
  std::string_view field;
  if (readHostSubjectLine(text, field)) return field;
  PatternInput in = inputOf(text);
  if (!in.literal("Subj: ") || !in.rest(field)) return {};
  return cutField(field, SUBJECT_CAPACITY);
}
