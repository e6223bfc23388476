// Fuzz target: the log scanner over arbitrary bytes, in one pass and in stretches read by several
// threads (which must count the same), every board's recount mended around the hazards against
// reading it whole from the log (which must count and learn the same), then every sort over what
// it counted.
//
// Byte 0 picks settings (bit 0: [Env] Pass42 off, bit 1: [ID_hour] Calc, bit 2: a one-month
// period, bit 3: odd boards only, bit 4: [Display] Period 1; bits 5 to 7: 2 to 9 threads for the
// scan in stretches, each as short as it may be); the rest is the log. The stretches' leads are
// 1 to 1024 bytes, by the log's length, so that the threads count parts of a log this short.
#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>

#include "boardreport/board_rescan.h"
#include "fuzz_files.h"
#include "platform/dos_text_reader.h"
#include "rank/rank_sorts.h"
#include "settings/settings.h"
#include "tally/log_scanner.h"
#include "tally/tally_tables.h"

namespace {

// What a scan counts, for comparing two scans of one log.
auto countedFields(const TallyTables& t) {
  const BoardRecounts& r = t.boardRecounts;
  return std::tie(t.idPosts, t.idRes, t.idHandle, t.idHourPosts, t.boardPosts, t.boardRes, t.boardName,
                  t.boardFirstOffset, t.hourPosts, t.hourRes, t.totalPosts, t.totalRes, t.lineCount, t.maxIdNo, r.kept,
                  r.needsRescan, r.hazards, r.boardHazards, r.otherHazardsAtFirst, r.otherHazardsAtLast, r.hazardList,
                  r.hazardsListed, r.lastMessages);
}

std::unique_ptr<TallyTables> scanned(const std::string& path, const Settings& settings, const ScanPlan& plan,
                                     StageOutcome& outcome) {
  Console console = silentConsole();
  DosTextReader log;
  if (!dosOpen(log, path)) return nullptr;
  ScannedLog scan = scanLog(log, tallyTablesFor(tallyShapeFor(settings, false)), settings, console, plan);
  dosClose(log);
  outcome = scan.outcome;
  return std::move(scan.tally);
}

// What a board's recount counts and learns.
auto recountedFields(const BoardRecount& recount) {
  return std::tie(recount.counts, recount.learned.idHandle, recount.learned.boardName, recount.learned.maxIdNo);
}

// Each board of the log recounted in board order as the board stage does, mended around the
// hazards and read whole: true when the two agree board after board.
bool recountsAgree(const std::string& path, const Settings& settings, const TallyTables& tables) {
  auto mendEvery = std::make_unique<TallyTables>(tables);
  mendEvery->boardRecounts.needsRescan.fill(1);
  auto readEvery = std::make_unique<TallyTables>(tables);
  markEveryBoardForReading(readEvery->boardRecounts);
  DosTextReader log;
  if (!dosOpen(log, path)) return true;
  Console console = silentConsole();
  BoardRecount mended{{}, {}, nothingLearnedYet(tables)};
  BoardRecount whole{{}, {}, nothingLearnedYet(tables)};
  bool agree = true;
  for (int board = 0; board < MAX_BOARDS && agree; ++board) {
    if (settings.boardEnabled[board] == 0 || tables.boardPosts[board] == 0) continue;
    mended = recountBoard(board, log, *mendEvery, settings, console, std::move(mended.learned));
    whole = recountBoard(board, log, *readEvery, settings, console, std::move(whole.learned));
    agree = mended.outcome.ok() == whole.outcome.ok() &&
            (!mended.outcome.ok() || recountedFields(mended) == recountedFields(whole));
  }
  dosClose(log);
  return agree;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t choices = data[0];
  const std::string path = fuzzFolder() + "/MSG.LOG";
  writeFuzzFile(path, data + 1, size - 1);

  Settings settings;
  settings.id.sort = 1;
  if (choices & 1) settings.env.pass42 = 0;
  if (choices & 4) {
    settings.periodStart = {1996, 4, 1, 0, 0, 0};
    settings.periodEnd = {1996, 4, 30, 23, 59, 59};
  }
  if (choices & 8) {
    for (int b = 0; b < MAX_BOARDS; b += 2) settings.boardEnabled[b] = 0;
  }
  if (choices & 16) settings.display.period = 1;
  if (choices & 2) settings.idHour.calc = 1;

  StageOutcome outcome;
  const auto tables = scanned(path, settings, {}, outcome);
  if (tables == nullptr) return 0;
  const ScanPlan stretches{.threads = 2u + (choices >> 5), .minStretchBytes = 1, .leadBytes = 1 + (size - 1) % 1024};
  StageOutcome stretchedOutcome;
  const auto stretched = scanned(path, settings, stretches, stretchedOutcome);
  if (stretched == nullptr || stretchedOutcome.ok() != outcome.ok() ||
      (outcome.ok() && countedFields(*stretched) != countedFields(*tables))) {
    __builtin_trap();
  }
  if (!outcome.ok()) return 0;
  if (!recountsAgree(path, settings, *tables)) __builtin_trap();
  Console console = silentConsole();
  sortByPosts(*tables, settings.id.sort != 0, settings, console);
  sortByNew(*tables, settings, console);
  sortByRes(*tables, settings, console);
  if (settings.idHour.calc != 0) {
    for (int hour = 0; hour < MAX_HOURS; ++hour) topOfHour(*tables, settings, console, hour);
  }
  return 0;
}
