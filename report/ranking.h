// The New and Res rankings: the IDs with the most new threads, or the most replies, best ranks first.
#pragma once

#include "platform/console.h"
#include "platform/report_file.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// The two twin rankings.
enum class RankingKind {
  NEW,  // by new threads, length [ID] NewRank
  RES,  // by replies, length [ID] ResRank
};

// Appends one ranking with its seams, in the order of its key. Ties share a competition rank
// and a tie group is written whole when its rank is within the length, so the rows may outnumber it;
// IDs whose key is 0 are never listed. Called only when the kind's length is not 0.
void writeRanking(ReportFile& report, const Settings& settings, const TallyTables& tables, Console& console,
                  RankingKind kind);
