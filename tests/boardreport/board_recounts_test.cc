// What the scan keeps for the board-by-board stage: each board's counts per ID, complete across
// the blocks in which they are added, and nothing left over from before the scan.
#include <gtest/gtest.h>

#include <memory>

#include "boardreport/board_fixture.h"
#include "platform/dos_text_reader.h"
#include "support/test_support.h"
#include "tally/log_scanner.h"

namespace {

TEST(BoardRecounts, ScanKeepsEveryBoardsCountsPerId) {
  // More messages than one block of kept messages holds, on three boards, from three IDs.
  std::string log;
  for (int i = 0; i < 9000; ++i) {
    log += message("ABC00" + std::to_string(i % 3 + 1), "h", "96/05/12 10:00:00", 2 + i % 7 / 3 * 40, "b",
                   i % 4 == 0 ? "Re: x" : "x");
  }
  TempDir dir;
  writeFile(dir / "MSG.LOG", log);
  Settings settings;
  auto scanned = scanFile(dir / "MSG.LOG", settings);
  const BoardRecounts& kept = scanned->boardRecounts;
  // Message i is on board 2 (index 1) for i % 7 in 0..2, 42 for 3..5 and 82 for 6, by ID i % 3 + 1.
  std::uint32_t expectedPosts[3][4] = {}, expectedRes[3][4] = {};
  for (int i = 0; i < 9000; ++i) {
    ++expectedPosts[i % 7 / 3][i % 3 + 1];
    if (i % 4 == 0) ++expectedRes[i % 7 / 3][i % 3 + 1];
  }
  const int boards[3] = {1, 41, 81};
  for (int b = 0; b < 3; ++b) {
    for (int id = 0; id < 4; ++id) {
      const BoardIdCounts counts = keptCounts(kept.kept, static_cast<std::size_t>(boards[b]), static_cast<std::size_t>(id));
      EXPECT_EQ(counts.posts, expectedPosts[b][id]) << "board index " << boards[b] << ", ID " << id;
      EXPECT_EQ(counts.res, expectedRes[b][id]) << "board index " << boards[b] << ", ID " << id;
    }
  }
  EXPECT_EQ(kept.unaddedCount, 0u);
  EXPECT_EQ(kept.needsRescan, decltype(kept.needsRescan){});
  EXPECT_EQ(kept.hazards, 0u);
}

TEST(BoardRecounts, ScanClearsWhatWasKeptBefore) {
  TempDir dir;
  writeFile(dir / "MSG.LOG", message("ABC001", "h", "96/05/12 10:00:00", 3, "b", "x"));
  auto tables = std::make_unique<TallyTables>();
  addKept(tables->boardRecounts.kept, 5, 1, {7, 0});
  addKept(tables->boardRecounts.kept, 2, 1, {0, 4});
  addKept(tables->boardRecounts.kept, 9, 9, {70000, 0});
  tables->boardRecounts.needsRescan[5] = 1;
  tables->boardRecounts.hazards = 3;
  tables->boardRecounts.boardHazards[5] = 3;
  tables->boardRecounts.unaddedCount = 10;
  Settings settings;
  DosTextReader reader;
  ASSERT_TRUE(dosOpen(reader, dir / "MSG.LOG"));
  CapturedConsole console;
  ASSERT_TRUE(scanLog(reader, settings, *tables, console.console()).ok());
  dosClose(reader);
  const BoardRecounts& kept = tables->boardRecounts;
  EXPECT_EQ(keptCounts(kept.kept, 5, 1), (BoardIdCounts{0, 0}));
  EXPECT_EQ(keptCounts(kept.kept, 2, 1), (BoardIdCounts{1, 0}));
  EXPECT_EQ(keptCounts(kept.kept, 9, 9), (BoardIdCounts{0, 0}));
  EXPECT_TRUE(kept.kept.carried.empty());
  EXPECT_EQ(kept.needsRescan[5], 0);
  EXPECT_EQ(kept.hazards, 0u);
  EXPECT_EQ(kept.boardHazards[5], 0u);
  EXPECT_EQ(kept.unaddedCount, 0u);
}

}  // namespace
