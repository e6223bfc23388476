// The counts kept by the scan against reading every board from the log again, on generated logs,
// hostile ones included: the section and its console lines must come out the same byte for byte.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "boardreport/board_fixture.h"
#include "boardreport/board_pass.h"
#include "boardreport/board_rescan.h"
#include "boardreport/hazard_windows.h"
#include "platform/dos_text_reader.h"
#include "platform/report_file.h"
#include "rank/rank_sorts.h"
#include "report/main_report.h"
#include "support/seeded_runs.h"
#include "support/test_support.h"
#include "tally/log_scanner.h"

namespace {

struct LogKind {
  const char* name;
  std::vector<std::string> options;
  // The logs hold subject lines that are header lines, so some boards must be read from the log.
  bool headerSubjects;
};

const LogKind KINDS[] = {
    {"plain", {}, false},
    {"quoted headers in bodies, long lines", {"--header-bodies", "10", "--long-lines", "3"}, false},
    {"header subjects", {"--header-subjects", "5"}, true},
    // Few enough that some boards keep their counts beside boards read from the log.
    {"rare header subjects, many guests", {"--header-subjects", "0.2", "--guests", "20"}, true},
    {"rare header subjects, no body lines", {"--header-subjects", "0.3", "--body", "0"}, true},
    {"header subjects, no body lines", {"--header-subjects", "8", "--body", "0"}, true},
    {"broken records",
     {"--header-subjects", "6", "--no-time", "4", "--no-subject", "4", "--bad-time", "4", "--guests", "10", "--body", "1"},
     true},
    {"everything hostile",
     {"--header-subjects", "5", "--header-bodies", "5", "--no-time", "3", "--no-subject", "3", "--bad-time", "3",
      "--long-lines", "2", "--long-fields", "5"},
     true},
    // The next header in the place of the subject: the board of that message gains it when read again.
    {"damaged records", {"--damaged-every", "37"}, true},
    {"damaged records in clusters, header subjects, no body lines",
     {"--damaged-every", "3", "--header-subjects", "2", "--body", "0"},
     true},
    // Each board gains more messages when read again than the scan keeps of its last ones.
    {"damaged records on two boards", {"--boards", "2", "--damaged-every", "3"}, true},
    {"runs of damaged records", {"--damaged-runs", "200"}, true},
    // Windows around the hazards longer than a read of them.
    {"damaged records, long lines, long fields", {"--damaged-every", "5", "--long-lines", "15", "--long-fields", "30"}, true},
    {"damaged records, quoted headers in bodies, broken records",
     {"--damaged-every", "11", "--header-bodies", "20", "--no-time", "3", "--no-subject", "3", "--guests", "10"},
     true},
};
constexpr int SEEDS = 8;

// The logs of every kind: 1500 messages on 12 boards by 60 IDs.
const LogSize LOG_SIZE{1500, 12, 60};

// What a run writes up to the closing text, which follows from the settings alone.
struct WholeRun {
  std::string report;
  std::string console;
};

// How the boards are recounted: as the scan settles it, every board mended around the hazards
// even where its kept counts would do, or every board read whole from the log (the reference).
enum class Recount { AsSettled, MendEveryBoard, ReadEveryBoard };

// A scan in stretches as short as they may be, read by several threads.
const ScanPlan IN_STRETCHES{.threads = 5, .minStretchBytes = 1};

// The stages of a run from the scan (as plan says) to the board-by-board pass, on the log file at
// logPath, the board-by-board pass with the given threads.
WholeRun runStages(const std::string& logPath, const Settings& profile, Recount recount, unsigned threads = 1,
                   const ScanPlan& plan = {}) {
  auto settings = std::make_unique<Settings>(profile);
  TempDir dir;
  DosTextReader log;
  EXPECT_TRUE(dosOpen(log, logPath));
  ReportFile report;
  EXPECT_TRUE(reportCreate(report, dir / "MSG.RNK"));
  CapturedConsole console;
  ScannedLog scanned = scanLog(log, tallyTablesFor(tallyShapeFor(*settings, false)), *settings, console.console(), plan);
  EXPECT_TRUE(scanned.outcome.ok());
  std::unique_ptr<TallyTables> tables = std::move(scanned.tally);
  if (recount == Recount::MendEveryBoard) tables->boardRecounts.needsRescan.fill(1);
  if (recount == Recount::ReadEveryBoard) markEveryBoardForReading(tables->boardRecounts);
  const RankOrder idOrder = sortByPosts(*tables, settings->id.sort != 0, *settings, console.console());
  EXPECT_TRUE(writeMainReport(report, *settings, *tables, idOrder, console.console()).ok());
  EXPECT_TRUE(boardByBoardPass(log, report, *settings, *tables, console.console(), threads).outcome.ok());
  dosClose(log);
  EXPECT_TRUE(reportClose(report));
  return {readFile(dir / "MSG.RNK"), maskMemory(console.out() + console.err())};
}

// Two ways of running the stages give the same section and console on every generated log: the
// recount as the scan settles it, against the other way; with silent, on [Display] Silent for both.
void expectSameRuns(Recount recount, unsigned threads, bool silent = false, const ScanPlan& plan = {}) {
  for (const LogKind& kind : KINDS) {
    for (int seed = 1; seed <= SEEDS; ++seed) {
      TempDir dir;
      const std::string log = makeLog(dir, LOG_SIZE, seed, kind.options);
      Settings settings = settingsFor(seed);
      if (silent) settings.display.silent = 1;
      WholeRun kept = runStages(log, settings, Recount::AsSettled);
      WholeRun other = runStages(log, settings, recount, threads, plan);
      EXPECT_EQ(kept.report, other.report) << kind.name << ", seed " << seed;
      EXPECT_EQ(kept.console, other.console) << kind.name << ", seed " << seed;
    }
  }
}

TEST(BoardRecountEquivalence, ReportAndConsoleAreThoseOfReadingEveryBoard) { expectSameRuns(Recount::ReadEveryBoard, 1); }

// Mending a board around every hazard of the other boards gives what reading it whole gives, also
// where its kept counts would do, and from a scan whose hazards, last messages and their places
// were gathered stretch by stretch.
TEST(BoardRecountEquivalence, EveryBoardMendedAroundTheHazardsIsItsReadingWhole) {
  expectSameRuns(Recount::MendEveryBoard, 1);
  expectSameRuns(Recount::MendEveryBoard, 1, false, IN_STRETCHES);
}

// The tables written ahead into memory by threads (on the logs where every board takes its kept
// counts) are those written in turn, in every framing, with the same console lines and progress
// dots; and so are those of the boards recounted ahead by threads where some must be read from the
// log, mended or read whole.
TEST(BoardRecountEquivalence, TablesWrittenAheadAreThoseWrittenInTurn) {
  expectSameRuns(Recount::AsSettled, 4);
  expectSameRuns(Recount::AsSettled, 4, true);
  expectSameRuns(Recount::MendEveryBoard, 4);
  expectSameRuns(Recount::ReadEveryBoard, 2);
}

// On two boards with a damaged record every third message, each board gains some 120 messages
// around the other board's hazards when read again, more than the scan keeps of its last messages:
// the rest are read again from the places the scan kept, also where stretches added them, into
// the tail that the boards share or, without room for it, for the board alone. The board is mended
// rather than read whole, with the counts of its reading whole.
TEST(BoardRecountEquivalence, ABoardGainingMoreThanItsKeptMessagesIsMendedNotReadWhole) {
  for (const ScanPlan& plan : {ScanPlan{}, IN_STRETCHES}) {
    for (int seed = 1; seed <= 4; ++seed) {
      TempDir dir;
      const std::string log = makeLog(dir, LOG_SIZE, seed, {"--boards", "2", "--damaged-every", "3"});
      Settings settings = settingsFor(seed);
      CapturedConsole console;
      DosTextReader reader;
      ASSERT_TRUE(dosOpen(reader, log));
      ScannedLog scanned = scanLog(reader, tallyTablesFor(tallyShapeFor(settings, false)), settings, console.console(), plan);
      ASSERT_TRUE(scanned.outcome.ok());
      const TallyTables& tables = *scanned.tally;
      EXPECT_GT(tables.boardRecounts.hazards, 4 * LAST_MESSAGES_KEPT) << "seed " << seed;
      auto reading = std::make_unique<TallyTables>(tables);
      markEveryBoardForReading(reading->boardRecounts);
      for (int board = 0; board < 2; ++board) {
        if (tables.boardPosts[static_cast<std::size_t>(board)] == 0) continue;
        const BoardRecount whole =
            recountBoard(board, reader, *reading, settings, console.console(), nothingLearnedYet(*reading));
        ASSERT_TRUE(whole.outcome.ok());
        for (const std::size_t tailRoom : {std::size_t{1} << 20, std::size_t{0}}) {
          BoardCounts mended;
          LearnedFromLog learned = nothingLearnedYet(tables);
          learned.scanTail.room = tailRoom;
          EXPECT_EQ(mendAroundHazards(board, reader, settings, tables, mended, learned), MendedRecount::Counted)
              << "seed " << seed << ", board " << board + 1;
          EXPECT_EQ(mended, whole.counts) << "seed " << seed << ", board " << board + 1 << ", tail room " << tailRoom;
          EXPECT_EQ(learned.scanTail.from == UINT64_MAX, tailRoom == 0) << "seed " << seed << ", board " << board + 1;
        }
      }
      dosClose(reader);
    }
  }
}

TEST(BoardRecountEquivalence, OnlyMarkedBoardsRecountDifferently) {
  for (const LogKind& kind : KINDS) {
    int marked = 0;
    int differing = 0;
    for (int seed = 1; seed <= SEEDS; ++seed) {
      TempDir dir;
      const std::string log = makeLog(dir, LOG_SIZE, seed, kind.options);
      Settings settings = settingsFor(seed);
      const auto tables = scanFile(log, settings);
      // Every board read from the log, in board order, each checked against what the scan kept.
      auto reading = std::make_unique<TallyTables>(*tables);
      markEveryBoardForReading(reading->boardRecounts);
      DosTextReader reader;
      ASSERT_TRUE(dosOpen(reader, log));
      CapturedConsole console;
      BoardRecount recount{{}, {}, nothingLearnedYet(*reading)};
      for (int board = 0; board < MAX_BOARDS; ++board) {
        const auto b = static_cast<std::size_t>(board);
        if (settings.boardEnabled[b] == 0 || tables->boardPosts[b] == 0) continue;
        const std::int16_t maxIdNo = recount.learned.maxIdNo;
        recount = recountBoard(board, reader, *reading, settings, console.console(), std::move(recount.learned));
        ASSERT_TRUE(recount.outcome.ok());
        const bool same = recount.counts == keptBoardCounts(board, *tables) && recount.learned.maxIdNo == maxIdNo;
        const bool isMarked = tables->boardRecounts.needsRescan[b] != 0;
        EXPECT_TRUE(same || isMarked) << kind.name << ", seed " << seed << ", board " << board + 1;
        marked += isMarked;
        differing += !same;
      }
      dosClose(reader);
    }
    if (kind.headerSubjects) {
      // The logs do hold boards that reading gets wrong from the kept counts, and they are marked.
      EXPECT_GT(differing, 0) << kind.name;
    } else {
      // Without header subjects every board takes its kept counts.
      EXPECT_EQ(marked, 0) << kind.name;
    }
  }
}

}  // namespace
