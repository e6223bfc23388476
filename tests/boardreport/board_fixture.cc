// Log records, the scan and the board-by-board pass for the board-by-board tests.
#include "boardreport/board_fixture.h"

#include <gtest/gtest.h>

#include <utility>

#include "boardreport/board_pass.h"
#include "platform/dos_text_reader.h"
#include "platform/report_file.h"
#include "support/test_support.h"
#include "tally/log_scanner.h"

// Builds log text line by line and runs the scan, then the board-by-board pass, over real files in
// temporary directories. The message builder joins the three line builders and a body line. The
// scan and the pass share one open reader, and the tables that the scan fills are what the pass
// reads next. The report file and the console text are read back into the result for tests to
// compare.
std::string headerLine(const std::string& id, const std::string& handle, int number) {
  return "Message  #" + std::to_string(number) + " is from: " + id + " " + handle + "\r\n";
}

std::string timeLine(const std::string& stamp, int board, const std::string& boardName) {
  return "Time: " + stamp + " Section " + std::to_string(board) + ": " + boardName + "\r\n";
}

std::string subjectLine(const std::string& subject) { return "Subj: " + subject + "\r\n"; }

std::string message(const std::string& id, const std::string& handle, const std::string& stamp, int board,
                    const std::string& boardName, const std::string& subject) {
  return headerLine(id, handle) + timeLine(stamp, board, boardName) + subjectLine(subject) + "body\r\n";
}

namespace {

std::unique_ptr<TallyTables> scanned(DosTextReader& reader, const Settings& settings) {
  CapturedConsole dropped;
  // The false asks for no page, so no table of days is made; posts per ID and hour still follow
  // the settings.
  ScannedLog scan = scanLog(reader, tallyTablesFor(tallyShapeFor(settings, false)), settings, dropped.console());
  EXPECT_TRUE(scan.outcome.ok());
  // The tally is a member of a local, not a local itself, so its unique_ptr has to be moved out
  // explicitly.
  return std::move(scan.tally);
}

}  // namespace

std::unique_ptr<TallyTables> scanFile(const std::string& logPath, const Settings& settings) {
  DosTextReader reader;
  EXPECT_TRUE(dosOpen(reader, logPath));
  auto tables = scanned(reader, settings);
  dosClose(reader);
  return tables;
}

PassRun scanAndPass(const std::string& logPath, const Settings& settings, bool readEveryBoard, unsigned threads,
                    const std::function<void()>& betweenStages) {
  PassRun run;
  DosTextReader reader;
  EXPECT_TRUE(dosOpen(reader, logPath));
  run.tables = scanned(reader, settings);
  // This must come between the scan, which fills these tables, and the pass, which reads the
  // marks.
  if (readEveryBoard) markEveryBoardForReading(run.tables->boardRecounts);
  if (betweenStages) betweenStages();

  TempDir dir;
  ReportFile report;
  EXPECT_TRUE(reportCreate(report, dir / "MSG.RNK"));
  CapturedConsole console;
  BoardPassResult pass = boardByBoardPass(reader, report, settings, *run.tables, console.console(), threads);
  run.outcome = pass.outcome;
  run.learned = std::move(pass.learned);
  EXPECT_TRUE(reportClose(report));
  dosClose(reader);
  run.report = readFile(dir / "MSG.RNK");
  // All standard output comes first, then all error output, so the order in which the two were
  // interleaved is lost.
  run.console = console.out() + console.err();
  return run;
}

PassRun scanTextAndPass(const std::string& log, const Settings& settings, bool readEveryBoard, unsigned threads) {
  TempDir dir;
  // The directory is declared in this function so that it outlives the pass, which opens the log
  // by its path.
  writeFile(dir / "MSG.LOG", log);
  return scanAndPass(dir / "MSG.LOG", settings, readEveryBoard, threads);
}
