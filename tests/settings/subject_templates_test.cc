// Subject templates: escapes, case, the room of a subject text, and the lookup of a template.
#include "settings/subject_templates.h"

#include <gtest/gtest.h>

#include "platform/cp932.h"
#include "support/test_support.h"

namespace {

// Month and day of one digit show the zero padding, as in 04/01.
const DateTime april1{1996, 4, 1, 0, 0, 0};
const DateTime april30{1996, 4, 30, 23, 59, 59};

TEST(SubjectTemplates, Escapes) {
  struct Case {
    std::string subjectTemplate;
    std::string text;
  };
  // $S and $E wait for one more letter. If it is none of theirs, only the two bytes before it are
  // dropped, so $SX leaves X, whereas $X disappears whole. A '$' after $S starts a new escape, but
  // in $$B the second '$' is used up and B stays as text. $B becomes %d, a place for the board
  // number, and a plain % is not doubled.
  const Case cases[] = {
      {"集計結果 $SY/$SM/$SD～$EY/$EM/$ED"_sj, "集計結果 1996/04/01～1996/04/30"_sj},
      {"$sy $Sy $SY $sY", "1996 1996 1996 1996"},
      {"$sd.$em.$ey", "01.04.1996"},
      {"[$b] [$B]", "[%d] [%d]"},
      {"a$Nb$nc", "a\nb\nc"},
      {"a$Xb", "ab"},
      {"a$SXb", "aXb"},
      {"a$EQb", "aQb"},
      {"$S$B", "%d"},
      {"$E$SY", "1996"},
      {"a$$Bb", "aBb"},
      {"a$", "a"},
      {"a$S", "a"},
      {"a$E", "a"},
      {"", ""},
      // A '$' takes the first byte of a double-byte character with it.
      {"$集"_sj, "W"},
      {"ボード$Bの集計"_sj, "ボード%dの集計"_sj},
      {"50%", "50%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(expandTemplateText(c.subjectTemplate, april1, april30), c.text) << c.subjectTemplate;
  }
}

// Two digits are a minimum and not a width to cut to: year 5 becomes 05, and 12345 stays whole.
TEST(SubjectTemplates, DatesPrintWithAtLeastTwoDigits) {
  const DateTime start{5, 12, 9, 0, 0, 0};
  const DateTime end{12345, 1, 31, 23, 59, 59};
  EXPECT_EQ(expandTemplateText("$SY-$SM-$SD $EY-$EM-$ED", start, end), "05-12-09 12345-01-31");
}

TEST(SubjectTemplates, TextStopsAfterItsRoom) {
  const std::string ordinary77(77, 'x');
  // Nothing more is taken once the text has 79 bytes, but an escape begun before that may fill it
  // to 80. After 77 bytes, "1996" therefore gives "199".
  EXPECT_EQ(expandTemplateText(ordinary77 + "$SY", april1, april30), ordinary77 + "199");
  std::string years;
  // After 19 years the text has 76 bytes, so the twentieth still fits and ends it at 80.
  for (int i = 0; i < 26; ++i) years += "$SY";
  std::string twentyYears;
  for (int i = 0; i < 20; ++i) twentyYears += "1996";
  EXPECT_EQ(expandTemplateText(years, april1, april30), twentyYears);
  EXPECT_EQ(expandTemplateText(std::string(200, 'y'), april1, april30), std::string(79, 'y'));
  EXPECT_EQ(expandTemplateText(std::string(78, 'y') + "$B$B", april1, april30), std::string(78, 'y') + "%d");
  // Escapes that give nothing do not count against the room.
  std::string silent;
  for (int i = 0; i < 100; ++i) silent += "$X";
  EXPECT_EQ(expandTemplateText(silent + "end", april1, april30), "end");
}

TEST(SubjectTemplates, LooksTheTemplateUpInTheProfile) {
  TempDir dir;
  // Together with "$SY" the value is 80 bytes long, so a cut at 79 would lose the Y and with it
  // the year.
  const std::string long77(77, 'z');
  writeFile(dir / "tlz.DEF", std::string("[Subject]\r\nAll=\"【集計】 $SY/$SM/$SD\"\r\n"_sj) + "Empty=\r\nQuoted=\"\"\r\nLong=" +
                                 long77 + "$SY\r\n");
  ProfileFile profile;
  ASSERT_TRUE(profileOpen(profile, dir / "tlz.DEF"));
  Settings settings;
  // Set before the lookup, because the template takes its dates from the settings.
  settings.periodStart = april1;
  EXPECT_EQ(expandTemplate(profile, settings, "Subject", "All"), "【集計】 1996/04/01"_sj);
  EXPECT_EQ(expandTemplate(profile, settings, "Subject", "Empty"), "");
  EXPECT_EQ(expandTemplate(profile, settings, "Subject", "Quoted"), "");
  EXPECT_EQ(expandTemplate(profile, settings, "Subject", "Missing"), "");
  EXPECT_EQ(expandTemplate(profile, settings, "Other", "All"), "");
  // The template is read whole, past the 79 bytes of other values.
  EXPECT_EQ(expandTemplate(profile, settings, "Subject", "Long"), long77 + "199");
  profileClose(profile);
}

}  // namespace
