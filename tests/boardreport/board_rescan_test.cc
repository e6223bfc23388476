// A board's recount: its console line, the counts kept by the scan against reading the log again,
// and how far the log is read.
#include "boardreport/board_rescan.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <functional>
#include <memory>

#include "boardreport/board_fixture.h"
#include "boardreport/board_id_table.h"
#include "boardreport/board_pass.h"
#include "platform/cp932.h"
#include "report/report_fixture.h"
#include "support/test_support.h"

namespace {

const char* const STAMP = "96/05/12 10:00:00";

Settings abcSettings() {
  Settings settings;
  settings.env.idNam = "ABC";
  return settings;
}

// posts messages on board, from ABC001..ABC005 in turn.
std::string boardMessages(int board, int posts) {
  std::string log;
  for (int i = 0; i < posts; ++i) {
    log += message("ABC00" + std::to_string(i % 5 + 1), "h", STAMP, board, "b", i % 2 == 0 ? "x" : "Re: x");
  }
  return log;
}

TEST(RescanBoard, ConsoleLine) {
  const struct Case {
    int board;
    int posts;
    std::int16_t period, silent, sort;
    const char* console;
  } cases[] = {
      {7, 95, 40, 0, 1, "ボード  7 集計中...終了. ソート中...終了.\n"},
      {7, 95, 40, 0, 0, "ボード  7 集計中...終了. \b\n"},
      {7, 80, 40, 0, 0, "ボード  7 集計中...終了. \b\n"},
      {7, 79, 40, 0, 0, "ボード  7 集計中..終了. \b\n"},
      {7, 39, 40, 0, 0, "ボード  7 集計中.終了. \b\n"},
      {12, 3, 1, 0, 0, "ボード 12 集計中....終了. \b\n"},
      {12, 3, 0, 0, 0, "ボード 12 集計中.終了. \b\n"},
      {12, 3, -1, 0, 1, "ボード 12 集計中.終了. ソート中...終了.\n"},
      {99, 95, 40, 1, 1, ""},
      {99, 95, 40, 1, 0, ""},
  };
  for (const Case& c : cases) {
    Settings settings = abcSettings();
    settings.display.period = c.period;
    settings.display.silent = c.silent;
    settings.board.sort = c.sort;
    const std::string log = boardMessages(c.board, c.posts);
    for (bool readEveryBoard : {false, true}) {
      PassRun run = scanTextAndPass(log, settings, readEveryBoard);
      EXPECT_EQ(run.console, toCp932(c.console)) << c.board << " " << c.posts << " " << c.period;
    }
  }
}

// A message of the board, in the period, whose subject line is a quoted header and whose body
// holds a Time line of readBoard and a subject: what a reader that opens a record at the quoted
// header sees as one more message of readBoard, from ABC004.
std::string quotingMessage(const std::string& id, int board, int readBoard, const std::string& quotedHandle) {
  return headerLine(id, "q") + timeLine(STAMP, board, "b") + headerLine("ABC004", quotedHandle, 9) +
         timeLine(STAMP, readBoard, "b") + subjectLine("Re: quoted");
}

std::string guestQuoting(int board, int readBoard) {
  return headerLine("GUEST", "g") + timeLine(STAMP, board, "b") + headerLine("ABC004", "guest quote", 9) +
         timeLine(STAMP, readBoard, "b") + subjectLine("quoted");
}

TEST(RescanBoard, KeptCountsStandUnlessAnotherBoardsHeaderSubjectLiesBetween) {
  const std::string three = message("ABC001", "h", STAMP, 3, "b", "x");
  const std::string outOfPeriod = headerLine("ABC002", "q") + timeLine("96/07/01 10:00:00", 5, "b") +
                                  headerLine("ABC004", "q4", 9) + timeLine(STAMP, 3, "b") + subjectLine("s");
  const std::string offBoard = headerLine("ABC002", "q") + timeLine(STAMP, 6, "b") + headerLine("ABC004", "q4", 9) +
                               timeLine(STAMP, 3, "b") + subjectLine("s");
  const std::string badTime = headerLine("ABC002", "q") + "Time: 96/05/12 10:00 Section 5: b\r\n" +
                              headerLine("ABC004", "q4", 9) + timeLine(STAMP, 3, "b") + subjectLine("s");
  const struct Case {
    const char* name;
    std::string log;
    bool boardThreeRead;  // board 3 (index 2) must be read from the log
  } cases[] = {
      {"another board's header subject between", three + quotingMessage("ABC002", 5, 3, "q4") + three, true},
      {"a guest's header subject between", three + guestQuoting(5, 3) + three, true},
      {"the board's own header subject", three + quotingMessage("ABC002", 3, 3, "q4") + three, false},
      {"before the first message", quotingMessage("ABC002", 5, 3, "q4") + three + three, false},
      {"after the last message", three + three + quotingMessage("ABC002", 5, 3, "q4"), false},
      {"a single message", quotingMessage("ABC002", 5, 3, "q4") + three + quotingMessage("ABC002", 5, 3, "q5"), false},
      // The scan does not consume these subject lines: it opens a record at the header as the rescan does.
      {"a message outside the period", three + outOfPeriod + three, false},
      {"a message outside the board set", three + offBoard + three, false},
      {"a message with a Time line that does not parse", three + badTime + three, false},
  };
  for (const Case& c : cases) {
    Settings settings = abcSettings();
    settings.periodEnd = {1996, 6, 30, 23, 59, 59};
    settings.boardEnabled[5] = 0;
    PassRun kept = scanTextAndPass(c.log, settings, false);
    PassRun read = scanTextAndPass(c.log, settings, true);
    EXPECT_EQ(kept.tables->boardRecounts.needsRescan[2] != 0, c.boardThreeRead) << c.name;
    EXPECT_EQ(kept.tables->boardRecounts.needsRescan[4], 0) << c.name;
    EXPECT_EQ(kept.report, read.report) << c.name;
    EXPECT_EQ(kept.console, read.console) << c.name;
  }
}

TEST(RescanBoard, AHeaderSubjectOfAnotherBoardIsReadAsAMessage) {
  // Board 3's rescan opens a record at board 5's subject line and counts ABC004's reply, then has
  // its two posts and stops: the second ABC001 message is never reached.
  Settings settings = abcSettings();
  settings.board.rank = 0;
  const std::string log = message("ABC001", "たろう"_sj, STAMP, 3, "三番"_sj, "x") +
                          quotingMessage("ABC002", 5, 3, "引用"_sj) + message("ABC001", "たろう"_sj, STAMP, 3, "三番"_sj, "y");
  PassRun run = scanTextAndPass(log, settings, false);
  EXPECT_EQ(run.report.substr(0, run.report.find(crlf("\n<05>"))),
            crlf("\n<03> 三番\n\n"
                 "ID       Handle         Post  New   Res   Post/B New/B  Res/B \n"
                 "-------- -------------- ----- ----- ----- ------ ------ ------\n"
                 "ABC001   たろう             1     1     0  50.00 100.00   0.00\n"
                 "ABC004   引用               1     0     1  50.00   0.00 100.00\n"
                 "-------- -------------- ----- ----- ----- ------ ------ ------\n"
                 "All      計     2 名        2     1     1         50.00  50.00\n\n"_sj));
  EXPECT_EQ(run.learned.maxIdNo, 4);
  EXPECT_EQ(run.tables->maxIdNo, 2);
  // Board 5, sorted over the IDs up to the one board 3 learned, from its kept counts, comes out as
  // reading it from the log gives it: SYSOP, ID 0, is listed once.
  settings.board.sort = 1;
  const std::string withSysop = log + message("SYSOP", "s", STAMP, 5, "五"_sj, "z");
  const PassRun kept = scanTextAndPass(withSysop, settings, false);
  const PassRun read = scanTextAndPass(withSysop, settings, true);
  EXPECT_EQ(kept.report, read.report);
  const std::string board5 = kept.report.substr(kept.report.find(crlf("\n<05> ")));
  EXPECT_EQ(board5.find("SYSOP "), board5.rfind("SYSOP "));
  EXPECT_NE(board5.find("SYSOP "), std::string::npos);
}

TEST(RescanBoard, BoardsReadFromTheLogSeeWhatEarlierOnesRecorded) {
  // Board 3's rescan records ABC004's handle from the first quote; board 7's rescan, which also
  // counts ABC004 through a quote, finds it recorded. So too where threads recount both boards at
  // once, each knowing nothing of the other's.
  Settings settings = abcSettings();
  settings.board.rank = 0;
  const std::string log = message("ABC001", "h", STAMP, 3, "三"_sj, "a") + quotingMessage("ABC002", 5, 3, "最初"_sj) +
                          message("ABC001", "h", STAMP, 3, "三"_sj, "c") + message("ABC001", "h", STAMP, 7, "七"_sj, "d") +
                          quotingMessage("ABC002", 5, 7, "二番目"_sj) + message("ABC001", "h", STAMP, 7, "七"_sj, "f");
  for (const unsigned threads : {1u, 4u}) {
    PassRun run = scanTextAndPass(log, settings, false, threads);
    EXPECT_NE(run.tables->boardRecounts.needsRescan[6], 0);
    EXPECT_NE(run.report.find(crlf("\n<07> 七\n\n"_sj)), std::string::npos) << threads << " threads";
    EXPECT_NE(run.report.find(crlf("ABC004   最初               1     0     1  50.00   0.00 100.00\n"_sj)),
              std::string::npos)
        << threads << " threads";
    EXPECT_EQ(run.report.find("二番目"_sj), std::string::npos) << threads << " threads";
    EXPECT_EQ(run.learned.idHandle[4], "最初"_sj) << threads << " threads";
    EXPECT_EQ(run.learned.maxIdNo, 4) << threads << " threads";
  }
}

struct DirectRescan {
  TempDir dir;
  Settings settings = abcSettings();
  std::unique_ptr<TallyTables> tables;
  CapturedConsole console;
  ReportFile report;
  PrintedIds ids;

  // Rescans board index boardIndex from reader, with nothing learned before.
  BoardRecount rescan(int boardIndex, DosTextReader& reader) {
    return rescanBoard(boardIndex, reader, report, settings, *tables, nothingLearnedYet(*tables), ids,
                       console.console());
  }

  // Scans log, then marks every board to be read whole from the log.
  explicit DirectRescan(const std::string& log) {
    writeFile(dir / "MSG.LOG", log);
    tables = scanFile(dir / "MSG.LOG", settings);
    markEveryBoardForReading(tables->boardRecounts);
    EXPECT_TRUE(reportCreate(report, dir / "MSG.RNK"));
  }
  std::string reportBytes() {
    EXPECT_TRUE(reportClose(report));
    return readFile(dir / "MSG.RNK");
  }
};

TEST(RescanBoard, ReadsNoFurtherThanTheBoardsLastCountedMessage) {
  const std::string counted = boardMessages(3, 4);
  std::string rest;
  for (int i = 0; i < 3000; ++i) rest += "本文の行です。\r\n"_sj;
  DirectRescan rescan(counted + rest);
  DosTextReader reader;
  ASSERT_TRUE(dosOpen(reader, rescan.dir / "MSG.LOG"));
  const BoardRecount recount = rescan.rescan(2, reader);
  EXPECT_TRUE(recount.outcome.ok());
  // Up to the subject line of the fourth message; its body line is not read.
  EXPECT_EQ(dosTell(reader), counted.size() - std::string("body\r\n").size());
  dosClose(reader);
  EXPECT_EQ(recount.counts.totalPosts, 4u);
}

TEST(RescanBoard, LogEndingEarlyGivesTheTableOfWhatWasCounted) {
  const std::string first = message("ABC001", "h", STAMP, 3, "b", "x");
  DirectRescan rescan(first + message("ABC002", "h", STAMP, 3, "b", "Re: y"));
  rescan.settings.board.rank = 0;
  writeFile(rescan.dir / "SHORT.LOG", first);
  DosTextReader reader;
  ASSERT_TRUE(dosOpen(reader, rescan.dir / "SHORT.LOG"));
  const BoardRecount recount = rescan.rescan(2, reader);
  dosClose(reader);
  EXPECT_TRUE(recount.outcome.ok());
  EXPECT_EQ(rescan.reportBytes(), crlf("\n<03> b\n\n"
                                       "ID       Handle         Post  New   Res   Post/B New/B  Res/B \n"
                                       "-------- -------------- ----- ----- ----- ------ ------ ------\n"
                                       "ABC001   h                  1     1     0 100.00 100.00   0.00\n"
                                       "-------- -------------- ----- ----- ----- ------ ------ ------\n"
                                       "All      計     1 名        1     1     0        100.00   0.00\n\n"_sj));
  EXPECT_EQ(rescan.console.out(), "ボード  3 集計中.終了. \b\n"_sj);
}

TEST(RescanBoard, ReadErrorFailsThePass) {
  DirectRescan rescan(boardMessages(3, 2));
  // A directory opens but cannot be read; it stands for a file that tells its size.
  DosTextReader reader;
  reader.fd = openFolderAsFile(rescan.dir.path());
  ASSERT_GE(reader.fd, 0);
  reader.positional = true;
  reader.sizeAtStart = 4096;
  reader.buffer.assign(4096, '\0');
  const BoardPassResult pass =
      boardByBoardPass(reader, rescan.report, rescan.settings, *rescan.tables, rescan.console.console());
  dosClose(reader);
  ASSERT_FALSE(pass.outcome.ok());
  EXPECT_EQ(pass.outcome.stop->status, 6);
}

#ifndef _WIN32
// The log changed after the scan, before the board-by-board pass (a rotation cut it short, the
// host wrote on, it was rewritten in place): a board read from it again fails the pass, as the
// bytes read may not be those the scan counted, even where they are zero bytes that read as a clean
// end. Boards that take their kept counts do not read it and write what the scan counted.
TEST(RescanBoard, ALogChangedAfterTheScanFailsTheBoardsReadFromIt) {
  TempDir dir;
  const std::string path = makeLogFile(dir, {"--size", "3M", "--boards", "9", "--ids", "40", "--seed", "5"});
  const std::string original = readFile(path);
  const auto size = static_cast<off_t>(original.size());
  const Settings settings = abcSettings();
  const PassRun untouched = scanAndPass(path, settings, false);
  ASSERT_TRUE(untouched.outcome.ok());
  ASSERT_FALSE(untouched.report.empty());
  const auto cutTo = [&](off_t to) { return [&path, to] { ASSERT_EQ(::truncate(path.c_str(), to), 0); }; };
  const struct Change {
    const char* name;
    std::function<void()> make;
  } changes[] = {
      {"the last 1,500 bytes cut", cutTo(size - 1500)},
      {"the last 5,000 bytes cut", cutTo(size - 5000)},
      {"the last 600,000 bytes cut", cutTo(size - 600000)},
      {"cut to half", cutTo(size / 2)},
      {"cut to nothing", cutTo(0)},
      {"grown",
       [&] {
         std::FILE* file = std::fopen(path.c_str(), "ab");
         ASSERT_NE(file, nullptr);
         std::fwrite(original.data(), 1, 4096, file);
         std::fclose(file);
       }},
      {"rewritten in place",
       [&] {
         struct stat info;
         ASSERT_EQ(::stat(path.c_str(), &info), 0);
         const struct timespec times[2] = {info.st_atim, {info.st_mtim.tv_sec - 3600, info.st_mtim.tv_nsec}};
         ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
       }},
  };
  for (const Change& change : changes) {
    writeFile(path, original);
    const PassRun read = scanAndPass(path, settings, true, 1, change.make);
    ASSERT_FALSE(read.outcome.ok()) << change.name;
    EXPECT_EQ(read.outcome.stop->status, 6) << change.name;
    // The boards recounted ahead by threads fail the pass as well, at the same board.
    writeFile(path, original);
    const PassRun readAhead = scanAndPass(path, settings, true, 4, change.make);
    ASSERT_FALSE(readAhead.outcome.ok()) << change.name << ", recounted ahead";
    EXPECT_EQ(readAhead.outcome.stop->status, 6) << change.name << ", recounted ahead";
    EXPECT_EQ(readAhead.console, read.console) << change.name << ", recounted ahead";
    writeFile(path, original);
    const PassRun kept = scanAndPass(path, settings, false, 1, change.make);
    EXPECT_TRUE(kept.outcome.ok()) << change.name;
    EXPECT_EQ(kept.report, untouched.report) << change.name;
  }
}
#endif

}  // namespace
