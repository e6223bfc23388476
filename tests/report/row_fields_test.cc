// The row fields give exactly the bytes of the printf conversions they stand for.
#include "report/row_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/cp932.h"
#include "report/percent_of.h"

namespace {

// The buffer must hold 1e300 written out in full, which takes 301 digits, the point and two
// decimals.
std::string printed(const char* format, double value) {
  char text[400];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The string is built from what putPercent returns, so the test does not depend on a terminating
// zero.
std::string percent(double value) {
  char out[PERCENT_ROOM];
  return std::string(out, putPercent(out, value));
}

// Compares each share that a total of 1 to 600 can give, 180,900 pairs in all. The total starts at
// 1 because a share of nothing is not the subject here. ASSERT stops at the first difference
// instead of reporting thousands.
TEST(RowFields, PercentAsPrintfRoundsEveryShareOfACount) {
  for (int total = 1; total <= 600; ++total) {
    for (int count = 0; count <= total; ++count) {
      const double share = percentOf(count, total);
      ASSERT_EQ(percent(share), printed("%6.2lf", share)) << count << " of " << total;
    }
  }
}

TEST(RowFields, PercentNextToHalvesAndOutsideTheShares) {
  // Decimal halves are rarely exact in binary: 2.675 is stored slightly below and prints as 2.67,
  // while 0.125 is a true tie. The values around 999.995 lie where the text outgrows the width of
  // 6, and -0.0 must keep its sign.
  std::vector<double> values = {0.0,    -0.0,   0.005,  0.015,  0.125,  0.375,  1.005, 2.675,  99.995,
                                100.0,  1e-300, 999.994, 999.995, 999.996, 1000.0, 1234.5,
                                999999.995, 1e6,   12345678.905, 1e300,
                                -1.5,   std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::denorm_min()};
  for (int hundredths = 0; hundredths <= 10000; ++hundredths) {
    // Runs over the midpoints between neighbouring hundredths, from 0.005 to 100.005. The nearest
    // doubles below and above each are tested too, where rounding has to change direction; 200.0
    // merely points upwards, as it exceeds every midpoint.
    const double half = (hundredths + 0.5) / 100;
    values.push_back(half);
    values.push_back(std::nextafter(half, 0.0));
    values.push_back(std::nextafter(half, 200.0));
  }
  for (double value : values) EXPECT_EQ(percent(value), printed("%6.2lf", value)) << value;
}

TEST(RowFields, IntegersAndTextsPaddedAsPrintfPadsThem) {
  // Every width, with values on both sides of the most digits that it holds.
  for (int width = 0; width <= 11; ++width) {
    for (std::int64_t value : {0LL, 7LL, 9LL, 10LL, 99LL, 100LL, 9999LL, 99999LL, 100000LL, 999999999LL, 1000000000LL,
                               4294967295LL, 4294967296LL, -1LL, -12345LL}) {
      char out[NUMBER_ROOM + 12];
      char text[40];
      // The cast is needed because %lld expects long long, and std::int64_t may be a different
      // type.
      std::snprintf(text, sizeof text, "%*lld", width, static_cast<long long>(value));
      EXPECT_EQ(std::string(out, putRightAligned(out, value, static_cast<std::size_t>(width))), text)
          << value << " in " << width;
    }
  }
  // Padding counts bytes, not characters: "たろう" is 6 bytes and gets two blanks. A text longer than
  // 8 bytes is written whole.
  for (const char* text : {"", "ABC", "ABC00001", "ABCDEFGHIJ", "たろう"_sj}) {
    char out[32];
    char expected[32];
    std::snprintf(expected, sizeof expected, "%-8s", text);
    EXPECT_EQ(std::string(out, putLeftAligned(out, text, 8)), expected) << text;
  }
}

// Overlong IDs, handles and counts are not cut but push the later columns to the right, exactly as
// printf does.
TEST(RowFields, IdRowAsTheTablesPrintfWritesIt) {
  const struct Case {
    const char* id;
    const char* handle;
    std::uint32_t posts, newThreads, replies;
    double postShare, newShare, resShare;
  } cases[] = {
      {"ABC001", "たろう"_sj, 12, 5, 7, 12.5, 100.0 / 3, 0.005},
      {"ABCDEFGHIJ", "a handle of more than 14", 123456, 0, 123456, 100.0, 0.0, 99.995},
      {"", "", 0, 0, 0, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    // The row buffer grows with the ID and the handle because putIdRow writes both in full;
    // ID_ROW_ROOM covers the rest of the row.
    std::vector<char> out(std::strlen(c.id) + std::strlen(c.handle) + ID_ROW_ROOM);
    char expected[2 * PERCENT_ROOM];
    std::snprintf(expected, sizeof expected, "%-8s %-14s %5u %5u %5u %6.2lf %6.2lf %6.2lf", c.id, c.handle, c.posts,
                  c.newThreads, c.replies, c.postShare, c.newShare, c.resShare);
    // putIdRow returns the end of what it wrote, and the comparison takes the row up to there.
    char* end = putIdRow(out.data(), c.id, c.handle, c.posts, c.newThreads, c.replies, c.postShare, c.newShare,
                         c.resShare);
    EXPECT_EQ(std::string(out.data(), end), expected) << c.id;
  }
}

}  // namespace
