// Posts per day of the tally period, kept only when a page with a chart of the days is asked for:
// a run without one keeps no table and counts nothing per day.
#pragma once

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
};

// The day number of a date of the calendar: days since 1970-01-01, negative before it.
std::int64_t dayNumber(std::int64_t year, std::int64_t month, std::int64_t day);

// The date of a day number (its time 00:00:00): dayNumber turned round.
DateTime dateOfDay(std::int64_t number);

// The date is a day of the calendar: month 1 to 12, day 1 to the month's length.
bool isCalendarDay(const DateTime& time);

// A table for every day of the period that a message can carry: the log's two-digit years are
// 1970 to 2069, so the period is cut to those years. Throws std::bad_alloc when there is no memory.
DayCounts dayTableFor(const DateTime& periodStart, const DateTime& periodEnd);

// A table of the same days as days, every count 0 (kept or not as days is).
DayCounts emptyDaysLike(const DayCounts& days);

// One more counted message at time, a reply or not, when the table is kept.
inline void countDay(DayCounts& days, const DateTime& time, bool reply) {
  if (!days.kept) return;
  DayCount* count = &days.unplaced;
  if (isCalendarDay(time)) {
    const std::int64_t index = dayNumber(time.year, time.month, time.day) - days.firstDay;
    if (index >= 0 && static_cast<std::uint64_t>(index) < days.days.size())
      count = &days.days[static_cast<std::size_t>(index)];
  }
  ++count->posts;
  if (reply) ++count->res;
}

// Adds the counts of later, a table of the same days, to days.
void mergeDays(DayCounts& days, const DayCounts& later);
