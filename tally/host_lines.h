// The three record lines in the host's own form, read inline where a record is read.
//
// The host writes its lines in one form: "Message  #123 is from: ID handle", "Time: yy/mm/dd
// hh:mm:ss Section 3: name" and "Subj: subject", single blanks, two digits to each number of the
// stamp. In that form the patterns of record_lines.h give their fields at places known in advance,
// which is what these functions read, with a few word operations and no call (but to cut a field
// too long for its capacity). Each returns false, with its fields unspecified, for a line in any
// other form or one it is not sure of: the line is then read by the patterns (parseHeaderLine,
// parseTimeLine, parseSubjectLine), which call these first. On true they give exactly what the
// patterns give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "tally/byte_words.h"
#include "tally/record_lines.h"

namespace host_lines {

using namespace byte_words;

// White space as sscanf skips it in the C locale (blank, and TAB LF VT FF CR, which are 9 to 13);
// bytes 0x80 and above never are.
inline bool isScanSpace(char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t'; }

inline bool isDigit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

// Bytes below 0x21: white space and the other controls. Bytes from 0x21 up, those above 0x7F
// included, are never white space, so a run of them ends no earlier than the first byte marked.
inline std::uint64_t lowBytes(std::uint64_t word) { return ~(((word & LOW7) + ONES * (0x80 - 0x21)) | word) & HIGH; }

// Copies the n bytes (at most Capacity) of a short field into to in a few moves of whole words, as
// a call of memcpy would cost more than the copy. The loop's second bound, always true when n is
// within Capacity, tells the compiler that no move passes the field's end.
template <std::size_t Capacity>
[[gnu::always_inline]] inline void copyShort(char (&to)[Capacity], const char* from, std::size_t n) {
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n && i + 8 < Capacity; i += 8) std::memcpy(to + i, from + i, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}

// A copy of the field cut to Capacity.
template <std::size_t Capacity>
[[gnu::always_inline]] inline void store(FieldText<Capacity>& out, std::string_view field) {
  out.size = cutField(field, Capacity).size();
  copyShort(out.bytes, field.data(), out.size);
}

// The three two-digit numbers of "dd/dd/dd" or "dd:dd:dd" (separator between them) in word: every
// digit and both separators checked at once, without a branch per byte; the digits of a stamp vary
// from line to line. On success the numbers stand in bytes 0, 3 and 6 of pairs.
inline bool hostTriple(std::uint64_t word, char separator, std::uint64_t& pairs) {
  constexpr std::uint64_t DIGITS = 0xFFFF00FFFF00FFFFull;
  const std::uint64_t separators = std::uint64_t{static_cast<unsigned char>(separator)} * 0x0000010000010000ull;
  if ((nonDigitBytes(word) & DIGITS) != 0 || (word & ~DIGITS) != separators) return false;
  const std::uint64_t values = word & DIGITS & (ONES * 0x0F);
  // Each byte times ten plus the byte above it: no byte passes 99, so no carry crosses one.
  pairs = values * 10 + (values >> 8);
  return true;
}

inline std::int64_t pairAt(std::uint64_t pairs, int byte) { return static_cast<std::int64_t>(pairs >> (8 * byte) & 0xFF); }

inline std::int64_t fullYear(std::int64_t twoDigits) { return twoDigits < 70 ? 2000 + twoDigits : 1900 + twoDigits; }

}  // namespace host_lines

// "Message  #", one to eight digits, " is from: ", an ID of one to eight bytes, then either the
// text's end or one blank and a handle that begins with a byte that is not white space. The ID's
// end is found from one word: an ID that fills it must end at the ninth byte.
[[gnu::always_inline]] inline bool readHostHeaderLine(std::string_view text, HeaderFields& fields) {
  using namespace host_lines;
  constexpr std::size_t START = 10;  // "Message  #"
  constexpr std::size_t FROM = 10;   // " is from: "
  // The shortest line read here: one digit and a word for the ID.
  if (text.size() < START + 1 + FROM + 8 || std::memcmp(text.data(), "Message  #", START) != 0) return false;
  const char* const end = text.data() + text.size();
  const char* number = text.data() + START;
  const std::size_t digits = firstMarked(nonDigitBytes(load8(number)));
  // Eight digits or fewer always fit 32 bits.
  if (digits == 0 || (digits == 8 && isDigit(number[8]))) return false;
  const char* id = number + digits;
  if (end - id < static_cast<std::ptrdiff_t>(FROM + 8) || std::memcmp(id, " is from: ", FROM) != 0) return false;
  id += FROM;
  const std::uint64_t low = lowBytes(load8(id));
  const std::size_t idSize = firstMarked(low);
  const char* after = id + idSize;
  if (idSize == 0 || (after != end && *after != ' ')) return false;
  std::string_view handle;
  if (after != end) {
    if (end - after < 2 || isScanSpace(after[1])) return false;
    handle = {after + 1, static_cast<std::size_t>(end - after - 1)};
  }
  store(fields.idText, {id, idSize});
  fields.handle = cutField(handle, HANDLE_CAPACITY);
  return true;
}

// "Time: yy/mm/dd hh:mm:ss Section ", a board number of one or two digits, ": ", and a board name
// that begins with a byte that is not white space.
[[gnu::always_inline]] inline bool readHostTimeLine(std::string_view text, TimeFields& fields) {
  using namespace host_lines;
  constexpr std::size_t STAMP = 32;  // up to the board number
  // The board number, ": " and a byte of the name.
  if (text.size() < STAMP + 4) return false;
  const char* t = text.data();
  if (std::memcmp(t, "Time: ", 6) != 0 || t[14] != ' ' || std::memcmp(t + 23, " Section ", 9) != 0) return false;
  std::uint64_t date, clock;
  if (!hostTriple(load8(t + 6), '/', date) || !hostTriple(load8(t + 15), ':', clock)) return false;
  const char* p = t + STAMP;
  if (!isDigit(p[0])) return false;
  // One digit or two, told without a branch, as boards of either kind come in no order: with two,
  // the first counts ten times and the second is added.
  const std::int32_t firstDigit = p[0] - '0';
  const std::int32_t twoDigits = isDigit(p[1]) ? 1 : 0;
  const std::int32_t board = firstDigit + twoDigits * (9 * firstDigit + (p[1] - '0'));
  p += twoDigits;
  const char* const end = text.data() + text.size();
  if (end - p < 4 || p[1] != ':' || p[2] != ' ' || isScanSpace(p[3])) return false;
  fields.time = {fullYear(pairAt(date, 0)), pairAt(date, 3), pairAt(date, 6),
                 pairAt(clock, 0),          pairAt(clock, 3), pairAt(clock, 6)};
  fields.board = board;
  fields.boardName = cutField({p + 3, static_cast<std::size_t>(end - p - 3)}, BOARD_NAME_CAPACITY);
  return true;
}

// "Subj: " and a subject that begins with a byte that is not white space; subject is the subject
// cut to its capacity, a view into text.
[[gnu::always_inline]] inline bool readHostSubjectLine(std::string_view text, std::string_view& subject) {
  using namespace host_lines;
  constexpr std::size_t START = 6;  // "Subj: "
  if (text.size() <= START || std::memcmp(text.data(), "Subj: ", START) != 0 || isScanSpace(text[START])) return false;
  subject = cutField(text.substr(START), SUBJECT_CAPACITY);
  return true;
}
