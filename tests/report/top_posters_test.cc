// The top poster per hour: the whole top group of each hour, and the hours without posts.
#include "report/top_posters.h"

#include <gtest/gtest.h>

#include "report_fixture.h"
#include "support/test_support.h"

namespace {

TEST(TopPosters, TopGroupOfEachHour) {
  // Hour 7: 5 of 12 posts by ABC001, fewer by the others; hour 13: ABC002 and ABC003 tie with 3.
  auto tables = tablesWithIds({{1, 5, 0}, {2, 7, 0}, {3, 6, 0}});
  tables->idHourPosts[1][7] = 5;
  tables->idHourPosts[2][7] = 4;
  tables->idHourPosts[3][7] = 3;
  tables->idHourPosts[2][13] = 3;
  tables->idHourPosts[3][13] = 3;
  tables->hourPosts[7] = 12;
  tables->hourPosts[13] = 6;
  Settings settings;
  settings.env.idNam = "ABC";
  settings.idHour.calc = 1;
  settings.display.silent = 1;
  CapturedConsole console;
  std::vector<std::string> lines = reportLines(
      reportBytes([&](ReportFile& report) { writeTopPosters(report, settings, *tables, console.console()); }));
  ASSERT_EQ(lines.size(), 4u + 24u + 1u);
  EXPECT_EQ(lines[0], "■時間帯別最多書き込み者"_sj);
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Time         ID       Handle         Post   Post/T Post/A");
  EXPECT_EQ(lines[3], "------------ -------- -------------- ------ ------ ------");
  EXPECT_EQ(lines[4], "00:00～00:59 書き込み無し"_sj);
  EXPECT_EQ(lines[11], "07:00～07:59 ABC001   h1                  5  41.67  27.78"_sj);
  EXPECT_EQ(lines[12], "08:00～08:59 書き込み無し"_sj);
  EXPECT_EQ(lines[17], "13:00～13:59 ABC002   h2                  3  50.00  16.67"_sj);
  EXPECT_EQ(lines[18], "             ABC003   h3                  3  50.00  16.67");
  EXPECT_EQ(lines[28], "23:00～23:59 書き込み無し"_sj);
  EXPECT_EQ(console.out(), "時間帯別最多書き込み者出力中...\n終了\n"_sj);
}

}  // namespace
