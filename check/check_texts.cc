// Numbers, dates and outside bytes in the texts of a diagnosis.
#include "check/check_texts.h"

#include <cstdio>

std::string shown(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    // The cast matters where char is signed: a byte of 0x80 or above would be negative, pass the
    // test for control characters and be escaped, although such bytes are to stay as they stand.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      text += "\\n";
    } else if (c == '\t') {
      text += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      // Holds a backslash, an x, two hex digits and the closing NUL: byte 0x1B becomes \x1B.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    } else {
      text += c;
    }
  }
  return text;
}

std::string withCommas(std::uint64_t number) {
  std::string digits = std::to_string(number);
  // Goes from right to left, so an insertion does not move the places still to come: 1234567 gets
  // a comma at 4, then at 1.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}

std::string counted(std::uint64_t number, std::string_view noun) {
  return withCommas(number) + " " + std::string(noun) + (number == 1 ? "" : "s");
}

std::string shownDate(const DateTime& date) {
  char text[64];
  std::snprintf(text, sizeof text, "%04lld/%02lld/%02lld", static_cast<long long>(date.year),
                static_cast<long long>(date.month), static_cast<long long>(date.day));
  return text;
}

std::string shownDateTime(const DateTime& time) {
  char text[48];
  std::snprintf(text, sizeof text, " %02lld:%02lld:%02lld", static_cast<long long>(time.hour),
                static_cast<long long>(time.minute), static_cast<long long>(time.second));
  return shownDate(time) + text;
}
