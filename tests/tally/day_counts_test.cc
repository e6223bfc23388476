// Posts per day: the calendar's day numbers, the table of a period, and a scan that counts days.
#include "tally/day_counts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/cp932.h"
#include "support/test_support.h"
#include "tally/log_scanner.h"

namespace {

// Checks the day table from the bottom up: the conversion between dates and day numbers, the table
// built for a period, counting and merging, and last a scan of a small log that fills one. Day 0
// is 1970/1/1, and a table's index is the day number less its first day. Dates off the calendar
// are treated in two ways: as the bounds of a period they roll on to a real day, but as the date
// of a message they have no place and are counted apart.
TEST(DayCounts, DayNumbersOfTheCalendar) {
  struct Case {
    std::int64_t year, month, day, number;
  };
  // 1972/3/1 is two years of 365 days, then 31 for January and 29 for a leap February: 790.
  // 2069/12/31 is 100 years of 365 days plus 25 leap days, less one because counting starts at 0:
  // 36524.
  const Case cases[] = {
      {1970, 1, 1, 0},    {1970, 1, 2, 1},      {1969, 12, 31, -1},  {1972, 3, 1, 790},
      {1996, 4, 1, 9587}, {2000, 2, 29, 11016}, {2000, 3, 1, 11017}, {2069, 12, 31, 36524},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dayNumber(c.year, c.month, c.day), c.number) << c.year << "/" << c.month << "/" << c.day;
    EXPECT_EQ(dateOfDay(c.number), (DateTime{c.year, c.month, c.day, 0, 0, 0})) << c.number;
  }
  // Every day of the log's years and back, each found at its place in a table of them all.
  const DayCounts table = dayTableFor({1970, 1, 1, 0, 0, 0}, {2069, 12, 31, 0, 0, 0});
  // The table starts at day 0, so index and day number must be equal throughout.
  for (std::int64_t number = dayNumber(1970, 1, 1); number <= dayNumber(2069, 12, 31); ++number) {
    const DateTime date = dateOfDay(number);
    ASSERT_EQ(dayIndexOf(table, date), static_cast<std::size_t>(number)) << number;
    ASSERT_EQ(dayNumber(date.year, date.month, date.day), number);
    // Strictly rising dates also show that no two numbers share a date. Day 0 has no earlier day
    // within the table.
    if (number > 0) {
      ASSERT_LT(dateOfDay(number - 1), date);
    }
  }
}

// Dates that are no day of the calendar have no place in a table, even one that spans them.
TEST(DayCounts, DatesOffTheCalendarHaveNoDay) {
  const DayCounts table = dayTableFor({1970, 1, 1, 0, 0, 0}, {2069, 12, 31, 0, 0, 0});
  // The last two are real days, one just before the table and one just after it; the others do not
  // exist in the calendar.
  const DateTime dates[] = {{1997, 2, 29, 0, 0, 0}, {2069, 2, 29, 0, 0, 0}, {1996, 4, 31, 0, 0, 0},
                            {1996, 13, 1, 0, 0, 0}, {1996, 0, 1, 0, 0, 0},  {1996, 4, 0, 0, 0, 0},
                            {1996, 4, -3, 0, 0, 0}, {1996, -1, 5, 0, 0, 0}, {1969, 12, 31, 0, 0, 0},
                            {2070, 1, 1, 0, 0, 0}};
  for (const DateTime& date : dates)
    EXPECT_EQ(dayIndexOf(table, date), SIZE_MAX) << date.year << "/" << date.month << "/" << date.day;
  // Real leap days are still found, also in 2000, a century year that divides by 400.
  EXPECT_EQ(dayIndexOf(table, {1996, 2, 29, 0, 0, 0}), static_cast<std::size_t>(dayNumber(1996, 2, 29)));
  EXPECT_EQ(dayIndexOf(table, {2000, 2, 29, 0, 0, 0}), static_cast<std::size_t>(dayNumber(2000, 2, 29)));
}

TEST(DayCounts, TableOfAPeriodWithinTheLogsYears) {
  struct Case {
    DateTime start, end;
    std::int64_t firstDay;
    std::size_t days;
  };
  // Both end days count, whatever their time. The default period is 30 years of 365 days, 8 leap
  // days and the 31 days of January 2010: 10989. 1996/2/30 rolls on to 3/1 and 4/31 to 5/1, which
  // makes 31 + 30 + 1 = 62 days.
  const Case cases[] = {
      {{1996, 4, 1, 0, 0, 0}, {1996, 4, 30, 23, 59, 59}, dayNumber(1996, 4, 1), 30},
      // The default period.
      {{1980, 1, 1, 0, 0, 0}, {2010, 1, 31, 23, 59, 59}, dayNumber(1980, 1, 1), 10989},
      // Cut to the years a log can give.
      {{1900, 1, 1, 0, 0, 0}, {2200, 1, 1, 0, 0, 0}, 0, 36525},
      // Dates off the calendar count on from their month.
      {{1996, 2, 30, 0, 0, 0}, {1996, 4, 31, 0, 0, 0}, dayNumber(1996, 3, 1), 62},
      {{1996, 13, 1, 0, 0, 0}, {1997, 1, 1, 0, 0, 0}, dayNumber(1997, 1, 1), 1},
      // An empty period.
      {{1996, 5, 1, 0, 0, 0}, {1996, 4, 1, 0, 0, 0}, dayNumber(1996, 5, 1), 0},
  };
  for (const Case& c : cases) {
    const DayCounts table = dayTableFor(c.start, c.end);
    // An empty period also gives a kept table, just one without days.
    EXPECT_TRUE(table.kept);
    EXPECT_EQ(table.firstDay, c.firstDay) << c.start.year << "/" << c.start.month;
    EXPECT_EQ(table.days.size(), c.days) << c.start.year << "/" << c.start.month;
  }
}

TEST(DayCounts, CountsOnTheDayOrAsUnplaced) {
  DayCounts table = dayTableFor({1996, 4, 1, 0, 0, 0}, {1996, 4, 30, 23, 59, 59});
  countDay(table, {1996, 4, 1, 0, 0, 0}, false);
  countDay(table, {1996, 4, 1, 23, 59, 59}, true);
  countDay(table, {1996, 4, 30, 12, 0, 0}, true);
  // Not rolled on to May 1 as a period's bound would be: it goes to unplaced, like the two
  // messages of March 31 below.
  countDay(table, {1996, 4, 31, 12, 0, 0}, true);
  countDay(table, {1996, 3, 31, 12, 0, 0}, false);
  countDay(table, {1996, 3, 31, 13, 0, 0}, false);
  countDay(table, {1996, 4, 1, 8, 0, 0}, false);
  // Three messages fall on April 1 and one of them is flagged as a reply. A reply counts in both
  // numbers, so the pair is 3 and 1.
  EXPECT_EQ(table.days[0], (DayCount{3, 1}));
  EXPECT_EQ(table.days[29], (DayCount{1, 1}));
  EXPECT_EQ(table.unplaced, (DayCount{3, 1}));

  // A table made by default is not kept, and counting into it changes nothing, not even unplaced.
  DayCounts notKept;
  countDay(notKept, {1996, 4, 1, 0, 0, 0}, false);
  EXPECT_EQ(notKept.unplaced, (DayCount{}));
  EXPECT_TRUE(notKept.days.empty());
}

TEST(DayCounts, MergedTablesAddUp) {
  DayCounts table = dayTableFor({1996, 4, 1, 0, 0, 0}, {1996, 4, 3, 0, 0, 0});
  DayCounts later = dayTableFor({1996, 4, 1, 0, 0, 0}, {1996, 4, 3, 0, 0, 0});
  // The days are expected to add up index by index, so both tables must cover the same period.
  ASSERT_EQ(later.days.size(), table.days.size());
  countDay(table, {1996, 4, 2, 0, 0, 0}, true);
  countDay(later, {1996, 4, 2, 0, 0, 0}, false);
  countDay(later, {1996, 4, 3, 0, 0, 0}, false);
  // No such day, so it must reach the merged table through unplaced.
  countDay(later, {1996, 4, 32, 0, 0, 0}, true);
  mergeDays(table, later);
  EXPECT_EQ(table.days[0], (DayCount{}));
  EXPECT_EQ(table.days[1], (DayCount{2, 1}));
  EXPECT_EQ(table.days[2], (DayCount{1, 0}));
  EXPECT_EQ(table.unplaced, (DayCount{1, 1}));
}

// One whole message with CR LF line ends and the board name in CP932. The stamp has a two-digit
// year, and a subject starting with "Re: " makes it a reply.
std::string message(const std::string& stamp, const std::string& subject) {
  return "Message  #1 is from: ABC001 name\r\nTime: " + stamp + " Section 2: " + "ボード"_sj + "\r\nSubj: " + subject +
         "\r\nbody\r\n";
}

// A scan with the table kept counts each counted message on its day; those outside the period,
// off the board set or of a guest count nowhere, and the days add up to the totals.
TEST(DayCounts, TheScanCountsEveryCountedMessageOnItsDay) {
  Settings settings;
  settings.periodStart = {1996, 1, 1, 0, 0, 0};
  settings.periodEnd = {1996, 12, 31, 23, 59, 59};
  // Index 4 is section 5, the section of the last message in the log below.
  settings.boardEnabled[4] = 0;
  // Four of the eight messages count. February 30 lies between the bounds of the period, so it is
  // counted, but it has no day in the table.
  const std::string log = message("96/01/01 00:00:00", "a") + message("96/02/29 23:59:59", "Re: a") +
                          message("96/02/30 10:00:00", "b") + message("96/12/31 23:59:59", "Re: b") +
                          message("97/01/01 00:00:00", "late") + message("95/12/31 23:59:59", "early") +
                          "Message  #1 is from: GUEST g\r\nTime: 96/03/01 00:00:00 Section 2: x\r\nSubj: g\r\n" +
                          "Message  #1 is from: ABC001 n\r\nTime: 96/03/01 00:00:00 Section 5: x\r\nSubj: off\r\n";
  TempDir dir;
  writeFile(dir / "MSG.LOG", log);
  DosTextReader reader;
  ASSERT_TRUE(dosOpen(reader, dir / "MSG.LOG"));
  CapturedConsole console;
  ScannedLog scanned = scanLog(reader, tallyTablesFor(tallyShapeFor(settings, true)), settings, console.console());
  // Closed ahead of the assertions, which leave the test when they fail, so the file is not open
  // when dir is removed.
  dosClose(reader);
  ASSERT_TRUE(scanned.outcome.ok());
  const std::unique_ptr<TallyTables>& tables = scanned.tally;
  const DayCounts& days = tables->dayCounts;
  // 1996 is a leap year. The size is asserted because the lines below index up to 365.
  ASSERT_EQ(days.days.size(), 366u);
  EXPECT_EQ(days.days[0], (DayCount{1, 0}));
  // February 29 is index 31 + 28 = 59.
  EXPECT_EQ(days.days[59], (DayCount{1, 1}));
  EXPECT_EQ(days.days[365], (DayCount{1, 1}));
  EXPECT_EQ(days.unplaced, (DayCount{1, 0}));
  // Starts from unplaced, since the totals include the message of February 30: 1 + 1 + 1 + 1 = 4
  // posts, 2 of them replies.
  DayCount sum = days.unplaced;
  for (const DayCount& day : days.days) {
    sum.posts += day.posts;
    sum.res += day.res;
  }
  EXPECT_EQ(sum.posts, tables->totalPosts);
  EXPECT_EQ(sum.res, tables->totalRes);
  EXPECT_EQ(tables->totalPosts, 4u);
}

}  // namespace
