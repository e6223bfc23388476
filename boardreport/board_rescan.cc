// A board's recount, from the counts kept by the scan or by reading the log again.
#include "boardreport/board_rescan.h"

#include <algorithm>
#include <new>

#include "boardreport/board_id_table.h"
#include "boardreport/hazard_windows.h"
#include "platform/fatal_stops.h"
#include "tally/log_records.h"
#include "tally/record_loop.h"

namespace {

void clearBoardCounts(TallyTables& tables) {
  tables.idPosts.fill(0);
  tables.idRes.fill(0);
  tables.rankOrder = TallyTables::identityOrder();
  tables.totalPosts = 0;
  tables.totalRes = 0;
}

// A progress dot every this many counted messages; 0 for none.
std::uint64_t dotInterval(const Settings& settings) {
  if (settings.display.silent != 0 || settings.display.period <= 0) return 0;
  return static_cast<std::uint64_t>(settings.display.period);
}

// The board's messages counted again into the tables until its count is reached, with a dot at
// each multiple of the interval.
struct BoardReading {
  std::size_t board;
  std::uint64_t stopCount;
  std::uint64_t dots;
  TallyTables& tables;
  Console& console;

  bool enough() const { return tables.totalPosts >= stopCount; }

  bool count(const LogRecord& record, int idNo) {
    tables.maxIdNo = std::max(tables.maxIdNo, static_cast<std::int16_t>(idNo));
    try {
      countReread(record, static_cast<std::size_t>(idNo), board, tables);
    } catch (const std::bad_alloc&) {
      return false;
    }
    if (dots > 0 && tables.totalPosts % dots == 0) consoleDot(console);
    return true;
  }
};

// Reads the board's messages from its first counted one until its count is reached, with the
// scan's records and period test; only this board's messages are selected, whatever the board set.
StageOutcome readBoardFromLog(int boardIndex, DosTextReader& log, const Settings& settings, TallyTables& tables,
                              Console& console) {
  const auto board = static_cast<std::size_t>(boardIndex);
  RecordFilter filter{settings.periodStart, settings.periodEnd, {}};
  filter.boards[board] = 1;
  if (!dosSeek(log, tables.boardFirstOffset[board])) return {BOARD_STAGE_FAILED};
  BoardReading reading{board, tables.boardPosts[board], dotInterval(settings), tables, console};
  if (readRecords(log, UINT64_MAX, filter, settings, reading) == RecordsEnd::Stopped) return {OUT_OF_MEMORY};
  return {};
}

// The dots of a recount that was not read message by message: one for each multiple of the
// interval among its counted messages.
void printDots(const Settings& settings, const TallyTables& tables, Console& console) {
  const std::uint64_t dots = dotInterval(settings);
  if (dots > 0) {
    for (std::uint64_t i = tables.totalPosts / dots; i > 0; --i) consoleDot(console);
  }
}

// The board's recount from the log: its kept counts mended around the hazards, or, where they
// cannot be, the board read whole.
StageOutcome recountFromLog(int boardIndex, DosTextReader& log, const Settings& settings, TallyTables& tables,
                            Console& console) {
  switch (mendAroundHazards(boardIndex, log, settings, tables)) {
    case MendedRecount::Counted:
      printDots(settings, tables, console);
      break;
    case MendedRecount::ReadWhole: {
      clearBoardCounts(tables);
      StageOutcome read = readBoardFromLog(boardIndex, log, settings, tables, console);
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

// The counts that the scan kept for the board, which are what reading it from the log would give.
// Reading it would raise no maxIdNo and record no name: the scan has mapped and named every one of
// its messages already.
void takeKeptCountsWithDots(int boardIndex, const Settings& settings, TallyTables& tables, Console& console) {
  takeKeptCounts(boardIndex, tables);
  printDots(settings, tables, console);
}

}  // namespace

StageOutcome rescanBoard(int boardIndex, DosTextReader& log, ReportFile& report, const Settings& settings,
                         TallyTables& tables, PrintedIds& printedIds, Console& console, const BoardOrders* orders) {
  const bool silent = settings.display.silent != 0;
  clearBoardCounts(tables);
  if (!silent) consolePrintf(console, ConsoleStream::Out, "ボード %2d 集計中."_con, boardIndex + 1);
  const std::int16_t* sorted = nullptr;
  if (tables.boardRecounts.needsRescan[static_cast<std::size_t>(boardIndex)] != 0) {
    StageOutcome read = recountFromLog(boardIndex, log, settings, tables, console);
    if (!read.ok()) return read;
  } else {
    takeKeptCountsWithDots(boardIndex, settings, tables, console);
    if (orders != nullptr) sorted = keptBoardOrder(*orders, boardIndex);
  }
  if (!silent) consoleText(console, ConsoleStream::Out, "終了. "_con);
  writeBoardIdTable(boardIndex, report, settings, tables, printedIds, console, sorted);
  return {};
}
