// The ID post table: every ID with posts, in rank order, with its shares of the totals.
#pragma once

#include "platform/console.h"
#include "platform/report_file.h"
#include "rank/rank_sorts.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// Appends the table, its All line, the averages, the legend and the seam after it, in the order
// given. With an ID rank limit ([ID] Rank, settings.id.rank) other than 0 the rows carry
// competition ranks and only ranks up to the limit are written, a tie at the limit whole; a Total
// line and a top-group average follow when some listed ID fell below the limit.
void writeIdTable(ReportFile& report, const Settings& settings, const TallyTables& tables, const RankOrder& order,
                  Console& console);
