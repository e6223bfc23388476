// Fuzz target: the log scanner over arbitrary bytes, then every sort over what it counted.
//
// Byte 0 picks settings (bit 0: [Env] Pass42 off, bit 1: [ID_hour] Calc, bit 2: a one-month
// period, bit 3: odd boards only, bit 4: [Display] Period 1); the rest is the log.
#include <cstdint>
#include <memory>

#include "fuzz_files.h"
#include "platform/dos_text_reader.h"
#include "rank/rank_sorts.h"
#include "settings/settings.h"
#include "tally/log_scanner.h"
#include "tally/tally_tables.h"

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
  auto tables = std::make_unique<TallyTables>();
  if (choices & 2) {
    settings.idHour.calc = 1;
    tables->idHourPosts.assign(MAX_IDS, {});
  }

  Console console = silentConsole();
  DosTextReader log;
  if (!dosOpen(log, path)) return 0;
  StageOutcome outcome = scanLog(log, settings, *tables, console);
  dosClose(log);
  if (!outcome.ok) return 0;
  sortByPosts(*tables, settings, console);
  sortByNew(*tables, settings, console);
  sortByRes(*tables, settings, console);
  if (settings.idHour.calc != 0) {
    for (int hour = 0; hour < MAX_HOURS; ++hour) sortByHour(*tables, settings, console, hour);
  }
  return 0;
}
