// The New and Res rankings: competition ranks, tie groups written whole, the Total line.
#include "report/ranking.h"

#include <gtest/gtest.h>

#include "report_fixture.h"
#include "support/test_support.h"

namespace {

// The rows and the Total line of one ranking over the tally.
struct RankingLines {
  // Rows are kept as whole lines, so a shifted column fails a comparison just as a wrong number
  // does.
  std::vector<std::string> rows;
  std::string total;
};

// Writes one ranking into a real report file and cuts it at its two dashed lines: the rows lie
// between them, and the Total line comes right after the second.
RankingLines rankingLines(TallyTables& tables, RankingKind kind, std::int16_t length) {
  Settings settings;
  // The rows name their IDs with this prefix and three digits, as in ABC001, while ID 0 is written
  // as SYSOP.
  settings.env.idNam = "ABC";
  // Both rankings get the same length, so the case's kind alone decides which one is written.
  settings.id.newRank = length;
  settings.id.resRank = length;
  CapturedConsole console;
  std::vector<std::string> lines = reportLines(
      reportBytes([&](ReportFile& report) { writeRanking(report, settings, tables, console.console(), kind); }));
  RankingLines result;
  std::size_t i = 0;
  while (i < lines.size() && lines[i].rfind("-----", 0) != 0) ++i;
  // The first ++i steps over the upper dashed line. If there was none, i is already past the end,
  // the loop does not run and rows stays empty.
  for (++i; i < lines.size() && lines[i].rfind("-----", 0) != 0; ++i) result.rows.push_back(lines[i]);
  // i stands on the lower dashed line here. The check keeps total empty when nothing follows that
  // line, so the comparison fails instead of reading past the vector.
  if (i + 1 < lines.size()) result.total = lines[i + 1];
  return result;
}

// A rank is one more than the number of IDs with a higher count, and the length limits ranks, not
// rows. With counts 9, 8, 8, 8, 2 and length 3 the ranks are 1, 2, 2, 2, and the ID with 2 falls
// out.
TEST(Ranking, RanksAndCutOff) {
  struct Case {
    const char* name;
    RankingKind kind;
    std::int16_t length;
    // Each entry is ID number, posts, replies. New threads are the posts less the replies, so {1,
    // 4, 1} has 3 of them.
    std::vector<IdCount> ids;
    std::vector<std::string> rows;
    std::string total;
  };
  // The columns are the ranked count, the other count, the posts, the ranked count's share of the
  // ID's posts and its share of that count over the whole tally. In the first case 5 of 18 new
  // threads give 27.7778, and the Total line sums just the listed rows: 15 of 18 is 83.3333. With
  // nothing to divide by, the shares are 0.0000. Tied rows need not follow the ID numbers: the
  // three IDs with 2 come out as 2, 0, 4.
  const Case cases[] = {
      {"a tie group runs past the length",
       RankingKind::NEW,
       2,
       {{1, 5, 0}, {2, 5, 0}, {3, 5, 0}, {4, 3, 0}},
       {"    1 ABC001   h1                5    0    5 100.0000  27.7778",
        "    1 ABC002   h2                5    0    5 100.0000  27.7778",
        "    1 ABC003   h3                5    0    5 100.0000  27.7778"},
       "      Total    計     3 人      15    0   15 100.0000  83.3333"_sj},
      {"a tie group inside the length",
       RankingKind::RES,
       3,
       {{1, 9, 9}, {2, 8, 8}, {3, 8, 8}, {4, 8, 8}, {5, 2, 2}},
       {"    1 ABC001   h1                9    0    9 100.0000  25.7143",
        "    2 ABC002   h2                8    0    8 100.0000  22.8571",
        "    2 ABC003   h3                8    0    8 100.0000  22.8571",
        "    2 ABC004   h4                8    0    8 100.0000  22.8571"},
       "      Total    計     4 人      33    0   33 100.0000  94.2857"_sj},
      {"IDs without the key are never listed",
       RankingKind::NEW,
       5,
       {{1, 3, 0}, {2, 2, 2}, {3, 1, 0}},
       {"    1 ABC001   h1                3    0    3 100.0000  75.0000",
        "    2 ABC003   h3                1    0    1 100.0000  25.0000"},
       "      Total    計     2 人       4    0    4 100.0000 100.0000"_sj},
      {"no ID with the key",
       RankingKind::RES,
       3,
       {{1, 4, 0}},
       {},
       "      Total    計     0 人       0    0    0   0.0000   0.0000"_sj},
      {"ties stand in the order the sort leaves them",
       RankingKind::NEW,
       3,
       {{0, 2, 0}, {1, 5, 0}, {2, 2, 0}, {3, 7, 0}, {4, 2, 0}},
       {"    1 ABC003   h3                7    0    7 100.0000  38.8889",
        "    2 ABC001   h1                5    0    5 100.0000  27.7778",
        "    3 ABC002   h2                2    0    2 100.0000  11.1111",
        "    3 SYSOP    h0                2    0    2 100.0000  11.1111",
        "    3 ABC004   h4                2    0    2 100.0000  11.1111"},
       "      Total    計     5 人      18    0   18 100.0000 100.0000"_sj},
      {"the other count and the shares of the ID's posts",
       RankingKind::RES,
       1,
       {{1, 4, 1}, {2, 3, 3}},
       {"    1 ABC002   h2                3    0    3 100.0000  75.0000"},
       "      Total    計     1 人       3    0    3 100.0000  75.0000"_sj},
      {"the same tally by new threads",
       RankingKind::NEW,
       1,
       {{1, 4, 1}, {2, 3, 3}},
       {"    1 ABC001   h1                3    1    4  75.0000 100.0000"},
       "      Total    計     1 人       3    1    4  75.0000 100.0000"_sj},
  };
  for (const Case& c : cases) {
    // Each case gets its own tables, because the totals behind the shares are summed from its IDs.
    auto tables = tablesWithIds(c.ids);
    RankingLines lines = rankingLines(*tables, c.kind, c.length);
    EXPECT_EQ(lines.rows, c.rows) << c.name;
    EXPECT_EQ(lines.total, c.total) << c.name;
  }
}

// The tally has 4 posts and no reply, so the reply ranking has no row. Title, column heads, both
// dashed lines and a zero Total line must still be written, the dashed lines directly under each
// other.
TEST(Ranking, EmptyRankingKeepsItsFrame) {
  auto tables = tablesWithIds({{1, 4, 0}});
  Settings settings;
  // The length also appears in the title, as ベスト3, even though no ID is listed.
  settings.id.resRank = 3;
  CapturedConsole console;
  std::string bytes = reportBytes(
      [&](ReportFile& report) { writeRanking(report, settings, *tables, console.console(), RankingKind::RES); });
  // The whole file is compared here, not the cut-out lines, so the blank lines before the title
  // and the line ends count too.
  EXPECT_EQ(bytes, crlf("\n"
                        "\n"
                        "■レス数ランキング ベスト3\n"
                        "\n"
                        "Rank  ID       Handle         Res  New  Post Res/post Res/All\n"
                        "----- -------- -------------- ---- ---- ---- -------- --------\n"
                        "----- -------- -------------- ---- ---- ---- -------- --------\n"
                        "      Total    計     0 人       0    0    0   0.0000   0.0000\n"_sj));
}

}  // namespace
