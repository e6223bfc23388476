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

TEST(BoardRecounts, AScanKeepsOnlyWhatItsLogGave) {
  TempDir dir;
  writeFile(dir / "MSG.LOG", message("ABC001", "h", "96/05/12 10:00:00", 3, "b", "x"));
  Settings settings;
  auto scanned = scanFile(dir / "MSG.LOG", settings);
  const BoardRecounts& kept = scanned->boardRecounts;
  EXPECT_EQ(keptCounts(kept.kept, 2, 1), (BoardIdCounts{1, 0}));
  for (std::size_t board = 0; board < MAX_BOARDS; ++board) {
    for (std::size_t id = 0; id < MAX_IDS; ++id) {
      if (board == 2 && id == 1) continue;
      ASSERT_EQ(keptCounts(kept.kept, board, id), (BoardIdCounts{0, 0})) << "board index " << board << ", ID " << id;
    }
  }
  EXPECT_TRUE(kept.kept.carried.empty());
  EXPECT_EQ(kept.needsRescan, decltype(kept.needsRescan){});
  EXPECT_EQ(kept.hazards, 0u);
  EXPECT_EQ(kept.boardHazards, decltype(kept.boardHazards){});
  EXPECT_EQ(kept.unaddedCount, 0u);
}

}  // namespace
