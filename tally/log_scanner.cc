// The message log scan: counts the log into an empty tally, in one stretch or several, and reports.
#include "tally/log_scanner.h"

#include <utility>

#include "platform/fatal_stops.h"
#include "platform/system_info.h"
#include "tally/member_ids.h"
#include "tally/parallel_scan.h"
#include "tally/stretch_scan.h"

ScannedLog scanLog(DosTextReader& log, std::unique_ptr<TallyTables> empty, const Settings& settings, Console& console,
                   const ScanPlan& plan) {
  ScannedLog scanned{{}, std::move(empty)};
  TallyTables& tables = *scanned.tally;
  // The tally comes empty from tallyTablesFor; this line reports the tables set up.
  consoleText(console, ConsoleStream::Out, "変数初期化中...... 終了.\n集計中."_con);

  ProgressDots dots{&console, 0, 0};
  if (settings.display.period > 0) {
    dots.interval = static_cast<std::uint64_t>(settings.display.period);
    dots.untilDot = dots.interval;
  }
  const StretchEnd end = scanInStretches(log, plan, settings, tables, dots);
  log.stopAt = UINT64_MAX;
  if (end.outOfMemory) {
    scanned.outcome = {OUT_OF_MEMORY};
    return scanned;
  }
  // A log cut short while it was read may have given zero bytes without a read failing.
  if (end.readError || !dosSizeKept(log)) {
    scanned.outcome = {SCAN_FAILED};
    return scanned;
  }
  settleRescans(tables);

  consolePrintf(console, ConsoleStream::Out, "終了。\n全 %llu 行, 最大ID番号 %s.\nAvailable memory %llu bytes.\n"_con,
                static_cast<unsigned long long>(tables.lineCount), formatId(tables.maxIdNo, settings).c_str(),
                static_cast<unsigned long long>(freeMemoryBytes()));
  // The heap's integrity would be checked here; this platform offers no such check.
  return scanned;
}
