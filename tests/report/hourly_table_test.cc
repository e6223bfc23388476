// The hourly table's time bands: which hours each band sums, and their shares of all posts.
#include "report/hourly_table.h"

#include <gtest/gtest.h>

#include "report_fixture.h"
#include "support/test_support.h"

namespace {

// The hour is the index into the hour tables, from 0 to 23. Hours that a case leaves out keep a
// count of zero.
struct HourCount {
  int hour;
  std::uint32_t posts;
  std::uint32_t res;
};

TEST(HourlyTable, TimeBands) {
  struct Case {
    const char* name;
    std::vector<HourCount> hours;
    std::string bands;
  };
  // Every share here is of all posts, in the new and reply columns too. With 5 posts, 1 of them a
  // reply, the daytime band shows 80.00 and 20.00. The late-night band runs over midnight, so
  // hours 23, 0 and 7 of the last case add up to 3 of 7 posts, 42.86.
  const Case cases[] = {
      {"a message at 23:30 is late-night",
       {{23, 1, 0}},
       "  昼間 ･････       0       0       0    0.00    0.00    0.00 ( 8:00～18:59)\n"
       "  夜間 ･････       0       0       0    0.00    0.00    0.00 (19:00～22:59)\n"
       "  深夜 ･････       1       1       0  100.00  100.00    0.00 (23:00～ 7:59)\n"_sj},
      {"every message between 8:00 and 18:59",
       {{8, 2, 1}, {18, 3, 0}},
       "  昼間 ･････       5       4       1  100.00   80.00   20.00 ( 8:00～18:59)\n"
       "  夜間 ･････       0       0       0    0.00    0.00    0.00 (19:00～22:59)\n"
       "  深夜 ･････       0       0       0    0.00    0.00    0.00 (23:00～ 7:59)\n"_sj},
      {"the hours at the edges of the bands",
       {{0, 1, 1}, {7, 1, 0}, {8, 1, 0}, {18, 1, 1}, {19, 1, 0}, {22, 1, 1}, {23, 1, 0}},
       "  昼間 ･････       2       1       1   28.57   14.29   14.29 ( 8:00～18:59)\n"
       "  夜間 ･････       2       1       1   28.57   14.29   14.29 (19:00～22:59)\n"
       "  深夜 ･････       3       2       1   42.86   28.57   14.29 (23:00～ 7:59)\n"_sj},
  };
  for (const Case& c : cases) {
    TallyTables tables;
    for (const HourCount& hour : c.hours) {
      tables.hourPosts[hour.hour] = hour.posts;
      tables.hourRes[hour.hour] = hour.res;
      // The total is the divisor of all nine shares, so it must match the sum of the hours.
      tables.totalPosts += hour.posts;
      tables.totalRes += hour.res;
    }
    Settings settings;
    settings.outputSplit.split = 1;  // a text report in split mode: no seams around the table
    CapturedConsole console;
    std::vector<std::string> lines = reportLines(
        reportBytes([&](ReportFile& report) { writeHourlyTable(report, settings, tables, console.console()); }));
    // The bands are picked by position, as the last three of 32 lines. A different line count
    // would compare the wrong lines, so the case stops here.
    ASSERT_EQ(lines.size(), 32u) << c.name;
    EXPECT_EQ(linesText(lines, 29), c.bands) << c.name;
    // Only the closing word is expected, since the board table has already printed the start of
    // this line.
    EXPECT_EQ(console.out(), "終了.\n"_sj);
  }
}

TEST(HourlyTable, BandRowPrintsFullCounts) {
  std::string bytes = reportBytes([](ReportFile& report) {
    // The counts are posts, replies, then the total, and 5000000000 does not fit in 32 bits. New
    // threads come out as 4000000000. The last hour is included in the band, so 18 prints as
    // 18:59.
    writeBandRow(report, "昼間"_sj, 8, 18, 5000000000u, 1000000000u, 5000000000u);
  });
  EXPECT_EQ(bytes, crlf("  昼間 ･････ 5000000000 4000000000 1000000000  100.00   80.00   20.00 ( 8:00～18:59)\n"_sj));
}

}  // namespace
