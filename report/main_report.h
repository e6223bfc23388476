// The main report: its sections in order, framed as a text report or as upload articles.
#pragma once

#include "platform/console.h"
#include "platform/report_file.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// Writes the main report; false when the report's error indicator is set at its end.
bool writeMainReport(ReportFile& report, const Settings& settings, TallyTables& tables, Console& console);
