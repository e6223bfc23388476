// ID text to ID number ("%*[^0123456789]%d" with the Pass42 shift) and back.
#include "tally/member_ids.h"

#include <algorithm>

#include "platform/ascii_text.h"
#include "tally/byte_words.h"

bool memberNumberOf(std::string_view idText, std::int64_t& number) {
  if (idText.size() == 8) return member_numbers::memberNumberOfEight(byte_words::load8(idText.data()), number);
  // Later digit runs are ignored.
  std::size_t at = 0;
  while (at < idText.size() && !ascii::isDigit(idText[at])) ++at;
  // Stopping at 0 means the text is empty or starts with a digit; stopping at the end means it
  // holds no digit.
  if (at == 0 || at == idText.size()) return false;
  number = 0;
  for (; at < idText.size() && ascii::isDigit(idText[at]); ++at) {
    number = number * 10 + (idText[at] - '0');
    // Checked after each digit, so number stays far inside 64 bits however long the run is.
    if (number > INT32_MAX) return false;
  }
  return true;
}

int idNoFromOtherId(std::string_view idText, const Settings& settings) {
  if (idText == "SYSOP") return 0;
  if (idText == "GUEST") return -1;
  std::int64_t number;
  if (!memberNumberOf(idText, number)) return -1;
  return idNoFromMemberNumber(number, settings);
}

std::string formatId(int idNo, const Settings& settings) {
  if (idNo == 0) return "SYSOP";
  int number = idNo;
  // Undoes the shift of idNoFromMemberNumber: 43 was stored as 42, so 42 prints as 43, while 41
  // stays 41.
  if (settings.env.pass42 != 0 && number >= 42) ++number;
  // "%0*d" with [Env] ID_000 as the width: the number zero-padded on the left.
  std::string digits = std::to_string(number);
  // A negative width counts as 0; cast unclamped, it would become a huge size.
  if (digits.size() < static_cast<std::size_t>(std::max<int>(settings.env.id000, 0))) {
    digits.insert(0, static_cast<std::size_t>(settings.env.id000) - digits.size(), '0');
  }
  // Digits beyond the width take room from the prefix: with idEng 3 and id000 5, "00123" starts at
  // position 3, "123456" at 2.
  int position = std::max(settings.env.idEng + settings.env.id000 - static_cast<int>(digits.size()), 0);
  std::size_t prefixLength = std::min<std::size_t>(settings.env.idNam.size(), static_cast<std::size_t>(position));
  return settings.env.idNam.substr(0, prefixLength) + digits;
}
