// Member IDs: the ID text of a log record to an ID number, and an ID number to its printed form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/settings.h"
#include "tally/byte_words.h"
#include "tally/limits.h"

namespace member_numbers {

// The member number of an ID text of eight bytes, as the host writes them, held in one 64-bit word
// (text[0] in its lowest byte): the digit run found from the word's bit masks and read with three
// multiplications instead of a loop with a branch per byte. A run of at most seven digits always
// fits 32 bits. Inline wherever it is read, as a call would cost a good part of it.
[[gnu::always_inline]] inline bool memberNumberOfEight(std::uint64_t word, std::int64_t& number) {
  using namespace byte_words;
  const std::uint64_t nonDigits = nonDigitBytes(word);
  const std::uint64_t digits = ~nonDigits & HIGH;
  // At least one non-digit, then at least one digit.
  if (digits == 0 || (digits & 0x80) != 0) return false;
  const auto first = firstMarked(digits);
  const std::uint64_t beforeRun = (std::uint64_t{1} << (8 * first)) - 1;
  const auto end = firstMarked(nonDigits & ~beforeRun);
  // The run's digit values moved to the word's top bytes (what follows it shifted out), zero
  // bytes, leading zeros, below them.
  std::uint64_t value = (word & (ONES * 0x0F) & ~beforeRun) << (8 * (8 - end));
  // Neighbouring digits, then pairs of them, then fours, combined: 10 * a + b in each byte pair,
  // 100 * ab + cd in each four, 10000 * abcd + efgh in all.
  value = (value * (10 * 256 + 1)) >> 8 & 0x00FF00FF00FF00FFull;
  value = (value * (100 * 65536 + 1)) >> 16 & 0x0000FFFF0000FFFFull;
  value = (value * (10000 * (std::uint64_t{1} << 32) + 1)) >> 32;
  number = static_cast<std::int64_t>(value);
  return true;
}

}  // namespace member_numbers

// The ID number of a member number: one down above 42 when [Env] Pass42 is on, -1 when it has no
// slot in the tables.
inline int idNoFromMemberNumber(std::int64_t number, const Settings& settings) {
  // Without a branch: low and high numbers come in no order.
  number -= (settings.env.pass42 != 0) & (number > 42);
  return number < MAX_IDS ? static_cast<int>(number) : -1;
}

// idNoFromId for an ID text of any length but eight, out of line.
int idNoFromOtherId(std::string_view idText, const Settings& settings);

// The ID number of an ID text: 0 for "SYSOP", -1 for "GUEST" and for any text that yields no
// number with a slot in the tables (it is then skipped like a guest's). Member numbers above 42
// move one down when [Env] Pass42 is on. A lookup only: what keeps the highest number seen raises it.
// Inline for the eight bytes of the host's member IDs, which cannot be "SYSOP" or "GUEST": a call
// for each message would cost a good part of the lookup.
inline int idNoFromId(std::string_view idText, const Settings& settings) {
  if (idText.size() != 8) return idNoFromOtherId(idText, settings);
  std::int64_t number;
  if (!member_numbers::memberNumberOfEight(byte_words::load8(idText.data()), number)) return -1;
  return idNoFromMemberNumber(number, settings);
}

// The member number of an ID text as "%*[^0123456789]%d" reads it, before the Pass42 shift: a run of
// at least one non-digit, then the digits that follow it. False when the text yields none (it
// begins with a digit or holds none) or its digit run is too long for a 32-bit number.
bool memberNumberOf(std::string_view idText, std::int64_t& number);

// The printed ID of an ID number (0 to MAX_IDS - 1): "SYSOP" for 0, else the [Env] ID_NAM prefix
// and the member number zero-padded to [Env] ID_000 digits, the digits standing at position
// [Env] ID_ENG + [Env] ID_000 - (number of digits).
std::string formatId(int idNo, const Settings& settings);
