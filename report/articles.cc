// Article begin and end sequences of upload files.
#include "report/articles.h"

void beginArticle(ReportFile& report, int board, std::string_view subject) {
  reportPrintf(report, "EW%d\n", board);
  reportWrite(report, subject);
  reportWrite(report, "\nY\n");
}

void endArticle(ReportFile& report) { reportWrite(report, "//\nS\n"); }
