// The hourly table and its time bands.
#include "report/hourly_table.h"

#include "report/percent_of.h"
#include "report/report_values.h"
#include "report/upload_framing.h"

namespace {

constexpr const char* SEPARATOR = "------       ------- ------- ------- -------- ------- -------\n";

// A time band: the hours from firstHour to lastHour, wrapping past midnight; together the bands
// hold every hour once.
struct TimeBand {
  const char* label;
  int firstHour;
  int lastHour;
};

// The last band has a firstHour greater than its lastHour, which the summing loop handles by
// wrapping. The bands hold 11, 4 and 9 hours, so a changed limit must be matched in the
// neighbouring band or an hour is lost or counted twice.
const TimeBand TIME_BANDS[] = {
    {"昼間"_sj, 8, 18},
    {"夜間"_sj, 19, 22},
    {"深夜"_sj, 23, 7},
};

}  // namespace

void writeBandRow(ReportFile& report, const char* label, int firstHour, int lastHour, std::uint64_t posts,
                  std::uint64_t res, std::uint64_t totalPosts) {
  const std::uint64_t fresh = posts - res;
  reportPrintf(report, "  %s ･････ %7llu %7llu %7llu %7.2lf %7.2lf %7.2lf (%2d:00～%2d:59)\n"_sj, label,
               fullCount(posts), fullCount(fresh), fullCount(res), percentOf(posts, totalPosts),
               percentOf(fresh, totalPosts), percentOf(res, totalPosts), firstHour, lastHour);
}

void writeHourlyTable(ReportFile& report, const Settings& settings, const TallyTables& tables, Console& console) {
  writeSeam(report, settings, SEAM_BEFORE_HOURLY_TABLE);
  reportWrite(report, "■時間別書き込み数\n\n"_sj);
  reportWrite(report, "時間帯       Post    New     Res     Post/All New/All Res/All\n"_sj);
  reportWrite(report, SEPARATOR);
  for (int hour = 0; hour < MAX_HOURS; ++hour) {
    const std::uint32_t posts = tables.hourPosts[hour];
    const std::uint32_t res = tables.hourRes[hour];
    const std::uint32_t fresh = posts - res;
    reportPrintf(report, " %2d 時 ･････ %7u %7u %7u %7.2lf %7.2lf %7.2lf\n"_sj, hour, posts, fresh, res,
                 percentOf(posts, tables.totalPosts), percentOf(fresh, tables.totalPosts),
                 percentOf(res, tables.totalPosts));
  }
  reportWrite(report, SEPARATOR);

  for (const TimeBand& band : TIME_BANDS) {
    std::uint64_t posts = 0;
    std::uint64_t res = 0;
    // The exit test stands after the sums so that lastHour is counted too. Band 23 to 7 visits 23,
    // 0, 1 and so on up to 7; a plain test for hour <= lastHour would end it before its first
    // hour. Both limits must be valid hours, or the loop never meets its end.
    for (int hour = band.firstHour;; hour = (hour + 1) % MAX_HOURS) {
      posts += tables.hourPosts[hour];
      res += tables.hourRes[hour];
      if (hour == band.lastHour) break;
    }
    writeBandRow(report, band.label, band.firstHour, band.lastHour, posts, res, tables.totalPosts);
  }
  consoleText(console, ConsoleStream::Out, "終了.\n"_con);
  writeSeam(report, settings, SEAM_AFTER_TIME_BANDS);
}
