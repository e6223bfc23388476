// The windows around the hazards read by several threads before the boards: the same windows as
// one reading gives, or none where the log cannot be read.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <string>
#include <vector>

#include "boardreport/board_fixture.h"
#include "boardreport/hazard_windows.h"
#include "boardreport/hazard_windows_ahead.h"
#include "platform/dos_text_reader.h"
#include "support/seeded_runs.h"
#include "support/test_support.h"

namespace {

// A damaged record every third message: enough hazards for eight threads' shares.
const LogSize DENSE_HAZARDS{12000, 12, 60};
constexpr int SEED = 3;

std::vector<HazardWindow> readInOne(DosTextReader& log, const Settings& settings, const TallyTables& tally) {
  std::vector<HazardWindow> windows(tally.boardRecounts.hazardList.size());
  EXPECT_TRUE(readHazardWindows(log, settings, tally, 0, windows));
  return windows;
}

TEST(HazardWindowsAhead, ThreadsReadTheWindowsOfOneReading) {
  TempDir dir;
  const std::string path = makeLog(dir, DENSE_HAZARDS, SEED, {"--damaged-every", "3"});
  const Settings settings = settingsFor(SEED);
  const auto tally = scanFile(path, settings);
  ASSERT_TRUE(tally->boardRecounts.hazardsListed);
  ASSERT_GT(tally->boardRecounts.hazardList.size(), 8u * 256u);
  DosTextReader log;
  ASSERT_TRUE(dosOpen(log, path));
  const std::vector<HazardWindow> expected = readInOne(log, settings, *tally);
  // Windows that end past their hazard and hold boards, so that a share read in the wrong place
  // shows.
  ASSERT_GT(expected.back().meetsAt, tally->boardRecounts.hazardList.back().offset);
  ASSERT_TRUE(expected.front().boards.any());
  for (const unsigned threads : {1u, 2u, 3u, 8u}) {
    const auto windows = readHazardWindowsAhead(log, settings, *tally, threads);
    ASSERT_NE(windows, nullptr) << threads << " threads";
    ASSERT_EQ(windows->size(), expected.size()) << threads << " threads";
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ((*windows)[i].meetsAt, expected[i].meetsAt) << threads << " threads, hazard " << i;
      EXPECT_EQ((*windows)[i].boards, expected[i].boards) << threads << " threads, hazard " << i;
    }
  }
  dosClose(log);
}

#ifndef _WIN32
// Cut short after the scan, the log no longer holds the last windows: none are read ahead, so that
// the recounts meet the fault as they read.
TEST(HazardWindowsAhead, NoneFromALogCutShortAfterTheScan) {
  TempDir dir;
  const std::string path = makeLog(dir, DENSE_HAZARDS, SEED, {"--damaged-every", "3"});
  const Settings settings = settingsFor(SEED);
  const auto tally = scanFile(path, settings);
  DosTextReader log;
  ASSERT_TRUE(dosOpen(log, path));
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(tally->boardRecounts.hazardList.back().offset)), 0);
  for (const unsigned threads : {1u, 8u}) {
    EXPECT_EQ(readHazardWindowsAhead(log, settings, *tally, threads), nullptr) << threads << " threads";
  }
  dosClose(log);
}
#endif

TEST(HazardWindowsAhead, NoneWithoutHazards) {
  TempDir dir;
  const std::string path = makeLog(dir, DENSE_HAZARDS, SEED);
  const Settings settings = settingsFor(SEED);
  const auto tally = scanFile(path, settings);
  ASSERT_TRUE(tally->boardRecounts.hazardList.empty());
  DosTextReader log;
  ASSERT_TRUE(dosOpen(log, path));
  EXPECT_EQ(readHazardWindowsAhead(log, settings, *tally, 8), nullptr);
  dosClose(log);
}

}  // namespace
