// A board's recount, from the counts kept by the scan or by reading the log again.
#include "boardreport/board_rescan.h"

#include <new>
#include <utility>

#include "boardreport/board_id_table.h"
#include "boardreport/hazard_windows.h"
#include "platform/fatal_stops.h"
#include "tally/log_records.h"
#include "tally/record_loop.h"

namespace {

// A progress dot every this many counted messages; 0 for none.
std::uint64_t dotInterval(const Settings& settings) {
  if (settings.display.silent != 0 || settings.display.period <= 0) return 0;
  return static_cast<std::uint64_t>(settings.display.period);
}

// The board's messages counted again until its count is reached, with a dot at each multiple of
// the interval.
struct BoardReading {
  std::size_t board;
  std::uint64_t stopCount;
  std::uint64_t dots;
  const TallyTables& tally;
  BoardCounts& counts;
  LearnedFromLog& learned;
  Console& console;

  bool enough() const { return counts.totalPosts >= stopCount; }

  bool count(const LogRecord& record, int idNo) {
    try {
      countReread(record, static_cast<std::size_t>(idNo), board, tally, counts, learned);
    } catch (const std::bad_alloc&) {
      return false;
    }
    if (dots > 0 && counts.totalPosts % dots == 0) consoleDot(console);
    return true;
  }
};

// Reads the board's messages from its first counted one until its count is reached, with the
// scan's records and period test; only this board's messages are selected, whatever the board set.
StageOutcome readBoardFromLog(int boardIndex, DosTextReader& log, const Settings& settings, const TallyTables& tally,
                              BoardCounts& counts, LearnedFromLog& learned, Console& console) {
  const auto board = static_cast<std::size_t>(boardIndex);
  RecordFilter filter{settings.periodStart, settings.periodEnd, {}};
  filter.boards[board] = 1;
  if (!dosSeek(log, tally.boardFirstOffset[board])) return {BOARD_STAGE_FAILED};
  BoardReading reading{board, tally.boardPosts[board], dotInterval(settings), tally, counts, learned, console};
  if (readRecords(log, UINT64_MAX, filter, settings, reading) == RecordsEnd::Stopped) return {OUT_OF_MEMORY};
  return {};
}

// The dots of a recount that was not read message by message: one for each multiple of the
// interval among its counted messages (posts).
void printDots(const Settings& settings, std::uint64_t posts, Console& console) {
  const std::uint64_t dots = dotInterval(settings);
  if (dots > 0) {
    for (std::uint64_t i = posts / dots; i > 0; --i) consoleDot(console);
  }
}

// The board's recount from the log: its kept counts mended around the hazards, or, where they
// cannot be, the board read whole.
StageOutcome recountFromLog(int boardIndex, DosTextReader& log, const Settings& settings, const TallyTables& tally,
                            BoardCounts& counts, LearnedFromLog& learned, Console& console) {
  switch (mendAroundHazards(boardIndex, log, settings, tally, counts, learned)) {
    case MendedRecount::Counted:
      printDots(settings, counts.totalPosts, console);
      break;
    case MendedRecount::ReadWhole: {
      counts = BoardCounts{};
      StageOutcome read = readBoardFromLog(boardIndex, log, settings, tally, counts, learned, console);
      if (!read.ok()) return read;
      break;
    }
    case MendedRecount::ReadFailed:
      return {BOARD_STAGE_FAILED};
    case MendedRecount::OutOfMemory:
      return {OUT_OF_MEMORY};
  }
  // What was read again is what the scan read only when the log is as it was when it was opened.
  if (!dosUnchangedSinceStart(log)) return {BOARD_STAGE_FAILED};
  return {};
}

}  // namespace

void beginBoardLine(int boardIndex, const Settings& settings, Console& console) {
  if (settings.display.silent == 0) consolePrintf(console, ConsoleStream::Out, "ボード %2d 集計中."_con, boardIndex + 1);
}

void endBoardLine(const Settings& settings, Console& console) {
  if (settings.display.silent == 0) consoleText(console, ConsoleStream::Out, "終了. "_con);
}

bool mustBeReadFromLog(int boardIndex, const TallyTables& tally) {
  return tally.boardRecounts.needsRescan[static_cast<std::size_t>(boardIndex)] != 0;
}

bool sectionHasBoardsToRead(const Settings& settings, const TallyTables& tally) {
  for (int board = 0; board < MAX_BOARDS; ++board) {
    const auto b = static_cast<std::size_t>(board);
    if (settings.boardEnabled[b] != 0 && tally.boardPosts[b] > 0 && mustBeReadFromLog(board, tally)) return true;
  }
  return false;
}

BoardRecount recountBoard(int boardIndex, DosTextReader& log, const TallyTables& tally, const Settings& settings,
                          Console& console, LearnedFromLog learned) {
  BoardRecount recount{{}, {}, std::move(learned)};
  if (!mustBeReadFromLog(boardIndex, tally)) {
    // What reading the board would give: it would learn no ID number and no name, as the scan has
    // mapped and named every one of its messages already.
    recount.counts = keptBoardCounts(boardIndex, tally);
    printDots(settings, recount.counts.totalPosts, console);
  } else {
    recount.outcome = recountFromLog(boardIndex, log, settings, tally, recount.counts, recount.learned, console);
  }
  return recount;
}

BoardRecount rescanBoard(int boardIndex, DosTextReader& log, ReportFile& report, const Settings& settings,
                         const TallyTables& tally, LearnedFromLog learned, PrintedIds& printedIds, Console& console) {
  beginBoardLine(boardIndex, settings, console);
  BoardRecount recount = recountBoard(boardIndex, log, tally, settings, console, std::move(learned));
  if (!recount.outcome.ok()) return recount;
  endBoardLine(settings, console);
  writeRecountTable(boardIndex, recount, report, settings, tally, printedIds, console);
  return recount;
}

void printKeptBoardLines(int boardIndex, const Settings& settings, const TallyTables& tally, Console& console) {
  const std::uint64_t posts = tally.boardPosts[static_cast<std::size_t>(boardIndex)];
  beginBoardLine(boardIndex, settings, console);
  printDots(settings, posts, console);
  endBoardLine(settings, console);
  if (posts > 0) printSortByPosts(settings.board.sort != 0, settings, console);
}

void writeRecountTable(int boardIndex, const BoardRecount& recount, ReportFile& report, const Settings& settings,
                       const TallyTables& tally, PrintedIds& printedIds, Console& console) {
  // A board without a counted post has no table, and no order is made for it.
  if (recount.counts.totalPosts == 0) return;
  const RankOrder order =
      sortByPosts(recount.counts.idPosts, recount.learned.maxIdNo, settings.board.sort != 0, settings, console);
  writeBoardIdTable(boardIndex, report, settings, tally, recount.counts, order, recount.learned, printedIds);
}
