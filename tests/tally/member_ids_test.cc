// Member IDs: the digit rule, the operator and guest accounts, Pass42, and the printed form.
#include "tally/member_ids.h"

#include <gtest/gtest.h>

namespace {

TEST(MemberIds, IdNumberFromIdText) {
  struct Case {
    const char* text;
    // With 1, a number above 42 in the text stands for the ID one below it, so 43 gives 42 just as
    // 42 does; with 0 the number is taken as it stands.
    std::int16_t pass42;
    int idNo;
  };
  // The upper limit of 1999 holds after the shift: ABC2000 gives 1999 with pass42 at 1, but -1
  // with it at 0.
  const Case cases[] = {
      {"SYSOP", 1, 0},      {"GUEST", 1, -1},     {"sysop", 1, -1},    {"Guest", 1, -1},
      {"ZRV00151", 1, 150}, {"ZRV00151", 0, 151}, {"ABC042", 1, 42},   {"ABC043", 1, 42},
      {"ABC041", 1, 41},    {"ABC1000", 1, 999},  {"AB12CD34", 1, 12}, {"ABC000", 1, 0},
      {"ABC2000", 1, 1999}, {"ABC2000", 0, -1},   {"ABC2001", 1, -1},  {"123ABC", 1, -1},
      {"NODIGITS", 1, -1},  {"", 1, -1},          {"A-12", 0, 12},     {"X99999999999", 1, -1},
      // Eight bytes, the host's own length, read as one word: the run anywhere after the first byte.
      {"12345ABC", 1, -1},  {"ABCDEFG7", 0, 7},   {"A0001999", 0, 1999}, {"A1234567", 0, -1},
      {"A0000042", 1, 42},  {"ZRV:0043", 1, 42},  {"\x82\xA0" "000123", 0, 123}, {"AB1C2D3E", 0, 1},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.env.pass42 = c.pass42;
    EXPECT_EQ(idNoFromId(c.text, settings), c.idNo) << c.text << " pass42=" << c.pass42;
  }
}

TEST(MemberIds, PrintedId) {
  struct Case {
    std::string prefix;
    // eng caps the letters taken from the prefix, and digits is the least width of the number,
    // padded with zeros.
    std::int16_t eng, digits, pass42;
    int idNo;
    std::string printed;
  };
  // A number wider than its digits takes room from the prefix: 999 shifts to 1000, and ABC shrinks
  // to AB to keep six characters.
  const Case cases[] = {
      {"ABC", 3, 3, 1, 5, "ABC005"},    {"ABC", 3, 3, 1, 41, "ABC041"},  {"ABC", 3, 3, 1, 42, "ABC043"},
      {"ABC", 3, 3, 1, 998, "ABC999"},  {"ABC", 3, 3, 1, 999, "AB1000"}, {"ABC", 3, 3, 1, 0, "SYSOP"},
      {"ABCD", 3, 3, 1, 5, "ABC005"},   {"ABC", 3, 3, 0, 42, "ABC042"},  {"", 3, 3, 1, 5, "005"},
      {"ZRV", 3, 5, 1, 150, "ZRV00151"}, {"AB", 3, 3, 1, 7, "AB007"},    {"ABC", 0, 0, 0, 7, "7"},
      {"ABC", 3, -2, 0, 7, "7"},     {"ABC", 1, 3, 0, 1234, "1234"},
      {"ABC", 3, 40, 0, 7, "ABC" + std::string(39, '0') + "7"},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.env.idNam = c.prefix;
    settings.env.idEng = c.eng;
    settings.env.id000 = c.digits;
    settings.env.pass42 = c.pass42;
    EXPECT_EQ(formatId(c.idNo, settings), c.printed) << c.prefix << " " << c.idNo;
  }
}

TEST(MemberIds, WidestDigitCountIsPrintedWhole) {
  Settings settings;
  // The largest value the 16-bit setting holds.
  settings.env.id000 = 32767;
  settings.env.pass42 = 0;
  std::string printed = formatId(1999, settings);
  EXPECT_EQ(printed.size(), 32767u);
  // The default prefix adds nothing here, so 32763 zeros and four digits make up the 32767.
  EXPECT_EQ(printed, std::string(32763, '0') + "1999");
}

}  // namespace
