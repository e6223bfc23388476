// ID text to ID number ("%*[^0123456789]%d" with the Pass42 shift) and back.
#include "tally/member_ids.h"

#include <algorithm>

#include "platform/ascii_text.h"
#include "tally/byte_words.h"

namespace {

using namespace byte_words;

// The member number of an ID text of eight bytes, as the host writes them, held in one 64-bit word
// (text[0] in its lowest byte): the digit run found from the word's bit masks and read with three
// multiplications instead of a loop with a branch per byte. A run of at most seven digits always
// fits 32 bits. Inline wherever it is read, as a call would cost a good part of it.
[[gnu::always_inline]] inline bool memberNumberOfEight(std::uint64_t word, std::int64_t& number) {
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

}  // namespace

bool memberNumberOf(std::string_view idText, std::int64_t& number) {
  if (idText.size() == 8) return memberNumberOfEight(load8(idText.data()), number);
  // Later digit runs are ignored.
  std::size_t at = 0;
  while (at < idText.size() && !ascii::isDigit(idText[at])) ++at;
  if (at == 0 || at == idText.size()) return false;
  number = 0;
  for (; at < idText.size() && ascii::isDigit(idText[at]); ++at) {
    number = number * 10 + (idText[at] - '0');
    if (number > INT32_MAX) return false;
  }
  return true;
}

int idNoFromId(std::string_view idText, const Settings& settings) {
  std::int64_t number;
  // Eight bytes, as the host's member IDs are, cannot be "SYSOP" or "GUEST".
  if (idText.size() == 8) {
    if (!memberNumberOfEight(load8(idText.data()), number)) return -1;
  } else {
    if (idText == "SYSOP") return 0;
    if (idText == "GUEST") return -1;
    if (!memberNumberOf(idText, number)) return -1;
  }
  if (settings.env.pass42 != 0 && number > 42) --number;
  if (number >= MAX_IDS) return -1;
  return static_cast<int>(number);
}

std::string formatId(int idNo, const Settings& settings) {
  if (idNo == 0) return "SYSOP";
  int number = idNo;
  if (settings.env.pass42 != 0 && number >= 42) ++number;
  // "%0*d" with [Env] ID_000 as the width: the number zero-padded on the left.
  std::string digits = std::to_string(number);
  if (digits.size() < static_cast<std::size_t>(std::max<int>(settings.env.id000, 0))) {
    digits.insert(0, static_cast<std::size_t>(settings.env.id000) - digits.size(), '0');
  }
  int position = std::max(settings.env.idEng + settings.env.id000 - static_cast<int>(digits.size()), 0);
  std::size_t prefixLength = std::min<std::size_t>(settings.env.idNam.size(), static_cast<std::size_t>(position));
  return settings.env.idNam.substr(0, prefixLength) + digits;
}
