// Eight bytes of text in one 64-bit word, and tests of all eight at once, for the short fields of
// a record's lines.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace byte_words {

// Eight bytes tested at once in a 64-bit word ("SWAR"): each test sets the high bit of every byte
// that passes it, and the first such byte is found from the word's lowest set bit. The fields of a
// record are short runs of bytes, where this costs a few operations instead of a loop with a
// branch per byte.
inline constexpr std::uint64_t ONES = 0x0101010101010101ull;
inline constexpr std::uint64_t LOW7 = ONES * 0x7F;
inline constexpr std::uint64_t HIGH = ONES * 0x80;

// The eight bytes at p, p[0] in the lowest byte on any machine: one load where bytes are stored
// that way (as on x86), else put together byte by byte.
inline std::uint64_t load8(const char* p) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, p, sizeof word);
  } else {
    for (int i = 7; i >= 0; --i) word = word << 8 | static_cast<unsigned char>(p[i]);
  }
  return word;
}

// Bytes that are not zero. No carry crosses a byte: 0x7F + 0x7F fits in one.
inline std::uint64_t nonZeroBytes(std::uint64_t word) { return (((word & LOW7) + LOW7) | word) & HIGH; }

// Bytes that are not ASCII digits: a high nibble other than 3, or a low one above 9.
inline std::uint64_t nonDigitBytes(std::uint64_t word) {
  const std::uint64_t highNibble = (word & (ONES * 0xF0)) ^ (ONES * 0x30);
  const std::uint64_t lowAbove9 = ((word & (ONES * 0x0F)) + ONES * 6) & (ONES * 0xF0);
  return nonZeroBytes(highNibble | lowAbove9);
}

// Index of the first byte that a byte mask marks; 8 when none.
inline std::size_t firstMarked(std::uint64_t marks) { return static_cast<std::size_t>(std::countr_zero(marks)) / 8; }

}  // namespace byte_words
