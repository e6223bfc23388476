// One board's counts for its ID table, and what the board-by-board stage learns from the log as it
// reads boards again: values the stage carries from each board to the next, beside the tally,
// which it only reads.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tally/limits.h"
#include "tally/tally_tables.h"

// One board's posts and replies per ID, and its totals, as a recount or the scan's kept counts
// give them.
struct BoardCounts {
  std::array<std::uint32_t, MAX_IDS> idPosts{};
  std::array<std::uint32_t, MAX_IDS> idRes{};
  std::uint64_t totalPosts = 0;
  std::uint64_t totalRes = 0;
  bool operator==(const BoardCounts&) const = default;
};

// The counts that the scan kept for board index boardIndex.
BoardCounts keptBoardCounts(int boardIndex, const TallyTables& tally);

// A hazard's window as it reads for a board with none of its records: where the scan's reading and
// the rereading meet again, and the boards of the records that either read in between. For a board
// not among them the window reads the same, and changes nothing.
struct HazardWindow {
  std::uint64_t meetsAt = 0;
  std::bitset<MAX_BOARDS + 1> boards;
};

// The scan's counted messages of every board from an offset to the log's end, read again from the
// log when a board wanted more of its last messages than the scan kept: the boards after it will
// want theirs from the same end of the log.
struct ScanTail {
  // The messages it may hold, and the bytes of the log they may come from: past either, a board's
  // last messages are read for it alone.
  std::size_t room = 128 * 1024;
  std::uint64_t bytesAtMost = 32 * 1024 * 1024;
  // Where the messages begin; UINT64_MAX while none have been read.
  std::uint64_t from = UINT64_MAX;
  // Each board's messages in log order, at its index.
  std::array<std::vector<CountedMessage>, MAX_BOARDS> boards;
};

// What the boards read from the log so far have learned that the boards after them see.
struct LearnedFromLog {
  // Handles and board names that a reading recorded where the tally has none, by ID number and
  // board index.
  std::vector<std::optional<std::string>> idHandle = std::vector<std::optional<std::string>>(MAX_IDS);
  std::array<std::optional<std::string>, MAX_BOARDS> boardName;
  // The highest ID number that the scan or a reading mapped.
  std::int16_t maxIdNo = 0;
  // The windows of the tally's listed hazards, in the same order, as far as they have been read
  // (boardreport/hazard_windows.h): each is read once for every board.
  std::vector<HazardWindow> hazardWindows;
  // The windows of all of them where they were read before the boards, for several threads that
  // recount boards to share; hazardWindows then stays empty.
  std::shared_ptr<const std::vector<HazardWindow>> windowsReadAhead;
  ScanTail scanTail;
};

// Nothing learned yet: the tally's highest ID number.
LearnedFromLog nothingLearnedYet(const TallyTables& tally);

// The handle of ID number idNo, the tally's or else one learned; absent when neither holds one.
const std::optional<std::string>& handleOf(std::size_t idNo, const TallyTables& tally, const LearnedFromLog& learned);

// The name of board index board, the tally's or else one learned.
const std::optional<std::string>& boardNameOf(std::size_t board, const TallyTables& tally,
                                              const LearnedFromLog& learned);
