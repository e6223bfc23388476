// The report header: the period line and the target-board list with its fixed columns.
#include "report/report_header.h"

#include <gtest/gtest.h>

#include "report_fixture.h"

namespace {

// The label takes 14 bytes in the report's double-byte encoding: 11 as wide as INDENT and 3 for
// the column where a board 0 would stand. So the first line holds 19 boards and the others 20.
const std::string LABEL = "対象ボード:   "_sj;
const std::string INDENT = "           ";
// Twenty columns of three blanks each: a board that is not selected keeps its place.
const std::string BLANK_LIST_LINE = INDENT + std::string(60, ' ') + "\n";

std::vector<std::string> headerLines(const Settings& settings) {
  return reportLines(reportBytes([&](ReportFile& report) { writeReportHeader(report, settings); }));
}

// The list has five lines of 71 bytes, whichever boards are selected. Boards 19, 20, 39, 40, 80
// and 99 stand at the ends and starts of lines, where a wrong break would move them.
TEST(ReportHeader, TargetBoardList) {
  struct Case {
    const char* name;
    std::vector<int> boards;  // the selected board numbers; empty for all
    std::string list;
  };
  const Case cases[] = {
      {"only board 1", {1}, LABEL + "  1" + std::string(54, ' ') + "\n" + BLANK_LIST_LINE + BLANK_LIST_LINE +
                                BLANK_LIST_LINE + BLANK_LIST_LINE},
      {"boards at the line breaks",
       {19, 20, 39, 40, 80, 99},
       LABEL + std::string(54, ' ') + " 19\n" +                  //
           INDENT + " 20" + std::string(54, ' ') + " 39\n" +     //
           INDENT + " 40" + std::string(57, ' ') + "\n" +        //
           BLANK_LIST_LINE +                                     //
           INDENT + " 80" + std::string(54, ' ') + " 99\n"},
      {"every board",
       {},
       LABEL + "  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19\n"
               "            20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39\n"
               "            40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59\n"
               "            60 61 62 63 64 65 66 67 68 69 70 71 72 73 74 75 76 77 78 79\n"
               "            80 81 82 83 84 85 86 87 88 89 90 91 92 93 94 95 96 97 98 99\n"},
  };
  for (const Case& c : cases) {
    Settings settings;
    // With an empty list the settings stay at their defaults, which select every board.
    if (!c.boards.empty()) {
      // The defaults are cleared first, or the boards not named would remain selected. Board n has
      // index n - 1.
      settings.boardEnabled.fill(0);
      for (int board : c.boards) settings.boardEnabled[board - 1] = 1;
    }
    // Split mode in a text report: no seam follows the list.
    settings.outputSplit.split = 1;
    std::vector<std::string> lines = headerLines(settings);
    // Five lines of banner, title and period come before the five of the list. This is an ASSERT
    // because the list is taken from index 5 on.
    ASSERT_EQ(lines.size(), 10u) << c.name;
    EXPECT_EQ(linesText(lines, 5), c.list) << c.name;
    // size() counts bytes, so the double-byte label counts two for each of its characters.
    for (std::size_t i = 5; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 71u) << c.name << " line " << i;
  }
}

// The dates show the padding: month and day take two places filled with a blank, so January 5 is "
// 1月 5日". The times of day are not printed.
TEST(ReportHeader, BannerTitleAndPeriod) {
  Settings settings;
  settings.periodStart = {1999, 12, 31, 0, 0, 0};
  settings.periodEnd = {2000, 1, 5, 23, 59, 59};
  EXPECT_EQ(linesText(headerLines(settings), 0, 5),
            "ZERVA Ranker version 0.05a\n"
            "\n"
            "【集計範囲と条件】\n"
            "\n"
            "集計期間  1999年12月31日～2000年 1月 5日\n"_sj);
}

}  // namespace
