// The per-board subject: the board number in the first three "%d", every other '%' left alone.
#include "boardreport/board_subject.h"

#include <gtest/gtest.h>

#include "platform/cp932.h"

namespace {

TEST(BoardArticleSubject, FillsTheFirstThreeSlotsOnly) {
  const struct {
    const char* pattern;
    int board;
    const char* subject;
  } cases[] = {
      {"ボード%d番のＩＤ別集計"_sj, 7, "ボード7番のＩＤ別集計"_sj},
      {"%d-%d-%d", 7, "7-7-7"},
      {"%d%d%d%d", 7, "777%d"},
      {"[%d]", 12, "[12]"},
      {"[%d]", 99, "[99]"},
      {"100%%", 3, "100%"},
      {"%%d", 3, "%d"},
      {"%%%d", 3, "%3"},
      {"%d%%d%d", 3, "3%d3"},
      {"%s %x %n %5d %", 3, "%s %x %n %5d %"},
      {"%", 3, "%"},
      {"no slot", 3, "no slot"},
      {"", 3, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(boardArticleSubject(c.pattern, c.board), c.subject) << c.pattern;
  }
}

}  // namespace
