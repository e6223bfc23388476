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

// Whether a value's digits fit in width bytes (for widths up to 9), so that putCountInField can
// write it.
bool fitsInField(std::int64_t value, std::size_t width) {
  static constexpr std::int64_t BOUNDS[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  return width > 0 && width < std::size(BOUNDS) && value >= 0 && value < BOUNDS[width];
}

// The digits of a value that fits in width bytes, written from the field's end back after blanks:
// a count, a rank or a share's whole part in its column, without a conversion into a buffer and
// two calls to move it. The blanks go in as one word of 8, or 16 for a wider field: the bytes past
// the field are in the room that the caller gives, and are written over by what follows.
char* putCountInField(char* at, std::uint32_t value, std::size_t width) {
  static constexpr char BLANKS[] = "                ";
  std::memcpy(at, BLANKS, 8);
  if (width > 8) std::memcpy(at + 8, BLANKS, 8);
  char* digit = at + width;
  do {
    *--digit = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return at + width;
}

// "%6.2lf" by the exact conversion.
char* putPercentExactly(char* at, double value) {
  char digits[PERCENT_ROOM];
  const std::to_chars_result result =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, PERCENT_DECIMALS);
  return putPadded(at, digits, result.ptr, PERCENT_WIDTH);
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
  if (fitsInField(value, width)) return putCountInField(at, static_cast<std::uint32_t>(value), width);
  char digits[NUMBER_ROOM];
  const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
  return putPadded(at, digits, result.ptr, width);
}

char* putPercent(char* at, double value) {
  // Nearly always the share is rounded from its hundredths as computed: they lie within 1e-8 of
  // the exact value's (for values below 1e6), so unless they lie next to a half, both round to
  // the same whole number. Next to a half, the exact conversion decides.
  // Below 1e6 the hundredths fit a 64-bit integer, and taking their whole part by conversion and
  // subtracting it is exact: the fraction tells the nearest whole number without a call to round.
  const double hundredths = value * 100;
  if (!std::signbit(value) && value < 1e6) {
    const auto truncated = static_cast<std::int64_t>(hundredths);
    const double fraction = hundredths - static_cast<double>(truncated);
    if (std::fabs(fraction - 0.5) <= 1e-6) return putPercentExactly(at, value);
    const std::int64_t whole = truncated + (fraction > 0.5 ? 1 : 0);
    // "ddd.dd" and shorter: the whole part in the first three bytes, then the point and the
    // hundredths.
    if (fitsInField(whole / 100, PERCENT_WIDTH - 3)) {
      putCountInField(at, static_cast<std::uint32_t>(whole / 100), PERCENT_WIDTH - 3);
      at[PERCENT_WIDTH - 3] = '.';
      at[PERCENT_WIDTH - 2] = static_cast<char>('0' + whole % 100 / 10);
      at[PERCENT_WIDTH - 1] = static_cast<char>('0' + whole % 10);
      return at + PERCENT_WIDTH;
    }
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, whole / 100).ptr;
    *end++ = '.';
    *end++ = static_cast<char>('0' + whole % 100 / 10);
    *end++ = static_cast<char>('0' + whole % 10);
    return putPadded(at, digits, end, PERCENT_WIDTH);
  }
  return putPercentExactly(at, value);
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
