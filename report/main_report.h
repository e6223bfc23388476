// The main report: its sections in order, framed as a text report or as upload articles.
#pragma once

#include "platform/console.h"
#include "platform/report_file.h"
#include "platform/stop.h"
#include "rank/rank_sorts.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// Writes the main report, the ID post table in idOrder (sortByPosts); the rankings and the top
// posters make their own orders. A write error does not stop it: the report is flushed at its end
// and the outcome is OUTPUT_FAILED when the error indicator is set, in the simple report too.
//
// In an upload file an article is left open exactly when split mode is off or the report is the
// simple one; the closing text ends it.
StageOutcome writeMainReport(ReportFile& report, const Settings& settings, const TallyTables& tables,
                             const RankOrder& idOrder, Console& console);
