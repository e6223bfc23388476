// Reading a period date with the input pattern of the period keys.
#include "settings/period_date.h"

#include <algorithm>
#include <climits>

#include "platform/ascii_text.h"

namespace {

// One "%d" conversion at text: white space skipped, an optional sign, at least one digit. The
// number is clamped to the range of int, so that every date field prints with "%d".
bool scanNumber(const char*& text, long long& number) {
  const ascii::Decimal decimal = ascii::readDecimal(text, INT_MAX);
  if (!decimal.hasDigits) return false;
  number = std::min<long long>(decimal.value, INT_MAX);
  text = decimal.end;
  return true;
}

}  // namespace

int scanPeriodDate(const char* text, long long (&numbers)[3]) {
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (*text == '\0') return i;
      ++text;
    }
    if (!scanNumber(text, numbers[i])) return i;
  }
  return 3;
}
