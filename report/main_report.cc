// The main report writer: the sections in report order.
#include "report/main_report.h"

#include "platform/fatal_stops.h"
#include "platform/system_info.h"
#include "report/board_table.h"
#include "report/hourly_table.h"
#include "report/id_table.h"
#include "report/ranking.h"
#include "report/report_header.h"
#include "report/top_posters.h"
#include "report/upload_framing.h"

namespace {

// The report's checkpoint after its last section.
StageOutcome checkpoint(ReportFile& report) {
  // The section writers return no result, so a write error reaches the caller only through this
  // check; both returns of writeMainReport pass through it.
  if (reportFailed(report)) return {OUTPUT_FAILED};
  return {};
}

}  // namespace

StageOutcome writeMainReport(ReportFile& report, const Settings& settings, const TallyTables& tables,
                             const RankOrder& idOrder, Console& console) {
  writeOpeningArticle(report, settings);
  writeReportHeader(report, settings);
  writeIdTable(report, settings, tables, idOrder, console);
  // The simple report ends after the ID table. reportLayout gives it the single layout even with
  // split mode on, so no seam has closed its article by then.
  if (settings.env.easy != 0) return checkpoint(report);

  // A ranking of length 0 is skipped as a whole; since writeRanking writes its own seams, no empty
  // article is left behind.
  if (settings.id.newRank != 0) writeRanking(report, settings, tables, console, RankingKind::NEW);
  if (settings.id.resRank != 0) writeRanking(report, settings, tables, console, RankingKind::RES);
  // These two stay adjacent: the first ends by announcing the second on the console.
  writeBoardTable(report, settings, tables, console);
  writeHourlyTable(report, settings, tables, console);
  if (settings.idHour.calc != 0) writeTopPosters(report, settings, tables, console);
  consolePrintf(console, ConsoleStream::Out, "\n\nAvailable memory %llu bytes.\n"_con,
                static_cast<unsigned long long>(freeMemoryBytes()));
  return checkpoint(report);
}
