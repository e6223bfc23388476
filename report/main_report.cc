// The main report writer: the sections in report order.
#include "report/main_report.h"

#include "platform/system_info.h"
#include "report/articles.h"
#include "report/board_table.h"
#include "report/hourly_table.h"
#include "report/id_table.h"
#include "report/ranking.h"
#include "report/report_header.h"
#include "report/top_posters.h"

bool writeMainReport(ReportFile& report, const Settings& settings, TallyTables& tables, Console& console) {
  // Every upload file opens with the article that holds the header, split or not.
  if (settings.output.type == OUTPUT_UPLOAD) {
    beginArticle(report, settings.output.upBoard, settings.subjectTexts[SUBJECT_ALL]);
    reportWrite(report, "\n");
  }
  writeReportHeader(report, settings);
  writeIdTable(report, settings, tables, console);
  if (settings.env.easy != 0) return !reportFailed(report);

  if (settings.id.newRank != 0) writeRanking(report, settings, tables, console, RankingKind::NEW);
  if (settings.id.resRank != 0) writeRanking(report, settings, tables, console, RankingKind::RES);
  writeBoardTable(report, settings, tables, console);
  writeHourlyTable(report, settings, tables, console);
  if (settings.idHour.calc != 0) writeTopPosters(report, settings, tables, console);
  consolePrintf(console, ConsoleStream::Out, "\n\nAvailable memory %llu bytes.\n"_con,
                static_cast<unsigned long long>(freeMemoryBytes()));
  return !reportFailed(report);
}
