// The board table: boards with posts in number order, shares of the totals, wide names.
#include "report/board_table.h"

#include <gtest/gtest.h>

#include "report_fixture.h"
#include "support/test_support.h"

namespace {

// One board as a case gives it, by the number the table prints. New threads are not given, because
// the report works them out as posts minus replies: 5 posts with 2 replies print 3 new.
struct BoardCount {
  int number;
  const char* name;  // null: no name recorded
  std::uint32_t posts;
  std::uint32_t res;
};

// Two characters of two bytes each in CP932. They take four of the 32 columns of the name field.
const char* const CHAT = "雑談"_sj;

TEST(BoardTable, RowsAndAllLine) {
  struct Case {
    const char* name;
    std::vector<BoardCount> boards;
    // Counts the board rows alone. The comparison reads two lines more, for the separator and the
    // All line.
    std::size_t rowCount;
    std::string rows;  // the rows, the separator and the All line
  };
  // Each share is taken of its own column's total, so 3 of 4 posts give 75.00. Where no board has
  // replies, that total is 0 and the share prints as 0.00.
  const Case cases[] = {
      {"a single board holds every share",
       {{12, CHAT, 5, 2}},
       1,
       " 12 雑談                                 5     3     2 100.00 100.00 100.00\n"
       "--- -------------------------------- ----- ----- ----- ------ ------ ------\n"
       "All   計   1 ボード                      5     3     2\n"_sj},
      {"no replies in the period, a board without a name",
       {{1, "A", 3, 0}, {99, nullptr, 1, 0}},
       2,
       "  1 A                                    3     3     0  75.00  75.00   0.00\n"
       " 99                                      1     1     0  25.00  25.00   0.00\n"
       "--- -------------------------------- ----- ----- ----- ------ ------ ------\n"
       "All   計   2 ボード                      4     4     0\n"_sj},
      {"a name longer than its column widens the row; boards without posts have none",
       {{4, nullptr, 0, 0}, {5, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd", 2, 1}},
       1,
       "  5 ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd     2     1     1 100.00 100.00 100.00\n"
       "--- -------------------------------- ----- ----- ----- ------ ------ ------\n"
       "All   計   1 ボード                      2     1     1\n"_sj},
  };
  for (const Case& c : cases) {
    TallyTables tables;
    for (const BoardCount& board : c.boards) {
      // The tables count from 0 and board numbers from 1, so board 12 lies at index 11.
      tables.boardPosts[board.number - 1] = board.posts;
      tables.boardRes[board.number - 1] = board.res;
      if (board.name != nullptr) tables.boardName[board.number - 1] = board.name;
      // The shares are divided by these totals, so they have to grow with every board entered.
      tables.totalPosts += board.posts;
      tables.totalRes += board.res;
    }
    Settings settings;
    CapturedConsole console;
    std::vector<std::string> lines = reportLines(
        reportBytes([&](ReportFile& report) { writeBoardTable(report, settings, tables, console.console()); }));
    // Title, empty line, header and separator come first.
    EXPECT_EQ(linesText(lines, 5, c.rowCount + 2), c.rows) << c.name;
    // The table ends by printing the start of the hourly table's progress line, without a line
    // end. The hourly table then prints only the closing word, so the two have to be changed
    // together.
    EXPECT_EQ(console.out(), "ボード別書き込み数出力中...終了.\n時間帯別書き込み数出力中..."_sj);
  }
}

}  // namespace
