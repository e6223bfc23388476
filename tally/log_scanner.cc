// The message log scanner: one pass over the log, a record at each header line.
//
// Nearly every line of a log is message text that fails the header test on its first byte; the
// reader passes over such lines in bulk, a few instructions each, without handing them out. The
// other lines are read as pieces in place, and only a record's three lines are parsed.
#include "tally/log_scanner.h"

#include <new>

#include "platform/system_info.h"
#include "tally/log_records.h"
#include "tally/member_ids.h"

namespace {

const Stop OUT_OF_MEMORY{42, ConsoleStream::Err, &"\n\nメモリが足りません。"_con};

void clearIdTables(TallyTables& tables) {
  tables.idPosts.fill(0);
  tables.idRes.fill(0);
  for (auto& handle : tables.idHandle) handle.reset();
  tables.rankOrder = TallyTables::identityOrder();
}

void clearBoardTables(TallyTables& tables) {
  for (auto& name : tables.boardName) name.reset();
  tables.boardFirstOffset.fill(0);
  tables.boardRes.fill(0);
  tables.boardPosts.fill(0);
  BoardRecounts& recounts = tables.boardRecounts;
  for (auto& board : recounts.ids) board.fill({});
  recounts.unaddedCount = 0;
  recounts.needsRescan.fill(0);
  recounts.hazards = 0;
  recounts.boardHazards.fill(0);
  recounts.otherHazardsAtFirst.fill(0);
}

// A selected message whose subject line is a header line, guests' included: a rescan of another
// board reads that line as a header.
void noteHazard(const LogRecord& record, BoardRecounts& recounts) {
  ++recounts.hazards;
  ++recounts.boardHazards[static_cast<std::size_t>(record.boardIndex())];
}

// Where a kept message's ID number and board index stand in its BoardRecounts::unadded entry.
constexpr int KEPT_ID_SHIFT = 1;
constexpr int KEPT_BOARD_SHIFT = 12;
static_assert(MAX_IDS <= 1 << (KEPT_BOARD_SHIFT - KEPT_ID_SHIFT));

void addKeptMessages(BoardRecounts& recounts) {
  for (std::size_t i = 0; i < recounts.unaddedCount; ++i) {
    const std::uint32_t message = recounts.unadded[i];
    const std::uint32_t id = (message >> KEPT_ID_SHIFT) & ((1u << (KEPT_BOARD_SHIFT - KEPT_ID_SHIFT)) - 1);
    BoardIdCounts& counts = recounts.ids[message >> KEPT_BOARD_SHIFT][id];
    ++counts.posts;
    counts.res += message & 1;
  }
  recounts.unaddedCount = 0;
}

// Keeps the message for its board's rescan. A hazard of another board since the board's first
// message lies inside the stretch that the rescan reads.
void keepForRescan(const LogRecord& record, std::size_t board, std::size_t id, bool first, BoardRecounts& recounts) {
  const std::uint64_t otherHazards = recounts.hazards - recounts.boardHazards[board];
  if (first) {
    recounts.otherHazardsAtFirst[board] = otherHazards;
  } else if (otherHazards != recounts.otherHazardsAtFirst[board]) {
    recounts.needsRescan[board] = 1;
  }
  recounts.unadded[recounts.unaddedCount++] =
      static_cast<std::uint32_t>(board << KEPT_BOARD_SHIFT | id << KEPT_ID_SHIFT | (record.isReply ? 1 : 0));
  if (recounts.unaddedCount == recounts.unadded.size()) addKeptMessages(recounts);
}

void countMessage(const LogRecord& record, int idNo, const Settings& settings, TallyTables& tables) {
  const auto board = static_cast<std::size_t>(record.boardIndex());
  const auto hour = static_cast<std::size_t>(record.time.time.hour);
  const auto id = static_cast<std::size_t>(idNo);
  const bool first = tables.boardPosts[board] == 0;
  if (first) tables.boardFirstOffset[board] = record.offset;
  keepForRescan(record, board, id, first, tables.boardRecounts);
  ++tables.totalPosts;
  ++tables.boardPosts[board];
  ++tables.hourPosts[hour];
  ++tables.idPosts[id];
  if (settings.idHour.calc != 0) ++tables.idHourPosts[id][hour];
  if (record.isReply) {
    ++tables.totalRes;
    ++tables.idRes[id];
    ++tables.boardRes[board];
    ++tables.hourRes[hour];
  }
}

// The first handle of the ID and the first name of the board are kept; later ones are not.
void recordNames(const LogRecord& record, int idNo, TallyTables& tables) {
  auto& handle = tables.idHandle[static_cast<std::size_t>(idNo)];
  if (!handle) handle.emplace(record.header.handle.view());
  auto& name = tables.boardName[static_cast<std::size_t>(record.boardIndex())];
  if (!name) name.emplace(record.time.boardName.view());
}

}  // namespace

StageOutcome scanLog(DosTextReader& log, const Settings& settings, TallyTables& tables, Console& console) {
  consoleText(console, ConsoleStream::Out, "変数初期化中..."_con);
  clearIdTables(tables);
  consoleText(console, ConsoleStream::Out, "..."_con);
  clearBoardTables(tables);
  consoleText(console, ConsoleStream::Out, " 終了.\n"_con);
  consoleText(console, ConsoleStream::Out, "集計中."_con);

  const RecordFilter filter{settings.periodStart, settings.periodEnd, settings.boardEnabled};
  // A dot each time totalPosts reaches a multiple of the interval, counted down rather than divided.
  const std::uint64_t dotInterval = settings.display.period > 0 ? static_cast<std::uint64_t>(settings.display.period) : 0;
  std::uint64_t untilDot = dotInterval > 0 ? dotInterval - tables.totalPosts % dotInterval : 0;
  LogRecord record;
  Piece piece;
  for (;;) {
    tables.lineCount += skipNonHeaderLines(log);
    if (!dosReadPiece(log, piece)) break;
    ++tables.lineCount;
    if (!isHeaderLine(piece)) continue;
    RecordVerdict verdict = readRecord(log, piece, filter, record);
    tables.lineCount += static_cast<unsigned>(record.linesRead);
    if (verdict == RecordVerdict::Skipped) continue;
    if (record.subjectIsHeader) noteHazard(record, tables.boardRecounts);
    int idNo = idNoFromId(record.header.idText.view(), settings, tables);
    if (idNo < 0) continue;
    countMessage(record, idNo, settings, tables);
    try {
      recordNames(record, idNo, tables);
    } catch (const std::bad_alloc&) {
      return {.ok = false, .stop = OUT_OF_MEMORY};
    }
    if (dotInterval > 0 && --untilDot == 0) {
      consoleDot(console);
      untilDot = dotInterval;
    }
  }
  addKeptMessages(tables.boardRecounts);
  if (log.readError) return {.ok = false, .stop = std::nullopt};

  consolePrintf(console, ConsoleStream::Out, "終了。\n全 %lu 行, 最大ID番号 %s.\nAvailable memory %lu bytes.\n"_con,
                static_cast<unsigned long>(tables.lineCount), formatId(tables.maxIdNo, settings).c_str(),
                freeMemoryBytes());
  // The heap's integrity would be checked here; this platform offers no such check.
  return {};
}
