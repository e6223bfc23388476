// The main report writer. Until the sections are built it writes nothing.
#include "report/main_report.h"

bool writeMainReport(ReportFile& report, const Settings&, TallyTables&, Console&) {
  return !reportFailed(report);
}
