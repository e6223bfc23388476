// scan_bench: times the log scan alone on a log file, with the default settings, best of several runs.
//
//   scan_bench LOGFILE [RUNS]
//
// Prints the best time in seconds and what was counted; bench/scan_bench.sh sets it against wc -l.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/console.h"
#include "platform/dos_text_reader.h"
#include "settings/settings.h"
#include "tally/log_scanner.h"
#include "tally/tally_tables.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: scan_bench LOGFILE [RUNS]\n", stderr);
    return 2;
  }
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  std::FILE* devNull = std::fopen("/dev/null", "w");
  Console console;
  console.out = devNull;
  console.err = devNull;
  double best = 0;
  std::unique_ptr<TallyTables> tables;
  for (int run = 0; run < runs; ++run) {
    Settings settings;
    tables.reset();
    auto empty = tallyTablesFor(tallyShapeFor(settings, false));
    DosTextReader log;
    if (!dosOpen(log, argv[1])) {
      std::fprintf(stderr, "scan_bench: cannot open %s\n", argv[1]);
      return 1;
    }
    auto start = std::chrono::steady_clock::now();
    ScannedLog scan = scanLog(log, std::move(empty), settings, console);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    tables = std::move(scan.tally);
    dosClose(log);
    if (!scan.outcome.ok()) {
      std::fputs("scan_bench: the scan failed\n", stderr);
      return 1;
    }
    if (run == 0 || seconds < best) best = seconds;
  }
  std::printf("%.3f\n", best);
  std::fprintf(stderr, "scan_bench: %llu lines, %llu messages counted, best of %d runs %.3f s\n",
               static_cast<unsigned long long>(tables->lineCount), static_cast<unsigned long long>(tables->totalPosts),
               runs, best);
  std::fclose(devNull);
  return 0;
}
