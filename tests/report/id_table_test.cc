// The ID post table: ranks, the cut-off at the ID rank limit, the Total line and the averages.
#include "report/id_table.h"

#include <gtest/gtest.h>

#include "report_fixture.h"
#include "report_texts.h"
#include "support/test_support.h"

namespace {

// The table of the tally in the order given, written with the given ID rank limit.
std::vector<std::string> idTableLines(const TallyTables& tables, const RankOrder& order, std::int16_t limit) {
  // The ID name is the prefix of the printed IDs, so ID 1 appears as ABC001.
  Settings settings;
  settings.env.idNam = "ABC";
  // A limit of 0 means no limit, and the table then has no rank column either.
  settings.id.rank = limit;
  CapturedConsole console;
  return reportLines(reportBytes([&](ReportFile& report) { writeIdTable(report, settings, tables, order, console.console()); }));
}

// Five dashes match both layouts: a ranked table's separator starts with the five of the rank
// column, an unranked one's with the longer run of the ID column. Searching backwards from
// position 0 can match only at the start of the line.
bool isSeparator(const std::string& line) { return line.rfind("-----", 0) == 0; }

// The rows: the lines between the separator under the header and the next separator.
std::vector<std::string> rowsOf(const std::vector<std::string>& lines) {
  std::vector<std::string> rows;
  std::size_t i = 0;
  while (i < lines.size() && !isSeparator(lines[i])) ++i;
  // The first step passes the separator that ended the search above. If there was none, the index
  // is already past the end and no rows are returned.
  for (++i; i < lines.size() && !isSeparator(lines[i]); ++i) rows.push_back(lines[i]);
  return rows;
}

// The first line that starts with prefix, or "" when there is none.
std::string lineStarting(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& line : lines) {
    if (line.rfind(prefix, 0) == 0) return line;
  }
  // Cases write "" for a line that must be missing, so one comparison checks both its text and its
  // absence.
  return "";
}

// A rank is the ID's place among the IDs with posts, and an ID with the same count as the one
// before it shares that rank. Counts 5, 0, 5, 2 rank 1, none, 1, 3, so limit 2 leaves the last one
// out. Only neighbours are compared: 6, 10, 6, 6 rank 1, 2, 3, 3.
TEST(IdTable, RanksAndCutOff) {
  struct Case {
    const char* name;
    std::vector<IdCount> ids;  // in rank order
    std::int16_t limit;
    // Only the start of each row is compared, enough to fix its rank and ID.
    std::vector<std::string> rowStarts;
    std::string total;       // the Total line, "" when absent
    std::string topAverage;  // the top-group average, "" when absent
    std::string all;
    std::string average;
  };
  // Averages are whole numbers with the fraction dropped: 31 posts by 4 IDs give 7, not 7.75. The
  // top group is every ID written, so a tie at limit 3 makes it 4 IDs. An empty group prints 0 for
  // its average instead of dividing by zero.
  const Case cases[] = {
      {"a tie straddling the limit is written whole",
       {{1, 9, 0}, {2, 8, 0}, {3, 7, 0}, {4, 7, 0}, {5, 5, 0}},
       3,
       {"    1 ABC001", "    2 ABC002", "    3 ABC003", "    3 ABC004"},
       "      Total    計     4 名       31    31     0  86.11  86.11   0.00"_sj,
       "上位3位の１人あたりの平均書き込み数 (31÷4) = 7"_sj,
       "      All      計     5 名       36    36     0        100.00   0.00"_sj,
       "１人あたりの平均書き込み数  36(書込み) ÷ 5(人) ＝ 7(書込み/人)"_sj},
      {"every listed ID inside the limit: no Total line",
       {{1, 9, 0}, {2, 8, 0}, {3, 7, 0}},
       5,
       {"    1 ABC001", "    2 ABC002", "    3 ABC003"},
       "",
       "",
       "      All      計     3 名       24    24     0        100.00   0.00"_sj,
       "１人あたりの平均書き込み数  24(書込み) ÷ 3(人) ＝ 8(書込み/人)"_sj},
      {"a tie at the top beyond the limit",
       {{1, 5, 0}, {2, 5, 0}, {3, 5, 0}, {4, 1, 0}},
       1,
       {"    1 ABC001", "    1 ABC002", "    1 ABC003"},
       "      Total    計     3 名       15    15     0  93.75  93.75   0.00"_sj,
       "上位1位の１人あたりの平均書き込み数 (15÷3) = 5"_sj,
       "      All      計     4 名       16    16     0        100.00   0.00"_sj,
       "１人あたりの平均書き込み数  16(書込み) ÷ 4(人) ＝ 4(書込み/人)"_sj},
      {"an unsorted order numbers equal neighbours alike",
       {{1, 6, 0}, {2, 10, 0}, {3, 6, 0}, {4, 6, 0}, {5, 4, 0}},
       3,
       {"    1 ABC001", "    2 ABC002", "    3 ABC003", "    3 ABC004"},
       "      Total    計     4 名       28    28     0  87.50  87.50   0.00"_sj,
       "上位3位の１人あたりの平均書き込み数 (28÷4) = 7"_sj,
       "      All      計     5 名       32    32     0        100.00   0.00"_sj,
       "１人あたりの平均書き込み数  32(書込み) ÷ 5(人) ＝ 6(書込み/人)"_sj},
      {"an ID without posts is skipped and does not break a run",
       {{1, 5, 0}, {2, 0, 0}, {3, 5, 0}, {4, 2, 0}},
       2,
       {"    1 ABC001", "    1 ABC003"},
       "      Total    計     2 名       10    10     0  83.33  83.33   0.00"_sj,
       "上位2位の１人あたりの平均書き込み数 (10÷2) = 5"_sj,
       "      All      計     3 名       12    12     0        100.00   0.00"_sj,
       "１人あたりの平均書き込み数  12(書込み) ÷ 3(人) ＝ 4(書込み/人)"_sj},
      {"a negative limit writes no row and an empty top group",
       {{1, 4, 0}, {2, 2, 0}},
       -1,
       {},
       "      Total    計     0 名        0     0     0   0.00   0.00   0.00"_sj,
       "上位-1位の１人あたりの平均書き込み数 (0÷0) = 0"_sj,
       "      All      計     2 名        6     6     0        100.00   0.00"_sj,
       "１人あたりの平均書き込み数  6(書込み) ÷ 2(人) ＝ 3(書込み/人)"_sj},
      {"no limit: every ID, no ranks, the fraction of the average dropped",
       {{1, 3, 0}, {2, 3, 0}, {3, 3, 0}, {4, 3, 0}, {5, 3, 0},
        {6, 2, 0}, {7, 2, 0}, {8, 2, 0}, {9, 2, 0}, {10, 2, 0}},
       0,
       {"ABC001 ", "ABC002 ", "ABC003 ", "ABC004 ", "ABC005 ", "ABC006 ", "ABC007 ", "ABC008 ", "ABC009 ", "ABC010 "},
       "",
       "",
       "All      計    10 名       25    25     0        100.00   0.00"_sj,
       "１人あたりの平均書き込み数  25(書込み) ÷ 10(人) ＝ 2(書込み/人)"_sj},
  };
  for (const Case& c : cases) {
    auto tables = tablesWithIds(c.ids);
    // The order is the one in which the case lists its IDs, with no sort in between. That is what
    // lets a case hand the table an unsorted order.
    std::vector<std::string> lines = idTableLines(*tables, orderOfIds(c.ids), c.limit);
    std::vector<std::string> rows = rowsOf(lines);
    // Stops on a wrong row count, since the loop below uses one index for both lists.
    ASSERT_EQ(rows.size(), c.rowStarts.size()) << c.name;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].substr(0, c.rowStarts[i].size()), c.rowStarts[i]) << c.name << " row " << i;
    }
    EXPECT_EQ(lineStarting(lines, "      Total"), c.total) << c.name;
    // This line has the average line's opening words further in, so the two are told apart by how
    // they start.
    EXPECT_EQ(lineStarting(lines, "上位"_sj), c.topAverage) << c.name;
    // The rank column and its blank take six places, which move the label to the right. Without a
    // limit the label starts the line.
    EXPECT_EQ(lineStarting(lines, c.limit != 0 ? "      All" : "All"), c.all) << c.name;
    EXPECT_EQ(lineStarting(lines, "１人あたり"_sj), c.average) << c.name;
  }
}

// Checks every byte of a ranked table, where the cases above look at single lines.
TEST(IdTable, RankedTableWithTotal) {
  const std::vector<IdCount> ids = {{1, 9, 0}, {2, 8, 0}, {3, 7, 0}, {4, 7, 0}, {5, 5, 0}};
  auto tables = tablesWithIds(ids);
  Settings settings;
  settings.env.idNam = "ABC";
  settings.id.rank = 3;
  CapturedConsole console;
  std::string bytes =
      reportBytes([&](ReportFile& report) { writeIdTable(report, settings, *tables, orderOfIds(ids), console.console()); });
  // Shares are of all 36 posts, including those of the ID below the limit: 9 posts give 25.00, and
  // the four written IDs together 86.11. The note under the title names the limit. The fifth ID
  // appears only in the All line and its average.
  EXPECT_EQ(bytes, crlf("\n"
                        "■ＩＤ別書き込み数\n"
                        "\n"
                        "※3位以上のみＵＰ\n"
                        "\n"
                        "Rank  ID       Handle         Post  New   Res   Post/A New/A  Res/A   Res/W\n"
                        "----- -------- -------------- ----- ----- ----- ------ ------ ------  -----\n"
                        "    1 ABC001   h1                 9     9     0  25.00  25.00   0.00    0.0\n"
                        "    2 ABC002   h2                 8     8     0  22.22  22.22   0.00    0.0\n"
                        "    3 ABC003   h3                 7     7     0  19.44  19.44   0.00    0.0\n"
                        "    3 ABC004   h4                 7     7     0  19.44  19.44   0.00    0.0\n"
                        "----- -------- -------------- ----- ----- ----- ------ ------ ------  -----\n"
                        "      Total    計     4 名       31    31     0  86.11  86.11   0.00\n"
                        "----- -------- -------------- ----- ----- ----- ------ ------ ------  -----\n"
                        "      All      計     5 名       36    36     0        100.00   0.00\n"
                        "\n"
                        "１人あたりの平均書き込み数  36(書込み) ÷ 5(人) ＝ 7(書込み/人)\n"
                        "上位3位の１人あたりの平均書き込み数 (31÷4) = 7\n"_sj +
                        expected::ID_LEGEND));
  // The table opens and closes its own progress line, and prints nothing else.
  EXPECT_EQ(console.out(), "ＩＤ別書き込み数出力中...終了.\n"_sj);
}

TEST(IdTable, WideValuesWidenTheirRows) {
  // Counts past the field widths and past 32 bits in the totals, a long handle and a missing one.
  const std::vector<IdCount> ids = {{1, 2500000000u, 0}, {2, 2500000000u, 2500000000u}};
  // Each post count fits in 32 bits, but their sum of 5000000000 does not.
  auto tables = tablesWithIds(ids);
  // Handles are indexed by ID. This one has 17 characters for a column of 14, and it must push the
  // rest of the row to the right without being cut.
  tables->idHandle[1] = "ABCDEFGHIJKLMNOPQ";
  // A missing handle leaves its column blank, so the counts keep their place.
  tables->idHandle[2].reset();
  std::vector<std::string> lines = idTableLines(*tables, orderOfIds(ids), 0);
  std::vector<std::string> rows = rowsOf(lines);
  ASSERT_EQ(rows.size(), 2u);
  // The row's shares are each of their own column's total: half of all posts, but all 2500000000
  // new threads.
  EXPECT_EQ(rows[0], "ABC001   ABCDEFGHIJKLMNOPQ 2500000000 2500000000     0  50.00 100.00   0.00    0.0");
  // The last column is the part of the ID's own posts that are replies, here all of them.
  EXPECT_EQ(rows[1], "ABC002                  2500000000     0 2500000000  50.00   0.00 100.00  100.0");
  // Unlike the rows, this line gives new threads and replies as shares of all posts, so both are
  // 50.00.
  EXPECT_EQ(lineStarting(lines, "All"), "All      計     2 名    5000000000 2500000000 2500000000         50.00  50.00"_sj);
  EXPECT_EQ(lineStarting(lines, "１人あたり"_sj),
            "１人あたりの平均書き込み数  5000000000(書込み) ÷ 2(人) ＝ 2500000000(書込み/人)"_sj);
}

}  // namespace
