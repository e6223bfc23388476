// The record line patterns, matched the way sscanf matches them, with whole fields cut afterwards.
#include "tally/record_lines.h"

#include <algorithm>

namespace {

// White space as sscanf skips it in the C locale; bytes 0x80 and above never are.
bool isScanSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The unread rest of a line's text, consumed by one directive of a pattern at a time. Every
// directive returns false on a matching failure, after which the pattern reads nothing more.
struct PatternInput {
  const char* at;
  const char* end;

  void skipSpace() {
    while (at < end && isScanSpace(*at)) ++at;
  }

  // Ordinary characters match themselves; a blank matches any run of white space, none included.
  bool literal(const char* text) {
    for (; *text != '\0'; ++text) {
      if (*text == ' ') {
        skipSpace();
      } else if (at < end && *at == *text) {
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

template <std::size_t Capacity>
void store(FieldText<Capacity>& out, std::string_view field) {
  out.size = cutLength(field, Capacity);
  std::copy_n(field.data(), out.size, out.bytes);
}

std::int64_t fullYear(std::int32_t twoDigits) { return twoDigits < 70 ? 2000 + std::int64_t{twoDigits} : 1900 + std::int64_t{twoDigits}; }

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
  PatternInput in = inputOf(text);
  std::int32_t year, month, day, hour, minute, second, board;
  if (!in.literal("Time: ") || !in.integer(year) || !in.literal("/") || !in.integer(month) || !in.literal("/") ||
      !in.integer(day) || !in.literal(" ") || !in.integer(hour) || !in.literal(":") || !in.integer(minute) ||
      !in.literal(":") || !in.integer(second) || !in.literal(" Section ") || !in.integer(board)) {
    return false;
  }
  fields.time = {fullYear(year), month, day, hour, minute, second};
  fields.board = board;
  std::string_view name;
  if (!in.literal(": ") || !in.rest(name)) name = {};
  store(fields.boardName, name);
  return true;
}

void parseSubjectLine(std::string_view text, FieldText<SUBJECT_CAPACITY>& subject) {
  PatternInput in = inputOf(text);
  std::string_view field;
  if (!in.literal("Subj: ") || !in.rest(field)) field = {};
  store(subject, field);
}

bool isReplySubject(std::string_view subject) { return subject.starts_with("Re:"); }
