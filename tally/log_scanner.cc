// The message log scan: clears the tables, counts the log in one stretch or several, and reports.
#include "tally/log_scanner.h"

#include "platform/fatal_stops.h"
#include "platform/system_info.h"
#include "tally/member_ids.h"
#include "tally/parallel_scan.h"
#include "tally/stretch_scan.h"

namespace {

void clearIdTables(TallyTables& tables) {
  tables.idPosts.fill(0);
  tables.idRes.fill(0);
  for (auto& handle : tables.idHandle) handle.reset();
}

void clearBoardTables(TallyTables& tables) {
  for (auto& name : tables.boardName) name.reset();
  tables.boardFirstOffset.fill(0);
  tables.boardRes.fill(0);
  tables.boardPosts.fill(0);
  BoardRecounts& recounts = tables.boardRecounts;
  clearKept(recounts.kept);
  recounts.unaddedCount = 0;
  recounts.needsRescan.fill(0);
  recounts.hazards = 0;
  recounts.boardHazards.fill(0);
  recounts.otherHazardsAtFirst.fill(0);
  recounts.otherHazardsAtLast.fill(0);
  recounts.hazardList.clear();
  recounts.hazardsListed = true;
  for (auto& last : recounts.lastMessages) last.fill({});
}

}  // namespace

StageOutcome scanLog(DosTextReader& log, const Settings& settings, TallyTables& tables, Console& console,
                     const ScanPlan& plan) {
  consoleText(console, ConsoleStream::Out, "変数初期化中..."_con);
  clearIdTables(tables);
  consoleText(console, ConsoleStream::Out, "..."_con);
  clearBoardTables(tables);
  consoleText(console, ConsoleStream::Out, " 終了.\n"_con);
  consoleText(console, ConsoleStream::Out, "集計中."_con);

  ProgressDots dots{&console, 0, 0};
  if (settings.display.period > 0) {
    dots.interval = static_cast<std::uint64_t>(settings.display.period);
    dots.untilDot = dots.interval - tables.totalPosts % dots.interval;
  }
  const StretchEnd end = scanInStretches(log, plan, settings, tables, dots);
  log.stopAt = UINT64_MAX;
  if (end.outOfMemory) return {OUT_OF_MEMORY};
  // A log cut short while it was read may have given zero bytes without a read failing.
  if (end.readError || !dosSizeKept(log)) return {SCAN_FAILED};
  settleRescans(tables);

  consolePrintf(console, ConsoleStream::Out, "終了。\n全 %llu 行, 最大ID番号 %s.\nAvailable memory %llu bytes.\n"_con,
                static_cast<unsigned long long>(tables.lineCount), formatId(tables.maxIdNo, settings).c_str(),
                static_cast<unsigned long long>(freeMemoryBytes()));
  // The heap's integrity would be checked here; this platform offers no such check.
  return {};
}
