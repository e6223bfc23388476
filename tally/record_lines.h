// The three lines of a message record, read as their scanf patterns read them.
//
//   header  "Message  #%d is from: %s %[^\n]"
//   Time    "Time: %d/%d/%d %d:%d:%d Section %d: %[^\n]"
//   subject "Subj: %[^\n]"
//
// A blank in a pattern matches any run of white space, none included; %d skips white space and
// takes an optional sign and digits, and fails on a value outside 32 bits; %s takes a run of bytes
// that are not white space; %[^\n] takes one or more bytes up to the end of the text. Bytes 0x80
// and above are never white space. Fields have no width: each is read whole and then cut to its
// capacity, never inside a double-byte character. A line's text ends at its first NUL byte, as C
// string functions see it: the texts given to these functions hold none (lineText ends them there).
//
// The ID text is copied out of its line. The handle and the board name are views of the text they
// were read from, which must outlast them: only the first message of an ID or of a board keeps
// them, and copying them out of every record cost the scan some 3 % of a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "settings/settings.h"

// Capacities, in bytes, of the text fields of a record.
inline constexpr std::size_t ID_TEXT_CAPACITY = 9;
inline constexpr std::size_t HANDLE_CAPACITY = 15;
inline constexpr std::size_t BOARD_NAME_CAPACITY = 33;
inline constexpr std::size_t SUBJECT_CAPACITY = 79;

// A text field, cut to its capacity.
template <std::size_t Capacity>
struct FieldText {
  char bytes[Capacity];
  std::size_t size = 0;
  std::string_view view() const { return {bytes, size}; }
};

struct HeaderFields {
  FieldText<ID_TEXT_CAPACITY> idText;
  // Cut to HANDLE_CAPACITY, a view of the line's text; empty when the line gives no handle.
  std::string_view handle;
};

struct TimeFields {
  // The year is the full year: a two-digit value below 70 is 20xx, any other 19xx.
  DateTime time;
  // As the line gives it, not range-checked.
  std::int32_t board = 0;
  // Cut to BOARD_NAME_CAPACITY, a view of the line's text; empty when the line gives no board
  // name.
  std::string_view boardName;
};

// The length of field cut to capacity bytes: the whole field when it fits, else the last boundary
// of a character at or below capacity, walking from the field's start with a byte 0x81-0x9F or
// 0xE0-0xFC and the byte after it taken as one character.
std::size_t cutLength(std::string_view field, std::size_t capacity);

// The field cut to capacity bytes, as cutLength cuts it; only a field longer than that is walked
// for its characters.
inline std::string_view cutField(std::string_view field, std::size_t capacity) {
  return field.size() <= capacity ? field : field.substr(0, cutLength(field, capacity));
}

// Reads a header line's text (without its LF). True when it gives the message number and the ID
// text; the handle may be missing. On false the fields are unspecified.
bool parseHeaderLine(std::string_view text, HeaderFields& fields);

// Reads a Time line's text. True when it gives the six date-time numbers and the board number;
// the board name may be missing. On false the fields are unspecified.
bool parseTimeLine(std::string_view text, TimeFields& fields);

// Reads a subject line's text: the subject cut to its capacity, a view into text, or empty when
// the text does not match the pattern.
std::string_view parseSubjectLine(std::string_view text);

// A reply's subject begins with the three bytes "Re:". The three are told apart at once, with no
// branch on each: replies and new threads alternate as they come, and a branch on their first
// bytes would be mispredicted about every other message.
inline bool isReplySubject(std::string_view subject) {
  if (subject.size() < 3) return false;
  std::uint16_t firstTwo;
  std::uint16_t re;
  std::memcpy(&firstTwo, subject.data(), sizeof firstTwo);
  std::memcpy(&re, "Re", sizeof re);
  return ((firstTwo ^ re) | (static_cast<unsigned char>(subject[2]) ^ ':')) == 0;
}
