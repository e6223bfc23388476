// Reading a period date with the input pattern of the period keys.
#include "settings/period_date.h"

#include <climits>

namespace {

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// One "%d" conversion at text: white space skipped, an optional sign, at least one digit. The
// number is clamped to the range of int, so that every date field prints with "%d".
bool scanNumber(const char*& text, long long& number) {
  const char* at = text;
  while (isSpace(*at)) ++at;
  bool negative = *at == '-';
  if (*at == '-' || *at == '+') ++at;
  if (*at < '0' || *at > '9') return false;
  long long magnitude = 0;
  for (; *at >= '0' && *at <= '9'; ++at) {
    magnitude = magnitude * 10 + (*at - '0');
    if (magnitude > INT_MAX) magnitude = static_cast<long long>(INT_MAX) + 1;
  }
  number = negative ? -magnitude : magnitude;
  if (number > INT_MAX) number = INT_MAX;
  text = at;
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
