// printf's conversions for the per-board rows, by std::to_chars, which converts as printf does.
#include "boardreport/row_fields.h"

#include <charconv>
#include <cmath>

namespace {

constexpr std::size_t PERCENT_WIDTH = 6;
constexpr int PERCENT_DECIMALS = 2;

void appendPadded(std::string& out, const char* begin, const char* end, std::size_t width) {
  const auto length = static_cast<std::size_t>(end - begin);
  if (length < width) out.append(width - length, ' ');
  out.append(begin, length);
}

}  // namespace

void appendLeftAligned(std::string& out, std::string_view text, std::size_t width) {
  out.append(text);
  if (text.size() < width) out.append(width - text.size(), ' ');
}

void appendRightAligned(std::string& out, std::int64_t value, std::size_t width) {
  char digits[24];
  const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
  appendPadded(out, digits, result.ptr, width);
}

void appendPercent(std::string& out, double value) {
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
    appendPadded(out, digits, end, PERCENT_WIDTH);
    return;
  }
  // Enough for any double in fixed notation with two decimals.
  char digits[320];
  const std::to_chars_result result =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, PERCENT_DECIMALS);
  appendPadded(out, digits, result.ptr, PERCENT_WIDTH);
}
