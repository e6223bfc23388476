// Posts per day of the tally period, kept only when a page with a chart of the days is asked for:
// a run without one keeps no table and counts nothing per day.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "settings/settings.h"

// Posts and replies of one day.
struct DayCount {
  std::uint32_t posts = 0;
  std::uint32_t res = 0;
  bool operator==(const DayCount&) const = default;
};

struct DayCounts {
  // The day number (days since 1970-01-01) of the first entry of days.
  std::int64_t firstDay = 0;
  // One entry per day from firstDay on; empty when no day is counted.
  std::vector<DayCount> days;
  // Counted messages whose date is no day of the calendar (month 13, 31 April...) or lies outside
  // the days of the table (a period whose own dates are not on the calendar): counted, but on no day.
  DayCount unplaced;
  // The table was made: days are counted.
  bool kept = false;
  // The months that the days fall in, from the first one on (counted as year * 12 + month - 1):
  // the index in days of each month's first day (negative for a month begun before firstDay) and
  // the month's length. A message finds its day through them with no division.
  std::int64_t firstMonth = 0;
  std::vector<std::int64_t> monthStarts;
  std::vector<std::int64_t> monthLengths;
};

// The day number of a date of the calendar: days since 1970-01-01, negative before it.
std::int64_t dayNumber(std::int64_t year, std::int64_t month, std::int64_t day);

// The date of a day number (its time 00:00:00): dayNumber turned round.
DateTime dateOfDay(std::int64_t number);

// A table for every day of the period that a message can carry: the log's two-digit years are
// 1970 to 2069, so the period is cut to those years. Throws std::bad_alloc when there is no memory.
DayCounts dayTableFor(const DateTime& periodStart, const DateTime& periodEnd);

// Where a message of the date counts: the index of its day in days.days, or SIZE_MAX when it is no
// day of the calendar or no day of the table (it is then unplaced).
inline std::size_t dayIndexOf(const DayCounts& days, const DateTime& time) {
  if (time.month < 1 || time.month > 12) return SIZE_MAX;
  const std::int64_t month = time.year * 12 + time.month - 1 - days.firstMonth;
  if (month < 0 || static_cast<std::uint64_t>(month) >= days.monthStarts.size()) return SIZE_MAX;
  const auto at = static_cast<std::size_t>(month);
  if (time.day < 1 || time.day > days.monthLengths[at]) return SIZE_MAX;
  const std::int64_t index = days.monthStarts[at] + time.day - 1;
  if (index < 0 || static_cast<std::uint64_t>(index) >= days.days.size()) return SIZE_MAX;
  return static_cast<std::size_t>(index);
}

// One more counted message at time, a reply or not, when the table is kept.
inline void countDay(DayCounts& days, const DateTime& time, bool reply) {
  if (!days.kept) return;
  const std::size_t index = dayIndexOf(days, time);
  DayCount& count = index == SIZE_MAX ? days.unplaced : days.days[index];
  ++count.posts;
  if (reply) ++count.res;
}

// Adds the counts of later, a table of the same days, to days.
void mergeDays(DayCounts& days, const DayCounts& later);
