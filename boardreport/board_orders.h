// The per-board tables' rank orders, sorted ahead of the board-by-board stage by several threads.
//
// A board that takes the counts the scan kept is sorted by posts over IDs 0 to maxIdNo from the
// identity order, whatever the boards before it did. A board read from the log before it may have
// raised maxIdNo, but only to IDs that the scan never counted, which have no kept counts on any
// board: entries of key 0 at the end, which the exchange procedure never moves. So the order can
// be made before the stage, for all such boards at once, with the IDs past the scan's maxIdNo
// after it in their own order.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "rank/rank_sorts.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

struct BoardOrders {
  // By board index; a board's order is there when made[board] is set.
  std::vector<RankOrder> orders;
  std::array<std::uint8_t, MAX_BOARDS> made{};
};

// Sorts, by threads (at most `threads`), every board of the board set with posts that takes its
// kept counts, when the per-board tables are sorted ([Board] Sort). Makes nothing with one thread.
BoardOrders sortKeptBoards(const TallyTables& tally, const Settings& settings, unsigned threads);

// The order made for the board, or nullptr when none was.
const RankOrder* keptBoardOrder(const BoardOrders& orders, int boardIndex);
