// The per-board ID table: heading, rank column, the row limit with whole ties, Total and All lines,
// one case a row.
#include "boardreport/board_id_table.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

// Board 5 "雑談" recounted: ABC001 5 posts (2 replies), ABC002 3 (3), ABC003 3 (0), ABC005 1 (1);
// ABC005's handle learned by reading the log again, the others' in the tally.
struct BoardFixture {
  // The data of one board is spread over these members as the stages leave it: the counts per ID
  // in counts, names from the scan in tally, and names found only on reading the log again in
  // learned. The table has to draw on all of them for its rows.
  Settings settings;
  TallyTables tally;
  BoardCounts counts;
  LearnedFromLog learned;
  BoardFixture() {
    // The prefix of the printed IDs, which are followed by the number in three digits: ID 1 comes
    // out as ABC001.
    settings.env.idNam = "ABC";
    const struct {
      int id;
      std::uint32_t posts, replies;
      const char* handle;
    } members[] = {{1, 5, 2, "たろう"_sj}, {2, 3, 3, "はなこ"_sj}, {3, 3, 0, "ぽち"_sj}, {5, 1, 1, "x"}};
    // The totals are summed from the members so that the shares have matching divisors: 5 + 3 + 3
    // + 1 = 12 posts and 2 + 3 + 0 + 1 = 6 replies, which leaves 6 new messages.
    for (const auto& m : members) {
      counts.idPosts[m.id] = m.posts;
      counts.idRes[m.id] = m.replies;
      if (m.id == 5) {
        // This handle is left absent from the tally, so the row of ABC005 shows its x only if the
        // writer looks in learned as well.
        learned.idHandle[m.id] = m.handle;
      } else {
        tally.idHandle[m.id] = m.handle;
      }
      counts.totalPosts += m.posts;
      counts.totalRes += m.replies;
    }
    tally.maxIdNo = 3;
    // Higher than the tally's 3, because ID 5 is known only from the second reading. The sort
    // below is given this bound; with the tally's, ID 5 would lie beyond it.
    learned.maxIdNo = 5;
    // Boards are held at number - 1, so index 4 is board 5, printed as <05>.
    tally.boardName[4] = "雑談"_sj;
  }

  // The table's bytes as the report stores them, and the console output of its sort, which the
  // stage makes for a board with posts.
  std::pair<std::string, std::string> write() {
    TempDir dir;
    ReportFile report;
    EXPECT_TRUE(reportCreate(report, dir / "r"));
    CapturedConsole captured;
    PrintedIds ids;
    // Without posts the sort is not called, so nothing reaches the console and the last case can
    // expect both texts empty.
    const RankOrder order =
        counts.totalPosts == 0
            ? identityOrder()
            : sortByPosts(counts.idPosts, learned.maxIdNo, settings.board.sort != 0, settings, captured.console());
    writeBoardIdTable(4, report, settings, tally, counts, order, learned, ids);
    // Closed before the file is read back by name on the next line.
    EXPECT_TRUE(reportClose(report));
    return {readFile(dir / "r"), captured.out()};
  }
};

// Expected texts are written with a bare LF; the comparison at the end of the test turns them into
// the stored CR LF.
const std::string ID_HEADER = "ID       Handle         Post  New   Res   Post/B New/B  Res/B \n";
const std::string ID_SEPARATOR = "-------- -------------- ----- ----- ----- ------ ------ ------\n";
const std::string RANK_HEADER = "No.   " + ID_HEADER;
const std::string RANK_SEPARATOR = "----- " + ID_SEPARATOR;
const std::string SORTED = "ソート中...終了.\n"_sj;
// The sort is called even when [Board] Sort is 0, and this is what the console then shows.
const std::string UNSORTED = "\b\n";

TEST(BoardIdTable, HeadingRowsLimitTotalAndAllLines) {
  const struct Case {
    const char* name;
    // A row is listed while its rank is within rankUpper. With a limit of 2 the ranks are 1, 2, 2
    // and 4: ABC002 and ABC003 tie at 3 posts, so three rows appear and ABC005 is cut. The Total
    // line then sums the listed rows, 5 + 3 + 3 = 11 of 12 posts, or 91.67 percent.
    std::int16_t sort, rank, rankUpper;
    // Change the fixture's tally and counts before the table is written.
    void (*change)(BoardFixture&);
    // New is posts less replies, and each share in a row divides by the board's total of its own
    // column. ABC001 has 5 posts and 2 replies: 5/12 = 41.67, 3/6 = 50.00 and 2/6 = 33.33. The All
    // line instead divides new messages and replies by all posts, 6/12 = 50.00 each.
    std::string report;
    std::string console;
  } cases[] = {
      {"sorted with ranks and a row limit that keeps ties whole", 1, 1, 2, nullptr,
       "\n<05> 雑談\n\n"_sj + RANK_HEADER + RANK_SEPARATOR +
           "    1 ABC001   たろう             5     3     2  41.67  50.00  33.33\n"
           "    2 ABC002   はなこ             3     0     3  25.00   0.00  50.00\n"
           "    2 ABC003   ぽち               3     3     0  25.00  50.00   0.00\n"_sj +
           RANK_SEPARATOR + "      Total    計     3 名       11     6     5  91.67 100.00  83.33\n"_sj +
           RANK_SEPARATOR + "      All      計     4 名       12     6     6         50.00  50.00\n\n"_sj,
       SORTED},
      // The row limit has no effect without [Board] Sort.
      {"unsorted in ID order without rank column", 0, 0, 1, nullptr,
       "\n<05> 雑談\n\n"_sj + ID_HEADER + ID_SEPARATOR +
           "ABC001   たろう             5     3     2  41.67  50.00  33.33\n"
           "ABC002   はなこ             3     0     3  25.00   0.00  50.00\n"
           "ABC003   ぽち               3     3     0  25.00  50.00   0.00\n"
           "ABC005   x                  1     0     1   8.33   0.00  16.67\n"_sj +
           ID_SEPARATOR + "All      計     4 名       12     6     6         50.00  50.00\n\n"_sj,
       UNSORTED},
      {"row limit 0 lists no row", 1, 1, 0, nullptr,
       "\n<05> 雑談\n\n"_sj + RANK_HEADER + RANK_SEPARATOR + RANK_SEPARATOR +
           "      Total    計     0 名        0     0     0   0.00   0.00   0.00\n"_sj + RANK_SEPARATOR +
           "      All      計     4 名       12     6     6         50.00  50.00\n\n"_sj,
       SORTED},
      {"row limit below 0 lists no row", 1, 1, -3, nullptr,
       "\n<05> 雑談\n\n"_sj + RANK_HEADER + RANK_SEPARATOR + RANK_SEPARATOR +
           "      Total    計     0 名        0     0     0   0.00   0.00   0.00\n"_sj + RANK_SEPARATOR +
           "      All      計     4 名       12     6     6         50.00  50.00\n\n"_sj,
       SORTED},
      {"a limit covering every member writes no Total line", 1, 1, 32767, nullptr,
       "\n<05> 雑談\n\n"_sj + RANK_HEADER + RANK_SEPARATOR +
           "    1 ABC001   たろう             5     3     2  41.67  50.00  33.33\n"
           "    2 ABC002   はなこ             3     0     3  25.00   0.00  50.00\n"
           "    2 ABC003   ぽち               3     3     0  25.00  50.00   0.00\n"
           "    4 ABC005   x                  1     0     1   8.33   0.00  16.67\n"_sj +
           RANK_SEPARATOR + "      All      計     4 名       12     6     6         50.00  50.00\n\n"_sj,
       SORTED},
      {"only replies give zero new shares", 0, 0, 32767,
       [](BoardFixture& fixture) {
         // Replacing the whole tally also drops the board name, so the heading expected is <05>
         // followed by nothing. The settings are kept, and with them the ABC prefix.
         fixture.tally = TallyTables();
         fixture.counts = BoardCounts();
         fixture.learned = LearnedFromLog();
         fixture.counts.idPosts[7] = 2;
         fixture.counts.idRes[7] = 2;
         fixture.tally.idHandle[7] = "r";
         // Equal totals leave 2 - 2 = 0 new messages, so the New/B column has a zero divisor and
         // must print 0.00.
         fixture.counts.totalPosts = fixture.counts.totalRes = 2;
         fixture.tally.maxIdNo = fixture.learned.maxIdNo = 7;
       },
       "\n<05> \n\n"_sj + ID_HEADER + ID_SEPARATOR +
           "ABC007   r                  2     0     2 100.00   0.00 100.00\n"_sj + ID_SEPARATOR +
           "All      計     1 名        2     0     2          0.00 100.00\n\n"_sj,
       UNSORTED},
      // Shares are written once per count and column; a count past those kept is written alone.
      {"a count of hundreds beside small ones", 0, 0, 32767,
       [](BoardFixture& fixture) {
         fixture.counts.idPosts[1] = 300;
         fixture.counts.idRes[1] = 0;
         // The totals were summed in the constructor from the old counts, so they are set again by
         // hand: 300 + 3 + 3 + 1 = 307 posts and 0 + 3 + 0 + 1 = 4 replies. That leaves 303 new,
         // and ABC001 gets 300/307 = 97.72 and 300/303 = 99.01.
         fixture.counts.totalPosts = 307;
         fixture.counts.totalRes = 4;
       },
       "\n<05> 雑談\n\n"_sj + ID_HEADER + ID_SEPARATOR +
           "ABC001   たろう           300   300     0  97.72  99.01   0.00\n"
           "ABC002   はなこ             3     0     3   0.98   0.00  75.00\n"
           "ABC003   ぽち               3     3     0   0.98   0.99   0.00\n"
           "ABC005   x                  1     0     1   0.33   0.00  25.00\n"_sj +
           ID_SEPARATOR + "All      計     4 名      307   303     4         98.70   1.30\n\n"_sj,
       UNSORTED},
      // Every LF of a row is stored as CR LF, one in the printed ID too.
      {"an ID name that holds an LF", 0, 0, 32767, [](BoardFixture& fixture) { fixture.settings.env.idNam = "A\nC"; },
       "\n<05> 雑談\n\n"_sj + ID_HEADER + ID_SEPARATOR +
           "A\nC001   たろう             5     3     2  41.67  50.00  33.33\n"
           "A\nC002   はなこ             3     0     3  25.00   0.00  50.00\n"
           "A\nC003   ぽち               3     3     0  25.00  50.00   0.00\n"
           "A\nC005   x                  1     0     1   8.33   0.00  16.67\n"_sj +
           ID_SEPARATOR + "All      計     4 名       12     6     6         50.00  50.00\n\n"_sj,
       UNSORTED},
      // A row longer than the block the rows are gathered in, after a row already in it.
      {"a handle of twenty thousand bytes", 0, 0, 32767,
       [](BoardFixture& fixture) { fixture.tally.idHandle[2] = std::string(20000, 'h'); },
       "\n<05> 雑談\n\n"_sj + ID_HEADER + ID_SEPARATOR +
           "ABC001   たろう             5     3     2  41.67  50.00  33.33\n"_sj +
           "ABC002   " + std::string(20000, 'h') + "     3     0     3  25.00   0.00  50.00\n" +
           "ABC003   ぽち               3     3     0  25.00  50.00   0.00\n"
           "ABC005   x                  1     0     1   8.33   0.00  16.67\n"_sj +
           ID_SEPARATOR + "All      計     4 名       12     6     6         50.00  50.00\n\n"_sj,
       UNSORTED},
      {"a board without posts writes nothing", 1, 1, 32767, [](BoardFixture& fixture) { fixture.counts.totalPosts = 0; }, "", ""},
  };
  for (const Case& c : cases) {
    // A new fixture for each case, so that what one case changes does not carry over into the
    // next.
    BoardFixture fixture;
    fixture.settings.board.sort = c.sort;
    fixture.settings.board.rank = c.rank;
    fixture.settings.board.rankUpper = c.rankUpper;
    // Runs after the constructor and the three settings above, so a case can override any of them
    // before the sort and the table use them.
    if (c.change != nullptr) c.change(fixture);
    auto [report, console] = fixture.write();
    // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the name tells
    // which row of the table failed.
    EXPECT_EQ(report, crlf(c.report)) << c.name;
    EXPECT_EQ(console, c.console) << c.name;
  }
}

}  // namespace
