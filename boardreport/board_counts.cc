// A board's kept counts, and the names of the tally with those learned beside them.
#include "boardreport/board_counts.h"

#include "tally/kept_counts.h"

// Copies one board's posts and replies per ID out of the tally, and looks up handles and board
// names there before among those learned from the log.
BoardCounts keptBoardCounts(int boardIndex, const TallyTables& tally) {
  const auto board = static_cast<std::size_t>(boardIndex);
  BoardCounts counts;
  for (std::size_t id = 0; id < MAX_IDS; ++id) {
    const BoardIdCounts kept = keptCounts(tally.boardRecounts.kept, board, id);
    counts.idPosts[id] = kept.posts;
    counts.idRes[id] = kept.res;
  }
  // The totals come from the tally's own per-board figures, not from summing the loop's counts.
  counts.totalPosts = tally.boardPosts[board];
  counts.totalRes = tally.boardRes[board];
  return counts;
}

LearnedFromLog nothingLearnedYet(const TallyTables& tally) {
  LearnedFromLog learned;
  // writeRecountTable passes this to sortByPosts, so it must not stay at the field's default 0.
  learned.maxIdNo = tally.maxIdNo;
  return learned;
}

const std::optional<std::string>& handleOf(std::size_t idNo, const TallyTables& tally, const LearnedFromLog& learned) {
  // Presence decides, not content: an empty handle in the tally still wins. The reference points
  // into tally or learned, so it must not outlive them.
  return tally.idHandle[idNo] ? tally.idHandle[idNo] : learned.idHandle[idNo];
}

const std::optional<std::string>& boardNameOf(std::size_t board, const TallyTables& tally,
                                              const LearnedFromLog& learned) {
  // The index starts at 0: the table headed <01> looks up board 0.
  return tally.boardName[board] ? tally.boardName[board] : learned.boardName[board];
}
