// Stretch tables added in log order: sums, the earliest names, the last messages and the places of
// the messages, and the hazards between stretches.
#include "tally/tally_merge.h"

#include <algorithm>

#include "tally/hazard_list.h"

namespace {

void mergeIds(TallyTables& tables, TallyTables& later) {
  for (std::size_t id = 0; id < MAX_IDS; ++id) {
    if (later.idPosts[id] == 0) continue;
    tables.idPosts[id] += later.idPosts[id];
    tables.idRes[id] += later.idRes[id];
    if (!tables.idHandle[id]) tables.idHandle[id] = std::move(later.idHandle[id]);
    if (!tables.shape.postsPerIdHour) continue;
    for (std::size_t hour = 0; hour < MAX_HOURS; ++hour) tables.idHourPosts[id][hour] += later.idHourPosts[id][hour];
  }
  tables.maxIdNo = std::max(tables.maxIdNo, later.maxIdNo);
}

// The hazard counts of later run on from those of tables: a hazard count of later, seen from the
// log's start, is the one of tables added to it. A hazard between the board's messages in two
// stretches then shows as it does inside one, first and last counts that differ.
void mergeRecounts(TallyTables& tables, const TallyTables& later, std::size_t board) {
  BoardRecounts& recounts = tables.boardRecounts;
  const BoardRecounts& laterRecounts = later.boardRecounts;
  const std::uint64_t otherHazardsBefore = recounts.hazards - recounts.boardHazards[board];
  if (later.boardPosts[board] > 0) {
    if (tables.boardPosts[board] == 0) {
      recounts.otherHazardsAtFirst[board] = otherHazardsBefore + laterRecounts.otherHazardsAtFirst[board];
    }
    recounts.otherHazardsAtLast[board] = otherHazardsBefore + laterRecounts.otherHazardsAtLast[board];
    addKeptRow(recounts.kept, laterRecounts.kept, board);
    // Message k of later is message boardPosts + k of the log so far.
    const std::uint64_t kept = std::min<std::uint64_t>(later.boardPosts[board], LAST_MESSAGES_KEPT);
    for (std::uint64_t k = later.boardPosts[board] - kept; k < later.boardPosts[board]; ++k) {
      recounts.lastMessages[board][(tables.boardPosts[board] + k) % LAST_MESSAGES_KEPT] =
          laterRecounts.lastMessages[board][k % LAST_MESSAGES_KEPT];
    }
    addLaterPlaces(recounts.places[board], laterRecounts.places[board], tables.boardPosts[board],
                   std::uint64_t{tables.boardPosts[board]} + later.boardPosts[board]);
  }
  recounts.boardHazards[board] += laterRecounts.boardHazards[board];
}

void mergeBoards(TallyTables& tables, TallyTables& later) {
  for (std::size_t board = 0; board < MAX_BOARDS; ++board) {
    mergeRecounts(tables, later, board);
    if (later.boardPosts[board] == 0) continue;
    if (tables.boardPosts[board] == 0) {
      tables.boardFirstOffset[board] = later.boardFirstOffset[board];
      tables.boardName[board] = std::move(later.boardName[board]);
    }
    tables.boardPosts[board] += later.boardPosts[board];
    tables.boardRes[board] += later.boardRes[board];
  }
  tables.boardRecounts.hazards += later.boardRecounts.hazards;
  listLaterHazards(tables.boardRecounts, later.boardRecounts);
}

}  // namespace

void mergeStretchTables(TallyTables& tables, TallyTables& later) {
  mergeIds(tables, later);
  mergeBoards(tables, later);
  for (std::size_t hour = 0; hour < MAX_HOURS; ++hour) {
    tables.hourPosts[hour] += later.hourPosts[hour];
    tables.hourRes[hour] += later.hourRes[hour];
  }
  mergeDays(tables.dayCounts, later.dayCounts);
  tables.totalPosts += later.totalPosts;
  tables.totalRes += later.totalRes;
  tables.lineCount += later.lineCount;
}
