// The report header.
#include "report/report_header.h"

#include "platform/cp932.h"
#include "report/upload_framing.h"

namespace {

// Boards 20, 40, 60 and 80 start a new line of the target-board list.
constexpr int BOARDS_PER_LINE = 20;

}  // namespace

void writeReportHeader(ReportFile& report, const Settings& settings) {
  reportWrite(report, "ZERVA Ranker version " TLZ_VERSION_TEXT "\n\n");
  reportWrite(report, "【集計範囲と条件】\n\n"_sj);
  const DateTime& start = settings.periodStart;
  const DateTime& end = settings.periodEnd;
  // The casts make every argument match its %ld, whatever integer type the date fields have.
  reportPrintf(report, "集計期間  %4ld年%2ld月%2ld日～%4ld年%2ld月%2ld日\n"_sj,
               static_cast<long>(start.year), static_cast<long>(start.month), static_cast<long>(start.day),
               static_cast<long>(end.year), static_cast<long>(end.month), static_cast<long>(end.day));

  reportWrite(report, "対象ボード:   "_sj);
  for (int number = 1; number <= MAX_BOARDS; ++number) {
    if (number % BOARDS_PER_LINE == 0) reportWrite(report, "\n           ");
    if (settings.boardEnabled[number - 1] != 0) {
      reportPrintf(report, " %2d", number);
    } else {
      // Three blanks are as wide as the " %2d" of a selected board, so the cells after an
      // unselected one keep their columns.
      reportWrite(report, "   ");
    }
  }
  // The loop leaves the list's last line open. The seam ends it, except in a split text report,
  // where the seam is empty and the newline that starts the ID table's title does so.
  writeSeam(report, settings, SEAM_AFTER_HEADER);
}
