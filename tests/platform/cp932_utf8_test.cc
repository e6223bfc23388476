// CP932 to UTF-8: every character of the log's encoding, and U+FFFD for what is none.
#include "platform/cp932_utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp932.h"

namespace {

TEST(Cp932ToUtf8, CharactersOfTheEncoding) {
  struct Case {
    std::string cp932;
    const char* utf8;
  };
  const Case cases[] = {
      {"", ""},
      {"ABC <&> \"'", "ABC <&> \"'"},
      {"雑談とパソコン通信"_sj, "雑談とパソコン通信"},
      {"ﾊﾟｿｺﾝ少年"_sj, "ﾊﾟｿｺﾝ少年"},
      // Backslash and tilde are ASCII in CP932; the yen sign and overline are not.
      {"\\~", "\\~"},
      // The NEC and IBM extensions, and both forms of a character that has two.
      {"\x87\x40\xfa\x40\xed\x40", "①ⅰ纊"},
      {"\x81\x60\x81\x5f", "～＼"},
      // A user-defined character, as Windows maps it.
      {"\xf0\x40", "\xee\x80\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
}

TEST(Cp932ToUtf8, WhatIsNoCharacterBecomesAReplacement) {
  struct Case {
    const char* name;
    std::string cp932;
    const char* utf8;
  };
  const Case cases[] = {
      {"a single byte with no character",
       "a\xa0"
       "b\xfd\xfe\xff",
       "a\uFFFDb\uFFFD\uFFFD\uFFFD"},
      {"a lead byte at the end", "\x93\xfa\x96", "日\uFFFD"},
      {"a lead byte before an ASCII byte that is no trail", "\x93!\x93\x0a", "\uFFFD!\uFFFD\n"},
      {"a lead byte before a byte that is no trail",
       "\x93\xfd"
       "x",
       "\uFFFDx"},
      {"a pair with no character",
       "\x81\xad"
       "x",
       "\uFFFDx"},
      {"a pair with no character whose trail is ASCII",
       "\x85\x40"
       "x\xeb\x40",
       "\uFFFD@x\uFFFD@"},
  };
  for (const Case& c : cases) EXPECT_EQ(cp932ToUtf8(c.cp932), c.utf8) << c.name;
}

}  // namespace
