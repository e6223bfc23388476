// Day numbers of the calendar, and the table of days of a period.
#include "tally/day_counts.h"

#include <algorithm>

namespace {

// The years a log's Time line can give: a two-digit year below 70 is 20xx, any other 19xx.
constexpr std::int64_t FIRST_LOG_YEAR = 1970;
constexpr std::int64_t LAST_LOG_YEAR = 2069;

bool isLeapYear(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

std::int64_t monthLength(std::int64_t year, std::int64_t month) {
  static constexpr std::int64_t lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

// The period's date as a day number, a date off the calendar taken where counting on from its
// month gives (31 April is 1 May). Years outside the log's give a day just outside its years, and
// months and days are bounded first, so that no figure of a profile can overflow.
std::int64_t periodDay(const DateTime& time) {
  if (time.year < FIRST_LOG_YEAR) return dayNumber(FIRST_LOG_YEAR, 1, 1) - 1;
  if (time.year > LAST_LOG_YEAR) return dayNumber(LAST_LOG_YEAR, 12, 31) + 1;
  const std::int64_t monthsFromZero = time.year * 12 + std::clamp<std::int64_t>(time.month, 0, 13) - 1;
  const std::int64_t year = monthsFromZero >= 0 ? monthsFromZero / 12 : (monthsFromZero - 11) / 12;
  const std::int64_t month = monthsFromZero - year * 12 + 1;
  return dayNumber(year, month, 1) + std::clamp<std::int64_t>(time.day, 0, 32) - 1;
}

}  // namespace

std::int64_t dayNumber(std::int64_t year, std::int64_t month, std::int64_t day) {
  // Years counted from March, so that the leap day ends its year (the civil-from-days method).
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

DateTime dateOfDay(std::int64_t number) {
  const std::int64_t z = number + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dayOfEra = z - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  const std::int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, dayOfYear - (153 * monthFromMarch + 2) / 5 + 1, 0, 0, 0};
}

DayCounts dayTableFor(const DateTime& periodStart, const DateTime& periodEnd) {
  DayCounts days;
  days.kept = true;
  const std::int64_t first = std::max(periodDay(periodStart), dayNumber(FIRST_LOG_YEAR, 1, 1));
  const std::int64_t last = std::min(periodDay(periodEnd), dayNumber(LAST_LOG_YEAR, 12, 31));
  days.firstDay = first;
  if (last < first) return days;
  days.days.resize(static_cast<std::size_t>(last - first + 1));
  const DateTime firstDate = dateOfDay(first);
  const DateTime lastDate = dateOfDay(last);
  days.firstMonth = firstDate.year * 12 + firstDate.month - 1;
  for (std::int64_t month = days.firstMonth; month <= lastDate.year * 12 + lastDate.month - 1; ++month) {
    const std::int64_t year = month / 12;
    days.monthStarts.push_back(dayNumber(year, month % 12 + 1, 1) - first);
    days.monthLengths.push_back(monthLength(year, month % 12 + 1));
  }
  return days;
}

void mergeDays(DayCounts& days, const DayCounts& later) {
  for (std::size_t i = 0; i < later.days.size() && i < days.days.size(); ++i) {
    days.days[i].posts += later.days[i].posts;
    days.days[i].res += later.days[i].res;
  }
  days.unplaced.posts += later.unplaced.posts;
  days.unplaced.res += later.unplaced.res;
}
