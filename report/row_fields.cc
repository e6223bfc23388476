// printf's conversions for the members' rows, by std::to_chars, which converts as printf does.
#include "report/row_fields.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr std::size_t PERCENT_WIDTH = 6;
constexpr int PERCENT_DECIMALS = 2;

char* putPadded(char* at, const char* begin, const char* end, std::size_t width) {
  const auto length = static_cast<std::size_t>(end - begin);
  if (length < width) {
    std::memset(at, ' ', width - length);
    at += width - length;
  }
  std::memcpy(at, begin, length);
  return at + length;
}

}  // namespace

char* putLeftAligned(char* at, std::string_view text, std::size_t width) {
  std::memcpy(at, text.data(), text.size());
  at += text.size();
  if (text.size() < width) {
    std::memset(at, ' ', width - text.size());
    at += width - text.size();
  }
  return at;
}

char* putRightAligned(char* at, std::int64_t value, std::size_t width) {
  char digits[NUMBER_ROOM];
  const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
  return putPadded(at, digits, result.ptr, width);
}

char* putPercent(char* at, double value) {
  // Nearly always the share is rounded from its hundredths as computed: they lie within 1e-8 of
  // the exact value's (for values below 1e6), so unless they lie next to a half, both round to
  // the same whole number. Next to a half, the exact conversion decides.
  const double hundredths = value * 100;
  const double nearest = std::nearbyint(hundredths);
  if (!std::signbit(value) && value < 1e6 && std::fabs(std::fabs(hundredths - nearest) - 0.5) > 1e-6) {
    const auto whole = static_cast<std::int64_t>(nearest);
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, whole / 100).ptr;
    *end++ = '.';
    *end++ = static_cast<char>('0' + whole % 100 / 10);
    *end++ = static_cast<char>('0' + whole % 10);
    return putPadded(at, digits, end, PERCENT_WIDTH);
  }
  char digits[PERCENT_ROOM];
  const std::to_chars_result result =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, PERCENT_DECIMALS);
  return putPadded(at, digits, result.ptr, PERCENT_WIDTH);
}

char* putIdRow(char* at, std::string_view id, std::string_view handle, std::uint32_t posts, std::uint32_t newThreads,
               std::uint32_t replies, double postShare, double newShare, double resShare) {
  at = putLeftAligned(at, id, 8);
  *at++ = ' ';
  at = putLeftAligned(at, handle, 14);
  for (std::uint32_t count : {posts, newThreads, replies}) {
    *at++ = ' ';
    at = putRightAligned(at, count, 5);
  }
  for (double share : {postShare, newShare, resShare}) {
    *at++ = ' ';
    at = putPercent(at, share);
  }
  return at;
}
