// The run sequence: long options, settings, command line, files, scan, sort, main report,
// board-by-board report and the closing article, with the fatal message and exit status of every
// failure. The report, and the page of the tally when one is asked for, replace their targets only
// when the sequence ends with status 0.
#include "driver/run_driver.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "boardreport/board_pass.h"
#include "driver/check_command.h"
#include "driver/command_line.h"
#include "driver/long_options.h"
#include "driver/page_file.h"
#include "driver/scan_threads.h"
#include "htmlreport/html_page.h"
#include "platform/console_encoding.h"
#include "platform/dos_text_reader.h"
#include "platform/fatal_stops.h"
#include "platform/path_encoding.h"
#include "platform/pending_file.h"
#include "platform/report_file.h"
#include "platform/stop.h"
#include "platform/system_info.h"
#include "rank/rank_sorts.h"
#include "report/main_report.h"
#include "report/upload_framing.h"
#include "settings/profile_file.h"
#include "settings/profile_location.h"
#include "settings/settings.h"
#include "settings/settings_loader.h"
#include "tally/log_scanner.h"
#include "tally/tally_tables.h"

namespace {

// The size of the ID-by-hour table, as the shortfall message counts it.
constexpr std::uint64_t ID_HOUR_TABLE_BYTES = 96000;

// The files of a run, open from their opening until the run ends: the log, the report and the page
// (when one is asked for). However the run ends, the log is closed and a report or page that was
// not put in place is discarded, its target left as it was.
struct OpenFiles {
  DosTextReader log;
  ReportFile report;
  PageFile page;

  OpenFiles() = default;
  OpenFiles(const OpenFiles&) = delete;
  OpenFiles& operator=(const OpenFiles&) = delete;
  ~OpenFiles() {
    dosClose(log);
    reportDiscard(report);
    pageDiscard(page);
  }
};

// Writes the stop's message and gives its exit status; the files close as the run returns.
int stopRun(Console& console, const Stop& stop) {
  writeStopMessage(console, stop);
  return stop.status;
}

// The line after an open failure that tells why: the name as given and the C library's text.
void writeReason(Console& console, const std::string& name, int error) {
  consoleBytes(console, ConsoleStream::Err, "tlz: ");
  consoleName(console, ConsoleStream::Err, name);
  consoleBytes(console, ConsoleStream::Err, std::string(": ") + std::strerror(error) + "\n");
}

// A byte count with a comma between groups of three digits (15,530).
std::string groupedDigits(std::uint64_t count) {
  const std::string digits = std::to_string(count);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

// The ends of a run before its banner, whose texts are written by the time they are given.
const Stop ANSWERED{0, ConsoleStream::Out, nullptr};
const Stop OPTION_REFUSED{1, ConsoleStream::Err, nullptr};

// The long options that end the process before the banner: the help or the version (ANSWERED), a
// refused option or a given profile that cannot be read (OPTION_REFUSED). Ok for a run.
StageOutcome endBeforeTheRun(const OptionsRead& options, Console& console) {
  switch (options.verdict) {
    case OptionsVerdict::Help:
      consoleBytes(console, ConsoleStream::Out, helpText());
      return {ANSWERED};
    case OptionsVerdict::Version:
      consoleBytes(console, ConsoleStream::Out, versionLine());
      return {ANSWERED};
    case OptionsVerdict::Refused:
      consoleBytes(console, ConsoleStream::Err, options.refusal);
      return {OPTION_REFUSED};
    case OptionsVerdict::Run:
      break;
  }
  if (!options.profile) return {};
  ProfileFile given;
  if (!profileOpen(given, *options.profile)) {
    const std::string reason = std::strerror(errno);
    consoleBytes(console, ConsoleStream::Err, "tlz: cannot read the profile ");
    consoleName(console, ConsoleStream::Err, *options.profile);
    consoleBytes(console, ConsoleStream::Err, ": " + reason + "\n");
    return {OPTION_REFUSED};
  }
  profileClose(given);
  return {};
}

// A TLZ_CONSOLE_ENCODING that names no known encoding is said once; auto applies.
void warnOfUnknownEncoding(Console& console) {
  const char* encoding = std::getenv("TLZ_CONSOLE_ENCODING");
  if (consoleEncodingKnown(encoding)) return;
  consoleBytes(console, ConsoleStream::Err,
               std::string("tlz: TLZ_CONSOLE_ENCODING '") + encoding + "' is not cp932, utf-8 or auto; auto is used\n");
}

}  // namespace

int runDriver(int argc, const char* const* argv, Console& console) {
  const OptionsRead options = readLongOptions(argc, argv);
  StageOutcome beforeTheRun = endBeforeTheRun(options, console);
  if (!beforeTheRun.ok()) return stopRun(console, *beforeTheRun.stop);
  warnOfUnknownEncoding(console);
  if (options.check) return runCheckCommand(options, executablePath(argc > 0 ? argv[0] : nullptr), console);
  const std::string profilePath =
      options.profile ? *options.profile
                      : locateProfile(executablePath(argc > 0 ? argv[0] : nullptr), std::getenv("XDG_CONFIG_HOME"),
                                      std::getenv("HOME"));

  auto loaded = std::make_unique<Settings>();

  consoleText(console, ConsoleStream::Out, "ZERVA Ranking集計 program version " TLZ_VERSION_TEXT "\n\n"_con);
  StageOutcome settingsRead = loadSettings(*loaded, profilePath, console);
  if (!settingsRead.ok()) return stopRun(console, *settingsRead.stop);
  consolePrintf(console, ConsoleStream::Out, "Available memory %llu bytes.\n\n"_con,
                static_cast<unsigned long long>(freeMemoryBytes()));

  CommandLine line;
  StageOutcome lineRead = parseCommandLine(options.arguments, line, *loaded, console);
  if (!lineRead.ok()) return stopRun(console, *lineRead.stop);
  // From here on the settings are frozen: what a stage derives from them is its own value.
  const Settings& settings = *loaded;
  if (options.html) {
    StageOutcome pageName = checkPageName(*options.html, line, console);
    if (!pageName.ok()) return stopRun(console, *pageName.stop);
  }

  // The tally's tables are made before the log is opened: a run without the memory for them
  // stops before it touches a file. Posts per day are counted only for the page, so that a run
  // without one is not slowed.
  std::unique_ptr<TallyTables> emptyTally;
  try {
    emptyTally = tallyTablesFor(tallyShapeFor(settings, options.html.has_value()));
  } catch (const DayTableShortage&) {
    return stopRun(console, OUT_OF_MEMORY);
  } catch (const std::bad_alloc&) {
    const std::uint64_t available = freeMemoryBytes();
    const std::uint64_t shortfall = available < ID_HOUR_TABLE_BYTES ? ID_HOUR_TABLE_BYTES - available : ID_HOUR_TABLE_BYTES;
    consolePrintf(console, ConsoleStream::Err, "メモリが足りません.\nあと %llu bytes 必要です。\n"_con,
                  static_cast<unsigned long long>(shortfall));
    return stopRun(console, NO_MEMORY_FOR_TABLES);
  }

  OpenFiles files;
  if (!dosOpen(files.log, line.logName)) {
    const int error = errno;
    writeStopMessage(console, LOG_NOT_OPENED);
    consoleName(console, ConsoleStream::Err, line.logName);
    consoleBytes(console, ConsoleStream::Err, "]\n");
    writeReason(console, line.logName, error);
    return LOG_NOT_OPENED.status;
  }
  // The report is written beside its target and replaces it only at the end of a successful run,
  // so that a failed run, or a log and report named the wrong way round, loses nothing.
  if (!reportCreateReplacing(files.report, line.reportName)) {
    const int error = errno;
    writeStopMessage(console, OUTPUT_NOT_OPENED);
    writeReason(console, line.reportName, error);
    return OUTPUT_NOT_OPENED.status;
  }
  // The page is written like the report: beside its target, put in place with it.
  if (options.html) {
    files.page.name = *options.html;
    if (!pageOpen(files.page)) {
      const int error = errno;
      writeStopMessage(console, OUTPUT_NOT_OPENED);
      writeReason(console, files.page.name, error);
      return OUTPUT_NOT_OPENED.status;
    }
  }

  // A log that is not mapped (a pipe) is read in one pass, and its mappable size is 0.
  const ScanPlan plan =
      scanPlanFor(std::getenv("TLZ_THREADS"), machineScanThreads(files.log.mappableSize), machineMemoryBudget());
  ScannedLog scanned = scanLog(files.log, std::move(emptyTally), settings, console, plan);
  if (!scanned.outcome.ok()) return stopRun(console, *scanned.outcome.stop);
  // From here on the tally is only read.
  const TallyTables& tally = *scanned.tally;
  consoleBytes(console, ConsoleStream::Out, "\n");
  if (tally.totalPosts == 0) return stopRun(console, NOTHING_COUNTED);

  const RankOrder idOrder = sortByPosts(tally, settings.id.sort != 0, settings, console);
  StageOutcome mainReport = writeMainReport(files.report, settings, tally, idOrder, console);
  if (!mainReport.ok()) return stopRun(console, *mainReport.stop);
  if (options.html) files.page.figures = std::make_unique<PageFigures>(runFigures(tally, settings));

  if (settings.board.calc != 0 && settings.env.easy == 0) {
    bool silent = settings.display.silent != 0;
    if (silent) consoleText(console, ConsoleStream::Out, "ボード別集計中..."_con);
    const BoardPassResult pass = boardByBoardPass(files.log, files.report, settings, tally, console, plan.threads);
    if (!pass.outcome.ok()) return stopRun(console, *pass.outcome.stop);
    // A write that failed in this stage shows in the report's error indicator.
    if (reportFailed(files.report)) return stopRun(console, BOARD_STAGE_FAILED);
    if (silent) consoleText(console, ConsoleStream::Out, "終了.\n"_con);
    if (files.page.figures) addBoardTables(*files.page.figures, tally, pass.recounted, pass.learned, settings);
  }

  if (settings.output.type == OUTPUT_UPLOAD) writeClosingArticle(files.report, settings);
  // A run that ends with status 0 has its whole report on disk: a full disk often shows only here.
  if (reportFailed(files.report)) return stopRun(console, OUTPUT_FAILED);
  if (files.page.figures && !pageWrite(files.page, htmlPage(*files.page.figures))) {
    return stopRun(console, OUTPUT_FAILED);
  }
  dosClose(files.log);
  PendingFile* const placed[] = {&files.report.placement, &files.page.placement};
  if (!reportClose(files.report) || !pendingPlace(placed)) return stopRun(console, OUTPUT_FAILED);
  if (console.outIsTerminal) {
    consolePrintf(console, ConsoleStream::Out, "出力ファイル: %s (%s bytes)\n"_con,
                  nameForConsole(line.reportName, console.outUtf8).c_str(),
                  groupedDigits(files.report.written).c_str());
  }
  return 0;
}
