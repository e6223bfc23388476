// ASCII character classes and the decimal reading of the profile's numbers, for the texts of the
// log and the profile whatever the C library's locale.
#pragma once

namespace ascii {

// ' ', '\t', '\n', '\v', '\f' and '\r', as isspace reads them in the C locale.
inline bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A lower-case letter as upper case; every other byte as it is.
inline char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// What readDecimal read: the number, whether it had a digit, and where it ended.
struct Decimal {
  long long value = 0;
  bool hasDigits = false;
  const char* end = nullptr;
};

// White space, an optional sign and the digits after it, as "%d" reads them; past limit the
// magnitude is held at limit + 1, so that a caller clamps it whatever digits follow. Without a
// digit, end is just past the sign.
inline Decimal readDecimal(const char* text, long long limit) {
  while (isSpace(*text)) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  Decimal decimal;
  decimal.hasDigits = isDigit(*text);
  long long magnitude = 0;
  for (; isDigit(*text); ++text) {
    magnitude = magnitude * 10 + (*text - '0');
    if (magnitude > limit) magnitude = limit + 1;
  }
  decimal.value = negative ? -magnitude : magnitude;
  decimal.end = text;
  return decimal;
}

}  // namespace ascii
