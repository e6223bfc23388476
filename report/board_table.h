// The board table: every board with posts, in board-number order, with its shares of the totals.
#pragma once

#include "platform/console.h"
#include "platform/report_file.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// Appends the table, its All line and its legend. It closes no article of its own: the seam before
// the hourly table, which always follows, does that in split upload mode.
void writeBoardTable(ReportFile& report, const Settings& settings, const TallyTables& tables, Console& console);
