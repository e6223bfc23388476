// The log counted in stretches by several threads against one pass: the same tables, console and
// outcome, on generated logs (hostile ones included), on cuts that fall inside a record, on logs
// whose text ends early, and on logs cut short or grown after they were opened.
#include "tally/log_scanner.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp932.h"
#include "support/seeded_runs.h"
#include "support/test_support.h"
#include "tally/stretch_scan.h"

namespace {

struct ScanResult {
  std::unique_ptr<TallyTables> tables;
  // The status of the stop that ended the scan; 0 when it ended well.
  int stopStatus = 0;
  std::string console;
};

// The scan of the log, which afterOpening may change once it is open.
ScanResult scan(const std::string& logPath, const Settings& settings, const ScanPlan& plan,
                const std::function<void()>& afterOpening = {}) {
  ScanResult result;
  DosTextReader reader;
  EXPECT_TRUE(dosOpen(reader, logPath));
  if (afterOpening) afterOpening();
  CapturedConsole console;
  ScannedLog scanned = scanLog(reader, tallyTablesFor(tallyShapeFor(settings, true)), settings, console.console(), plan);
  dosClose(reader);
  result.tables = std::move(scanned.tally);
  result.stopStatus = scanned.outcome.ok() ? 0 : scanned.outcome.stop->status;
  result.console = maskMemory(console.out() + console.err());
  return result;
}

// Every stretch as short as the plan allows: the cuts fall wherever the log's size puts them.
ScanPlan threads(unsigned count, std::uint64_t lead = ScanPlan{}.leadBytes) {
  return {.threads = count, .minStretchBytes = 1, .leadBytes = lead};
}

// The same, and a thread that has read its stretch splits another's whenever one is left to read.
ScanPlan splitting(unsigned count, std::uint64_t lead = ScanPlan{}.leadBytes) {
  return {.threads = count, .minStretchBytes = 1, .splitsAtMost = 4 * count, .minSplitBytes = 1, .leadBytes = lead};
}

// Leads of about a record, of a few records, and the run's, which holds most of a stretch of the
// small logs here: the shorter, the more of their stretches the threads count themselves.
const std::uint64_t LEADS[] = {1, 700, ScanPlan{}.leadBytes};

void expectSameScan(const ScanResult& one, const ScanResult& parts, const std::string& label) {
  EXPECT_EQ(one.stopStatus, parts.stopStatus) << label;
  EXPECT_EQ(one.console, parts.console) << label;
  const TallyTables& a = *one.tables;
  const TallyTables& b = *parts.tables;
  EXPECT_EQ(a.idPosts, b.idPosts) << label;
  EXPECT_EQ(a.idRes, b.idRes) << label;
  EXPECT_EQ(a.idHandle, b.idHandle) << label;
  EXPECT_EQ(a.idHourPosts, b.idHourPosts) << label;
  EXPECT_EQ(a.boardPosts, b.boardPosts) << label;
  EXPECT_EQ(a.boardRes, b.boardRes) << label;
  EXPECT_EQ(a.boardName, b.boardName) << label;
  EXPECT_EQ(a.boardFirstOffset, b.boardFirstOffset) << label;
  EXPECT_EQ(a.hourPosts, b.hourPosts) << label;
  EXPECT_EQ(a.hourRes, b.hourRes) << label;
  EXPECT_EQ(a.dayCounts.days, b.dayCounts.days) << label;
  EXPECT_EQ(a.dayCounts.unplaced, b.dayCounts.unplaced) << label;
  EXPECT_EQ(a.totalPosts, b.totalPosts) << label;
  EXPECT_EQ(a.totalRes, b.totalRes) << label;
  EXPECT_EQ(a.lineCount, b.lineCount) << label;
  EXPECT_EQ(a.maxIdNo, b.maxIdNo) << label;
  const BoardRecounts& ra = a.boardRecounts;
  const BoardRecounts& rb = b.boardRecounts;
  EXPECT_EQ(ra.needsRescan, rb.needsRescan) << label;
  EXPECT_EQ(ra.hazards, rb.hazards) << label;
  EXPECT_EQ(ra.boardHazards, rb.boardHazards) << label;
  EXPECT_EQ(ra.otherHazardsAtFirst, rb.otherHazardsAtFirst) << label;
  EXPECT_EQ(ra.otherHazardsAtLast, rb.otherHazardsAtLast) << label;
  EXPECT_TRUE(ra.kept == rb.kept) << label;
  EXPECT_EQ(ra.hazardList, rb.hazardList) << label;
  EXPECT_EQ(ra.hazardsListed, rb.hazardsListed) << label;
  EXPECT_EQ(ra.lastMessages, rb.lastMessages) << label;
}

const unsigned THREAD_COUNTS[] = {2, 3, 5, 16};

// The generated logs: 1200 messages on 9 boards by 40 IDs.
const LogSize LOG_SIZE{1200, 9, 40};

TEST(ParallelScan, GivesWhatOnePassGivesOnGeneratedLogs) {
  const std::vector<std::vector<std::string>> kinds = {
      {},
      {"--header-subjects", "8", "--body", "0"},
      {"--header-subjects", "4", "--header-bodies", "6", "--no-time", "4", "--no-subject", "4", "--bad-time", "4",
       "--long-lines", "3", "--long-fields", "5", "--guests", "10"},
      {"--damaged-every", "5", "--header-subjects", "2"},
  };
  for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
    for (int seed = 1; seed <= 4; ++seed) {
      TempDir dir;
      const std::string log = makeLog(dir, LOG_SIZE, seed, kinds[kind]);
      const Settings settings = settingsFor(seed);
      const ScanResult one = scan(log, settings, {});
      ASSERT_EQ(one.stopStatus, 0);
      for (unsigned count : THREAD_COUNTS) {
        for (std::uint64_t lead : LEADS) {
          const std::string label = "kind " + std::to_string(kind) + ", seed " + std::to_string(seed) + ", threads " +
                                    std::to_string(count) + ", lead " + std::to_string(lead);
          expectSameScan(one, scan(log, settings, threads(count, lead)), label);
          expectSameScan(one, scan(log, settings, splitting(count, lead)), label + ", splitting");
        }
      }
    }
  }
}

// A stretch's scan asked to split at every record for a while stops there and reads on each time,
// then ends where its answer cuts the stretch: as the scan of the stretch up to the cut does.
TEST(ParallelScan, AStretchAskedToSplitReadsOnToTheEndItKeeps) {
  TempDir dir;
  const std::string log = makeLog(dir, LOG_SIZE, 3, {"--header-subjects", "4", "--long-lines", "2"});
  const std::string bytes = readFile(log);
  const std::uint64_t cut = bytes.find('\n', bytes.size() / 2) + 1;
  const Settings settings = settingsFor(3);
  const auto scanUpTo = [&](std::uint64_t end, StretchSplit* split) {
    DosTextReader reader;
    EXPECT_TRUE(dosOpen(reader, log));
    ScanResult result;
    result.tables = tallyTablesFor(tallyShapeFor(settings, true));
    ProgressDots noDots;
    const StretchEnd stretchEnd = scanStretch(reader, {0, end}, settings, *result.tables, noDots, split);
    dosClose(reader);
    return std::pair{std::move(result), stretchEnd};
  };
  StretchSplit split;
  split.asked = true;
  int answers = 0;
  std::uint64_t lastAt = 0;
  split.answer = [&](std::uint64_t at, std::uint64_t end) {
    // Asked again at once, the scan reads on before it answers again.
    EXPECT_TRUE(answers == 0 || at > lastAt) << at;
    ++answers;
    lastAt = at;
    EXPECT_EQ(end, UINT64_MAX);
    if (at < cut / 2) return end;
    split.asked = false;
    return cut;
  };
  const auto [asked, askedEnd] = scanUpTo(UINT64_MAX, &split);
  const auto [plain, plainEnd] = scanUpTo(cut, nullptr);
  EXPECT_GT(answers, 100);
  expectSameScan(plain, asked, "asked to split");
  EXPECT_EQ(askedEnd.stoppedAt, plainEnd.stoppedAt);
  EXPECT_FALSE(askedEnd.textEnded);
  EXPECT_LE(split.at.load(), askedEnd.stoppedAt);
}

std::string header(int id) {
  return "Message  #" + std::to_string(id) + " is from: ABC00" + std::to_string(id) + " handle\r\n";
}
std::string message(int id, const std::string& subject) {
  return header(id) + "Time: 96/05/12 23:45:10 Section 3: " + "ボード"_sj + "\r\nSubj: " + subject + "\r\n";
}

// The cut of two stretches lands on the subject line of a message: a thread that starts there
// takes that line, a header line, as a record of its own, which one pass never opens.
TEST(ParallelScan, ReadsAgainAStretchThatStartsInsideARecord) {
  const std::string before = message(1, "first") + "body\r\n" + message(2, "second");
  const std::string cutRecord = header(3) + "Time: 96/05/13 01:00:00 Section 4: name\r\n";
  const std::string headerSubject = header(9) + "Time: 96/05/14 02:00:00 Section 5: x\r\nSubj: quoted\r\n";
  const std::size_t timeLineStart = before.size() + header(3).size();
  const std::size_t subjectStart = before.size() + cutRecord.size();
  // Filler after the record until half the log falls inside its Time line.
  std::string log = before + cutRecord + headerSubject;
  while (log.size() / 2 <= timeLineStart) log += "x\r\n";
  ASSERT_LE(log.size() / 2, subjectStart);
  TempDir dir;
  writeFile(dir / "MSG.LOG", log);
  const Settings settings;
  const ScanResult one = scan(dir / "MSG.LOG", settings, {});
  ASSERT_EQ(one.tables->idPosts[9], 0u);
  ASSERT_EQ(one.tables->boardPosts[4], 0u);
  for (std::uint64_t lead : LEADS) {
    expectSameScan(one, scan(dir / "MSG.LOG", settings, threads(2, lead)),
                   "cut inside a record, lead " + std::to_string(lead));
  }
}

// A damaged record of board 4, cut after its Time line: the next header stands where its subject
// should be.
std::string damaged(int id) { return header(id) + "Time: 96/05/13 01:00:00 Section 4: name\r\n"; }

// A run of damaged records across the cut of two stretches, the cut inside each of its records in
// turn: a thread that starts inside the run may open the headers that one pass reads as subjects,
// and read the others as subjects, up to the run's end, where the two readings meet again. A lead
// that holds the rest of the run has them meet within it; with a shorter one the stretch is read
// again to its end.
TEST(ParallelScan, MeetsOnePassAgainAfterARunOfDamagedRecordsAcrossTheCut) {
  std::string before;
  for (int id = 1; id <= 4; ++id) before += message(id, id % 2 == 0 ? "Re: before" : "before") + "body\r\n";
  std::string after;
  for (int id = 1; id <= 40; ++id) after += message(id % 7 + 1, id % 3 == 0 ? "Re: after" : "after") + "text\r\n";
  for (int runLength : {1, 2, 3, 8, 9}) {
    std::string run;
    for (int k = 0; k < runLength; ++k) run += damaged(k % 5 + 1);
    for (int cutAt = 0; cutAt < runLength; ++cutAt) {
      // Empty lines between the messages before and the run put half the log's size, where the cut
      // falls, inside the run's record cutAt.
      const std::size_t intoRun = damaged(1).size() * static_cast<std::size_t>(cutAt) + 5;
      const std::size_t rest = run.size() + after.size();
      ASSERT_GT(rest, before.size() + 2 * intoRun);
      const std::string log = before + std::string(rest - before.size() - 2 * intoRun, '\n') + run + after;
      TempDir dir;
      writeFile(dir / "MSG.LOG", log);
      const Settings settings;
      const ScanResult one = scan(dir / "MSG.LOG", settings, {});
      ASSERT_GT(one.tables->boardRecounts.hazards, 0u);
      ASSERT_GT(one.tables->totalPosts, 40u);
      for (std::uint64_t lead : {std::uint64_t{1}, std::uint64_t{200}, ScanPlan{}.leadBytes}) {
        expectSameScan(one, scan(dir / "MSG.LOG", settings, threads(2, lead)),
                       "run " + std::to_string(runLength) + ", cut at " + std::to_string(cutAt) + ", lead " +
                           std::to_string(lead));
      }
    }
  }
}

// A message whose subject line is a header line (a hazard), of board 5.
std::string hazard() {
  return header(7) + "Time: 96/05/14 02:00:00 Section 5: x\r\n" + header(8);
}

// Board 3 has a message in each of two stretches, with another board's hazard between them just
// before or just after the cut: its rescan would read that line as a header, so it must be read
// from the log, as one pass marks it.
TEST(ParallelScan, MarksABoardWithAHazardBetweenItsStretches) {
  for (const bool hazardAfterCut : {false, true}) {
    const std::string first = message(1, "one") + (hazardAfterCut ? "" : hazard());
    std::string log = first;
    while (log.size() < 2 * first.size() + 40) log += "x\r\n";
    log += (hazardAfterCut ? hazard() : "") + message(2, "two");
    TempDir dir;
    writeFile(dir / "MSG.LOG", log);
    const Settings settings;
    const ScanResult one = scan(dir / "MSG.LOG", settings, {});
    ASSERT_EQ(one.tables->boardRecounts.needsRescan[2], 1) << hazardAfterCut;
    ASSERT_EQ(one.tables->boardPosts[2], 2u);
    for (std::uint64_t lead : LEADS) {
      expectSameScan(one, scan(dir / "MSG.LOG", settings, threads(2, lead)),
                     (hazardAfterCut ? "after the cut, lead " : "before the cut, lead ") + std::to_string(lead));
    }
  }
}

// Changes to a generated log that end its text or its pieces where a thread would not look for it.
TEST(ParallelScan, TextThatEndsEarlyEndsTheScan) {
  TempDir dir;
  const std::string path = makeLog(dir, LOG_SIZE, 5, {"--header-subjects", "3", "--long-lines", "2"});
  const std::string original = readFile(path);
  struct Change {
    const char* name;
    double at;
    std::string insert;
  };
  const Change changes[] = {
      {"Ctrl-Z early", 0.1, "\x1a"},
      {"Ctrl-Z in the middle", 0.5, "\x1a"},
      {"Ctrl-Z late", 0.93, "\x1a"},
      {"a long run of CRs", 0.4, std::string(5000, '\r')},
      {"a line of 3000 bytes", 0.6, std::string(3000, 'y') + "\n"},
      {"NUL bytes", 0.3, std::string(4, '\0')},
  };
  const Settings settings = settingsFor(1);
  for (const Change& change : changes) {
    const auto at = static_cast<std::size_t>(static_cast<double>(original.size()) * change.at);
    writeFile(path, original.substr(0, at) + change.insert + original.substr(at));
    const ScanResult one = scan(path, settings, {});
    for (unsigned count : THREAD_COUNTS) {
      for (std::uint64_t lead : LEADS) {
        expectSameScan(one, scan(path, settings, threads(count, lead)),
                       std::string(change.name) + ", threads " + std::to_string(count) + ", lead " +
                           std::to_string(lead));
      }
    }
  }
  // The last line without its LF.
  writeFile(path, original.substr(0, original.size() - 2));
  expectSameScan(scan(path, settings, {}), scan(path, settings, threads(3)), "no final LF");
}

// One member writes more on one board than 16 bits count: each stretch counts less, and the
// stretches' counts carry as they are added.
TEST(ParallelScan, KeptCountsCarryAcrossStretches) {
  std::string log;
  for (int i = 0; i < 70000; ++i) log += message(1, i % 2 == 0 ? "Re: x" : "x");
  TempDir dir;
  writeFile(dir / "MSG.LOG", log);
  const Settings settings;
  const ScanResult one = scan(dir / "MSG.LOG", settings, {});
  ASSERT_EQ(keptCounts(one.tables->boardRecounts.kept, 2, 1), (BoardIdCounts{70000, 35000}));
  expectSameScan(one, scan(dir / "MSG.LOG", settings, threads(4)), "carries");
}

// A log too short for its stretches, or one that is not a file that can be cut, is read in one.
TEST(ParallelScan, ReadsInOnePassWhatCannotBeCut) {
  TempDir dir;
  writeFile(dir / "MSG.LOG", message(1, "only"));
  const Settings settings;
  const ScanResult one = scan(dir / "MSG.LOG", settings, {});
  expectSameScan(one, scan(dir / "MSG.LOG", settings, {.threads = 8}), "short log");
  expectSameScan(one, scan(dir / "MSG.LOG", settings, threads(64)), "more threads than lines");
}

#ifndef _WIN32
// A log cut short once it is open, before its readers come to the bytes cut: however much is cut,
// in one pass or in threads, each reader mapping its windows or, with no guard slot free, reading
// them, the scan fails as on a read error, never counting what was left as the whole log.
TEST(ParallelScan, ALogCutShortOnceOpenedFailsTheScan) {
  TempDir dir;
  const std::string path = makeLog(dir, LOG_SIZE, 3);
  const std::string original = readFile(path);
  const auto size = static_cast<off_t>(original.size());
  const Settings settings = settingsFor(3);
  for (off_t cutTo : {off_t{0}, size / 2, size - 1500, size - 1}) {
    for (bool guarded : {true, false}) {
      std::optional<GuardSlotsTaken> slots;
      if (!guarded) slots.emplace();
      for (const ScanPlan& plan : {ScanPlan{}, threads(2), threads(5), threads(16)}) {
        writeFile(path, original);
        const ScanResult cut = scan(path, settings, plan, [&] { ASSERT_EQ(::truncate(path.c_str(), cutTo), 0); });
        EXPECT_EQ(cut.stopStatus, 4) << "cut to " << cutTo << ", threads " << plan.threads << (guarded ? "" : ", read");
      }
    }
  }
}
#endif

// A log that grows once it is open is counted to the size it had then, exactly, in threads too.
TEST(ParallelScan, ALogThatGrowsOnceOpenedIsCountedAsItWas) {
  TempDir dir;
  const std::string path = makeLog(dir, LOG_SIZE, 4, {"--header-subjects", "3"});
  const std::string original = readFile(path);
  const Settings settings = settingsFor(4);
  const ScanResult one = scan(path, settings, {});
  const std::string more = original.substr(0, original.size() / 3);
  for (unsigned count : THREAD_COUNTS) {
    writeFile(path, original);
    const ScanResult grown = scan(path, settings, threads(count), [&] {
      std::FILE* file = std::fopen(path.c_str(), "ab");
      ASSERT_NE(file, nullptr);
      std::fwrite(more.data(), 1, more.size(), file);
      std::fclose(file);
    });
    expectSameScan(one, grown, "grown, threads " + std::to_string(count));
  }
}

}  // namespace
