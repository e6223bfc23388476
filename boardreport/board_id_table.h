// One board's ID table: its members' posts, new threads and replies with their shares of the board.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "boardreport/board_counts.h"
#include "platform/report_file.h"
#include "rank/rank_sorts.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// The start of a member's rows, held in a slot of its own: its printed ID and the tally's handle
// in their columns ("%-8s %-14s"), made at its first row, as the tally's handle is the same in
// every table.
struct RowStartSlot {
  // The slot's bytes: 0 until made; ROW_START_NOT_KEPT for a member whose row start is made at each
  // row (a handle that is not the tally's, which a later table may learn; a start longer than the
  // slot, or one that holds an LF).
  std::uint8_t size = 0;
  char bytes[31];
};
inline constexpr std::uint8_t ROW_START_NOT_KEPT = 0xFF;

// The printed IDs (formatId) of the members listed by the tables of a pass, by ID number: each
// is made when its member is first listed, and empty until then; and their row starts.
struct PrintedIds {
  std::vector<std::string> texts = std::vector<std::string>(MAX_IDS);
  std::vector<RowStartSlot> rowStarts = std::vector<RowStartSlot>(MAX_IDS);
};

// Writes the table of board index boardIndex from its counts, in order (by posts when [Board] Sort
// is on, else the identity), with the handles and the board's name of the tally or, where it has
// none, those learned; nothing at all when the board has no post. printedIds holds the IDs printed
// so far in the pass, with the same settings.
void writeBoardIdTable(int boardIndex, ReportFile& report, const Settings& settings, const TallyTables& tally,
                       const BoardCounts& counts, const RankOrder& order, const LearnedFromLog& learned,
                       PrintedIds& printedIds);
