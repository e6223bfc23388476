// Escaping for HTML and the numbers of the page.
#include "htmlreport/html_text.h"

#include <charconv>
#include <cstdio>

#include "platform/cp932_utf8.h"

namespace {

// Makes log texts and numbers ready for the page. logText converts from CP932 before escaping,
// because escapeHtml looks for UTF-8 byte patterns. Bytes that escapeHtml doesn't replace are
// copied as they are, so multi-byte characters pass through whole.
constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

}  // namespace

std::string escapeHtml(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + utf8.size() / 8);
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    switch (byte) {
      case '&':
        out += "&amp;";
        continue;
      case '<':
        out += "&lt;";
        continue;
      case '>':
        out += "&gt;";
        continue;
      case '"':
        out += "&quot;";
        continue;
      case '\'':
        out += "&#39;";
        continue;
      default:
        break;
    }
    // C0 controls and DEL, and the C1 controls U+0080 to U+009F (0xC2 0x80 to 0xC2 0x9F).
    const bool c0 = (byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7F;
    // In valid UTF-8, 0xC2 is only ever a lead byte, so this can't match inside another character.
    // Its second byte is skipped below, giving one U+FFFD per character.
    const bool c1 = byte == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0;
    if (c0 || c1) {
      out += REPLACEMENT;
      if (c1) ++i;
      continue;
    }
    out += static_cast<char>(byte);
  }
  return out;
}

std::string logText(std::string_view cp932) { return escapeHtml(cp932ToUtf8(cp932)); }

std::string twoDigits(std::int64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(value));
  return text;
}

std::string decimals(double value, int places) {
  // Room for the 309 integer digits of the largest double and a moderate number of decimals.
  char text[400];
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, places);
  return std::string(text, result.ptr);
}
