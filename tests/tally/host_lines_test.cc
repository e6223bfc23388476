// The record lines in the host's own form: which lines the inline readers take, and what they give.
// Whatever they leave is read by the patterns (record_lines_test.cc compares those with sscanf).
#include "tally/host_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp932.h"

namespace {

TEST(HostLines, HeaderLine) {
  struct Case {
    std::string text;
    bool read;
    std::string id, handle;
  };
  const Case cases[] = {
      {"Message  #12 is from: ZRV00151 たろう"_sj, true, "ZRV00151", "たろう"_sj},
      {"Message  #12345678 is from: ZRV00151 x", true, "ZRV00151", "x"},
      {"Message  #1 is from: ZRV00151", true, "ZRV00151", ""},
            {"Message  #1 is from: GUEST x  "_sj, true, "GUEST", "x  "},
      {"Message  #1 is from: A handle", true, "A", "handle"},
      // The handle runs to the end of the line, a long one cut to its capacity.
      {"Message  #1 is from: ZRV00151 あいうえおかきくけ"_sj, true, "ZRV00151", "あいうえおかき"_sj},
      // Left to the patterns: nine digits, an ID past one word, a blank other than one, a control
      // after the ID, a line too short for a word after the ID, a sign.
      {"Message  #123456789 is from: ZRV00151 x", false, "", ""},
      {"Message  #1 is from: ZRV001512 x", false, "", ""},
      {"Message  #1 is from:  ZRV00151 x", false, "", ""},
      {"Message  #1 is from: ZRV00151  x", false, "", ""},
      {"Message  #1 is from: SYSOP    x", false, "", ""},
      {"Message  #1 is from: ZRV00151\tx", false, "", ""},
      {"Message  #1 is from: ZRV\x01" "0151 x", false, "", ""},
      {"Message  #1 is from: ZRV00151 ", false, "", ""},
      {"Message  #1 is from: GUEST", false, "", ""},
      {"Message  #+1 is from: ZRV00151 x", false, "", ""},
      {"Message  #1  is from: ZRV00151 x", false, "", ""},
  };
  for (const Case& c : cases) {
    HeaderFields fields;
    ASSERT_EQ(readHostHeaderLine(c.text, fields), c.read) << c.text;
    if (!c.read) continue;
    EXPECT_EQ(fields.idText.view(), c.id) << c.text;
    EXPECT_EQ(fields.handle, c.handle) << c.text;
  }
}

TEST(HostLines, TimeLine) {
  struct Case {
    std::string text;
    bool read;
    DateTime time;
    std::int32_t board;
    std::string name;
  };
  const std::string longName = "ボードの名前がとても長い場合の例です"_sj;  // 36 bytes
  const Case cases[] = {
      {"Time: 96/05/12 23:45:10 Section 3: 雑談"_sj, true, {1996, 5, 12, 23, 45, 10}, 3, "雑談"_sj},
      {"Time: 69/01/01 00:00:00 Section 99: a", true, {2069, 1, 1, 0, 0, 0}, 99, "a"},
      {"Time: 70/13/40 25:61:99 Section 0: a b ", true, {1970, 13, 40, 25, 61, 99}, 0, "a b "},
      {"Time: 96/05/12 23:45:10 Section 3: " + longName, true, {1996, 5, 12, 23, 45, 10}, 3, longName.substr(0, 32)},
      // Left to the patterns: a digit short, a board of three digits, no name, a blank before it.
      {"Time: 96/5/12 23:45:10 Section 3: a", false, {}, 0, ""},
      {"Time: 96/05/12 23:45:1 Section 3: a", false, {}, 0, ""},
      {"Time: 96/05/12 23:45:10 Section 100: a", false, {}, 0, ""},
      {"Time: 96/05/12 23:45:10 Section 3:", false, {}, 0, ""},
      {"Time: 96/05/12 23:45:10 Section 3: ", false, {}, 0, ""},
      {"Time: 96/05/12 23:45:10 Section 3:  a", false, {}, 0, ""},
      {"Time: 96/05/12 23:45:10 Section 3 : a", false, {}, 0, ""},
      {"Time: 96-05-12 23:45:10 Section 3: a", false, {}, 0, ""},
  };
  for (const Case& c : cases) {
    TimeFields fields;
    ASSERT_EQ(readHostTimeLine(c.text, fields), c.read) << c.text;
    if (!c.read) continue;
    EXPECT_EQ(fields.time, c.time) << c.text;
    EXPECT_EQ(fields.board, c.board) << c.text;
    EXPECT_EQ(fields.boardName, c.name) << c.text;
  }
}

TEST(HostLines, SubjectLine) {
  struct Case {
    std::string text;
    bool read;
    std::string subject;
  };
  const Case cases[] = {
      {"Subj: Re: はじめまして"_sj, true, "Re: はじめまして"_sj},
      {"Subj: x", true, "x"},
      {"Subj: " + std::string(100, 's'), true, std::string(79, 's')},
      // Left to the patterns.
      {"Subj:", false, ""},
      {"Subj: ", false, ""},
      {"Subj:  Re: x", false, ""},
      {"Subj:Re: x", false, ""},
      {"Subject: x", false, ""},
  };
  for (const Case& c : cases) {
    std::string_view subject;
    ASSERT_EQ(readHostSubjectLine(c.text, subject), c.read) << c.text;
    if (!c.read) continue;
    EXPECT_EQ(subject, c.subject) << c.text;
  }
}

}  // namespace
