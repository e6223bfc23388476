// The per-board ID table: heading, rank column, the row limit with whole ties, Total and All lines.
#include "boardreport/board_id_table.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

// Board 5 "雑談" recounted: ABC001 5 posts (2 replies), ABC002 3 (3), ABC003 3 (0), ABC005 1 (1).
struct BoardFixture {
  Settings settings;
  TallyTables tables;
  BoardFixture() {
    settings.env.idNam = "ABC";
    const struct {
      int id;
      std::uint32_t posts, replies;
      const char* handle;
    } members[] = {{1, 5, 2, "たろう"_sj}, {2, 3, 3, "はなこ"_sj}, {3, 3, 0, "ぽち"_sj}, {5, 1, 1, "x"}};
    for (const auto& m : members) {
      tables.idPosts[m.id] = m.posts;
      tables.idRes[m.id] = m.replies;
      tables.idHandle[m.id] = m.handle;
      tables.totalPosts += m.posts;
      tables.totalRes += m.replies;
    }
    tables.maxIdNo = 5;
    tables.boardName[4] = "雑談"_sj;
  }

  // The table's bytes as the report stores them, and the console output of its sort.
  std::pair<std::string, std::string> write() {
    TempDir dir;
    ReportFile report;
    EXPECT_TRUE(reportCreate(report, dir / "r"));
    CapturedConsole captured;
    PrintedIds ids;
    writeBoardIdTable(4, report, settings, tables, ids, captured.console());
    EXPECT_TRUE(reportClose(report));
    return {readFile(dir / "r"), captured.out()};
  }
};

std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

TEST(BoardIdTable, SortedWithRanksAndARowLimitThatKeepsTiesWhole) {
  BoardFixture fixture;
  fixture.settings.board.sort = 1;
  fixture.settings.board.rankUpper = 2;
  auto [report, console] = fixture.write();
  EXPECT_EQ(report, crlf("\n<05> 雑談\n\n"
                         "No.   ID       Handle         Post  New   Res   Post/B New/B  Res/B \n"
                         "----- -------- -------------- ----- ----- ----- ------ ------ ------\n"
                         "    1 ABC001   たろう             5     3     2  41.67  50.00  33.33\n"
                         "    2 ABC002   はなこ             3     0     3  25.00   0.00  50.00\n"
                         "    2 ABC003   ぽち               3     3     0  25.00  50.00   0.00\n"
                         "----- -------- -------------- ----- ----- ----- ------ ------ ------\n"
                         "      Total    計     3 名       11     6     5  91.67 100.00  83.33\n"
                         "----- -------- -------------- ----- ----- ----- ------ ------ ------\n"
                         "      All      計     4 名       12     6     6         50.00  50.00\n\n"_sj));
  EXPECT_EQ(console, "ソート中...終了.\n"_sj);
}

TEST(BoardIdTable, UnsortedInIdOrderWithoutRankColumn) {
  BoardFixture fixture;
  fixture.settings.board.rank = 0;
  fixture.settings.board.rankUpper = 1;  // no effect without [Board] Sort
  auto [report, console] = fixture.write();
  EXPECT_EQ(report, crlf("\n<05> 雑談\n\n"
                         "ID       Handle         Post  New   Res   Post/B New/B  Res/B \n"
                         "-------- -------------- ----- ----- ----- ------ ------ ------\n"
                         "ABC001   たろう             5     3     2  41.67  50.00  33.33\n"
                         "ABC002   はなこ             3     0     3  25.00   0.00  50.00\n"
                         "ABC003   ぽち               3     3     0  25.00  50.00   0.00\n"
                         "ABC005   x                  1     0     1   8.33   0.00  16.67\n"
                         "-------- -------------- ----- ----- ----- ------ ------ ------\n"
                         "All      計     4 名       12     6     6         50.00  50.00\n\n"_sj));
  EXPECT_EQ(console, "\b\n");
}

TEST(BoardIdTable, RowLimitAtOrBelowZeroListsNoRow) {
  for (std::int16_t limit : {0, -3}) {
    BoardFixture fixture;
    fixture.settings.board.sort = 1;
    fixture.settings.board.rankUpper = limit;
    auto [report, console] = fixture.write();
    EXPECT_EQ(report, crlf("\n<05> 雑談\n\n"
                           "No.   ID       Handle         Post  New   Res   Post/B New/B  Res/B \n"
                           "----- -------- -------------- ----- ----- ----- ------ ------ ------\n"
                           "----- -------- -------------- ----- ----- ----- ------ ------ ------\n"
                           "      Total    計     0 名        0     0     0   0.00   0.00   0.00\n"
                           "----- -------- -------------- ----- ----- ----- ------ ------ ------\n"
                           "      All      計     4 名       12     6     6         50.00  50.00\n\n"_sj))
        << limit;
  }
}

TEST(BoardIdTable, LimitCoveringEveryMemberWritesNoTotalLine) {
  BoardFixture fixture;
  fixture.settings.board.sort = 1;
  auto [report, console] = fixture.write();
  EXPECT_EQ(report.find("Total"), std::string::npos);
  EXPECT_NE(report.find(crlf("    4 ABC005   x                  1     0     1   8.33   0.00  16.67\n")),
            std::string::npos);
}

TEST(BoardIdTable, OnlyRepliesGiveZeroNewShares) {
  BoardFixture fixture;
  fixture.tables = TallyTables();
  fixture.tables.idPosts[7] = 2;
  fixture.tables.idRes[7] = 2;
  fixture.tables.idHandle[7] = "r";
  fixture.tables.totalPosts = fixture.tables.totalRes = 2;
  fixture.tables.maxIdNo = 7;
  fixture.settings.board.rank = 0;
  auto [report, console] = fixture.write();
  EXPECT_EQ(report, crlf("\n<05> \n\n"
                         "ID       Handle         Post  New   Res   Post/B New/B  Res/B \n"
                         "-------- -------------- ----- ----- ----- ------ ------ ------\n"
                         "ABC007   r                  2     0     2 100.00   0.00 100.00\n"
                         "-------- -------------- ----- ----- ----- ------ ------ ------\n"
                         "All      計     1 名        2     0     2          0.00 100.00\n\n"_sj));
}

TEST(BoardIdTable, BoardWithoutPostsWritesNothing) {
  BoardFixture fixture;
  fixture.tables.totalPosts = 0;
  auto [report, console] = fixture.write();
  EXPECT_EQ(report, "");
  EXPECT_EQ(console, "");
}

}  // namespace
