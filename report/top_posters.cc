// The top poster per hour.
#include "report/top_posters.h"

#include <cstdint>
#include <vector>

#include "rank/rank_sorts.h"
#include "report/percent_of.h"
#include "report/report_values.h"
#include "report/upload_framing.h"
#include "tally/member_ids.h"

namespace {

// Lines up the second and later rows of an hour under the first, past the 13-byte time label.
constexpr const char* UNDER_TIME_LABEL = "             ";

void writeRow(ReportFile& report, const Settings& settings, const TallyTables& tables, int idNo, int hour) {
  const std::uint32_t count = tables.idHourPosts[idNo][hour];
  reportPrintf(report, "%-8s %-14s %6u %6.2f %6.2f\n", formatId(idNo, settings).c_str(), handleText(tables, idNo),
               count, percentOf(count, tables.hourPosts[hour]), percentOf(count, tables.totalPosts));
}

}  // namespace

void writeTopPosters(ReportFile& report, const Settings& settings, const TallyTables& tables, Console& console) {
  consoleText(console, ConsoleStream::Out, "時間帯別最多書き込み者出力中...\n"_con);
  writeSeam(report, settings, SEAM_BEFORE_TOP_POSTERS);
  reportPrintf(report, "■時間帯別最多書き込み者\n\n%s%s"_sj,
               "Time         ID       Handle         Post   Post/T Post/A\n",
               "------------ -------- -------------- ------ ------ ------\n");
  for (int hour = 0; hour < MAX_HOURS; ++hour) {
    const std::vector<std::int16_t> top = topOfHour(tables, settings, console, hour);
    reportPrintf(report, "%02d:00～%02d:59 "_sj, hour, hour);
    // The hour's posts are its IDs' counts summed: only an hour without posts has no top poster.
    if (top.empty()) {
      reportWrite(report, "書き込み無し\n"_sj);
      continue;
    }
    for (std::size_t i = 0; i < top.size(); ++i) {
      if (i > 0) reportWrite(report, UNDER_TIME_LABEL);
      writeRow(report, settings, tables, top[i], hour);
    }
  }
  writeSeam(report, settings, SEAM_AFTER_TOP_POSTERS);
  consoleText(console, ConsoleStream::Out, "終了\n"_con);
}
