// A run with a page, in process, and the tables of the page and of the report read back as cells.
#pragma once

#include <string>
#include <vector>

#include "htmlreport/page_figures.h"
#include "settings/settings.h"

// What a run with a page wrote: the report (CP932, CR LF) and the page.
struct PageRun {
  std::string report;
  std::string page;
};

// Runs the stages as the run driver does when a page is asked for: the scan with a day table, the
// sort, the main report, the run's figures, the board-by-board stage when the settings ask for it
// (with every board read from the log when readEveryBoard) and its tables, then the page. The
// stages' console output is dropped.
PageRun runWithPage(const std::string& logPath, const Settings& settings, bool readEveryBoard = false);

// The rows of the part ("thead", "tbody" or "tfoot") of every table of the page whose opening tag
// holds marker as a word of its own (a class, or an attribute with its value), each row its cells' texts: tags dropped,
// "<br>" as a line feed, the references of escapeHtml resolved, blanks at either end trimmed.
std::vector<std::vector<std::string>> pageRows(const std::string& page, const std::string& marker,
                                               const std::string& part = "tbody");

// A row of a report table in UTF-8, its first `leading` blank-separated fields, then what stands
// between them and its last `numbers` fields (trimmed, perhaps empty), then those numbers.
std::vector<std::string> reportRow(const std::string& utf8Line, int leading, int numbers);

// The lines of the report in UTF-8, without their line ends.
std::vector<std::string> utf8ReportLines(const std::string& cp932Report);
