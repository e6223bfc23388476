// board_bench: times the board-by-board stage alone on a log, after one scan, best of several runs.
//
//   board_bench LOGFILE [RUNS] [--read-every-board]
//
// The stage writes sorted per-board tables with rank numbers to /dev/null. With --read-every-board
// every board is marked as needing its rescan, so that each is read from the log again. Prints the
// best time in seconds; bench/full_run_bench.sh sets it beside the whole run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "boardreport/board_pass.h"
#include "platform/console.h"
#include "platform/dos_text_reader.h"
#include "platform/report_file.h"
#include "settings/settings.h"
#include "tally/log_scanner.h"
#include "tally/tally_tables.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: board_bench LOGFILE [RUNS] [--read-every-board]\n", stderr);
    return 2;
  }
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  const bool readEveryBoard = argc > 3 && std::strcmp(argv[3], "--read-every-board") == 0;
  std::FILE* devNull = std::fopen("/dev/null", "w");
  Console console;
  console.out = devNull;
  console.err = devNull;
  auto settings = std::make_unique<Settings>();
  settings->board.sort = 1;
  settings->id.sort = 1;
  DosTextReader log;
  if (!dosOpen(log, argv[1])) {
    std::fprintf(stderr, "board_bench: cannot open %s\n", argv[1]);
    return 1;
  }
  ScannedLog scan = scanLog(log, tallyTablesFor(tallyShapeFor(*settings, false)), *settings, console);
  const std::unique_ptr<TallyTables>& scanned = scan.tally;
  if (!scan.outcome.ok()) {
    std::fputs("board_bench: the scan failed\n", stderr);
    return 1;
  }
  if (readEveryBoard) markEveryBoardForReading(scanned->boardRecounts);
  int marked = 0;
  for (std::uint8_t mark : scanned->boardRecounts.needsRescan) marked += mark;

  double best = 0;
  for (int run = 0; run < runs; ++run) {
    ReportFile report;
    if (!reportCreate(report, "/dev/null")) return 1;
    auto start = std::chrono::steady_clock::now();
    const BoardPassResult pass = boardByBoardPass(log, report, *settings, *scanned, console);
    bool written = reportClose(report);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!pass.outcome.ok() || !written) {
      std::fputs("board_bench: the stage failed\n", stderr);
      return 1;
    }
    if (run == 0 || seconds < best) best = seconds;
  }
  dosClose(log);
  std::printf("%.3f\n", best);
  std::fprintf(stderr, "board_bench: %d of the boards read from the log, best of %d runs %.3f s\n", marked, runs, best);
  std::fclose(devNull);
  return 0;
}
