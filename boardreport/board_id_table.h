// One board's ID table: its members' posts, new threads and replies with their shares of the board.
#pragma once

#include <string>
#include <vector>

#include "boardreport/board_counts.h"
#include "platform/report_file.h"
#include "rank/rank_sorts.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// The printed IDs (formatId) of the members listed by the tables of a pass, by ID number: each
// is made when its member is first listed, and empty until then.
struct PrintedIds {
  std::vector<std::string> texts = std::vector<std::string>(MAX_IDS);
  // The start of the member's rows, its printed ID and the tally's handle in their columns: made
  // at its first row, as the handle of the tally is the same in every table, and empty until then
  // (and for a member whose handle is not the tally's, which a later table may learn).
  std::vector<std::string> rowStarts = std::vector<std::string>(MAX_IDS);
};

// Writes the table of board index boardIndex from its counts, in order (by posts when [Board] Sort
// is on, else the identity), with the handles and the board's name of the tally or, where it has
// none, those learned; nothing at all when the board has no post. printedIds holds the IDs printed
// so far in the pass, with the same settings.
void writeBoardIdTable(int boardIndex, ReportFile& report, const Settings& settings, const TallyTables& tally,
                       const BoardCounts& counts, const RankOrder& order, const LearnedFromLog& learned,
                       PrintedIds& printedIds);
