// The system's fixed texts: written as UTF-8 in the source, turned into CP932 bytes at compile time.
//
// The log, the profile and the report are CP932 (Windows-31J), so every fixed text must reach them
// byte for byte in that encoding, while the source stays readable as the Japanese the operator sees.
// "..."_sj gives the CP932 bytes of a literal; "..."_con gives both forms, for console texts, which a
// UTF-8 terminal may prefer to see in UTF-8. A character without a CP932 form stops the build.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/cp932_table.h"

namespace cp932 {

// A string literal as a template argument, so that its conversion happens once, at compile time.
template <std::size_t N>
struct Utf8Literal {
  char bytes[N];
  consteval Utf8Literal(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
  }
};

constexpr std::uint16_t lookup(char32_t unicode) {
  std::size_t low = 0;
  std::size_t high = sizeof(kTable) / sizeof(kTable[0]);
  while (low < high) {
    std::size_t middle = (low + high) / 2;
    if (kTable[middle].unicode < unicode) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low == sizeof(kTable) / sizeof(kTable[0]) || kTable[low].unicode != unicode) {
    throw "character without a CP932 form in a fixed text";
  }
  return kTable[low].cp932;
}

// CP932 never needs more bytes than UTF-8 for the same text, so N bytes always suffice.
template <Utf8Literal Text>
consteval std::array<char, sizeof(Text.bytes)> encode() {
  std::array<char, sizeof(Text.bytes)> out{};
  std::size_t o = 0;
  const auto byte = [](char c) { return static_cast<unsigned char>(c); };
  for (std::size_t i = 0; i + 1 < sizeof(Text.bytes);) {
    unsigned lead = byte(Text.bytes[i]);
    char32_t unicode;
    if (lead < 0x80) {
      out[o++] = Text.bytes[i++];
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      unicode = ((lead & 0x1F) << 6) | (byte(Text.bytes[i + 1]) & 0x3F);
      i += 2;
    } else if ((lead & 0xF0) == 0xE0) {
      unicode = ((lead & 0x0F) << 12) | ((byte(Text.bytes[i + 1]) & 0x3F) << 6) |
                (byte(Text.bytes[i + 2]) & 0x3F);
      i += 3;
    } else {
      throw "character outside the BMP in a fixed text";
    }
    std::uint16_t code = lookup(unicode);
    if (code > 0xFF) out[o++] = static_cast<char>(code >> 8);
    out[o++] = static_cast<char>(code & 0xFF);
  }
  out[o] = '\0';
  return out;
}

template <Utf8Literal Text>
inline constexpr std::array<char, sizeof(Text.bytes)> kEncoded = encode<Text>();

}  // namespace cp932

// A fixed console text in both encodings; the console picks one per stream.
struct FixedText {
  const char* cp932;
  const char* utf8;
};

namespace cp932 {
// A fixed text that keeps its source text in its type, so that a format's conversions can be
// checked against their arguments while the program is compiled (platform/console.h).
template <Utf8Literal Text>
struct FixedFormat : FixedText {};

template <Utf8Literal Text>
inline constexpr FixedFormat<Text> kFixedText{{kEncoded<Text>.data(), Text.bytes}};
}  // namespace cp932

// The CP932 bytes of a fixed text, NUL-terminated, with static storage.
template <cp932::Utf8Literal Text>
constexpr const char* operator""_sj() {
  return cp932::kEncoded<Text>.data();
}

// A fixed console text in CP932 and UTF-8.
template <cp932::Utf8Literal Text>
constexpr const cp932::FixedFormat<Text>& operator""_con() {
  return cp932::kFixedText<Text>;
}
