// CP932 to UTF-8 through the generated tables of every byte and pair.
#include "platform/cp932_utf8.h"

#include "platform/cp932_decode_table.h"

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// The row of a lead byte in cp932::kPairs, or -1 when the byte leads no pair.
int leadRow(unsigned char byte) {
  if (byte >= 0x81 && byte <= 0x9F) return byte - 0x81;
  if (byte >= 0xE0 && byte <= 0xFC) return byte - 0xE0 + (0x9F - 0x81 + 1);
  return -1;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string cp932ToUtf8(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  for (std::size_t i = 0; i < cp932.size(); ++i) {
    const auto byte = static_cast<unsigned char>(cp932[i]);
    if (byte < 0x80) {
      out += static_cast<char>(byte);
      continue;
    }
    const int row = leadRow(byte);
    if (row < 0) {
      const char16_t single = cp932::kSingleBytes[byte - 0x80];
      appendUtf8(out, single != 0 ? single : REPLACEMENT);
      continue;
    }
    if (i + 1 == cp932.size()) {
      appendUtf8(out, REPLACEMENT);
      break;
    }
    const auto trail = static_cast<unsigned char>(cp932[i + 1]);
    const int column = trail - cp932::kTrailFirst;
    const char16_t pair = column >= 0 && column < cp932::kTrailCount ? cp932::kPairs[row][column] : 0;
    appendUtf8(out, pair != 0 ? pair : REPLACEMENT);
    // An ASCII byte is never part of a broken pair: it stands for itself.
    if (pair != 0 || trail >= 0x80) ++i;
  }
  return out;
}
