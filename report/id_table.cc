// The ID post table.
#include "report/id_table.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "report/percent_of.h"
#include "report/report_values.h"
#include "report/row_fields.h"
#include "report/upload_framing.h"
#include "tally/member_ids.h"

namespace {

// Header and separator with the rank column; without ranks both lose the column's six characters.
constexpr const char* RANKED_HEADER = "Rank  ID       Handle         Post  New   Res   Post/A New/A  Res/A   Res/W\n";
constexpr const char* RANKED_SEPARATOR =
    "----- -------- -------------- ----- ----- ----- ------ ------ ------  -----\n";
constexpr int RANK_COLUMN_WIDTH = 6;

// The running values of the walk over the order.
struct IdTableCounts {
  int listed = 0;                   // IDs with at least one post
  int rank = 0;                     // rank of the current run of equal posts
  int ties = 0;                     // listed IDs in that run after its first
  std::uint32_t previousPosts = 0;  // posts of the last listed ID
  int topSize = 0;                  // listed IDs with a rank up to the limit, and their sums:
  std::uint64_t topPosts = 0;
  std::uint64_t topNew = 0;
  std::uint64_t topRes = 0;
};

void writeRow(ReportFile& report, const Settings& settings, const TallyTables& tables, int idNo) {
  const std::uint32_t posts = tables.idPosts[idNo];
  const std::uint32_t res = tables.idRes[idNo];
  const std::uint32_t fresh = posts - res;
  const std::uint64_t totalNew = tables.totalPosts - tables.totalRes;
  const std::string id = formatId(idNo, settings);
  // Text fields end at their first NUL, as %s reads them.
  const std::string_view printedId = id.c_str();
  const std::string_view handle = handleText(tables, idNo);
  std::string row(printedId.size() + handle.size() + ID_ROW_ROOM, '\0');
  const char* end = putIdRow(row.data(), printedId, handle, posts, fresh, res, percentOf(posts, tables.totalPosts),
                             percentOf(fresh, totalNew), percentOf(res, tables.totalRes));
  reportWrite(report, std::string_view(row.data(), static_cast<std::size_t>(end - row.data())));
  // The replies per post, after two blanks.
  reportPrintf(report, "  %5.1lf\n", percentOf(res, posts));
}

}  // namespace

void writeIdTable(ReportFile& report, const Settings& settings, const TallyTables& tables, const RankOrder& order,
                  Console& console) {
  consoleText(console, ConsoleStream::Out, "ＩＤ別書き込み数出力中..."_con);
  const int limit = settings.id.rank;
  const bool ranked = limit != 0;
  const int skipped = ranked ? 0 : RANK_COLUMN_WIDTH;  // leading characters left out
  const char* const separator = RANKED_SEPARATOR + skipped;
  const std::uint64_t totalNew = tables.totalPosts - tables.totalRes;

  reportWrite(report, "\n■ＩＤ別書き込み数\n\n"_sj);
  if (ranked) reportPrintf(report, "※%d位以上のみＵＰ\n\n"_sj, limit);
  reportWrite(report, RANKED_HEADER + skipped);
  reportWrite(report, separator);

  IdTableCounts counts;
  for (int position = 0; position < MAX_IDS; ++position) {
    const int idNo = order[position];
    const std::uint32_t posts = tables.idPosts[idNo];
    if (posts == 0) continue;
    ++counts.listed;
    if (posts == counts.previousPosts) {
      ++counts.ties;
    } else {
      counts.rank += counts.ties + 1;
      counts.ties = 0;
    }
    if (!ranked) {
      writeRow(report, settings, tables, idNo);
    } else if (counts.rank <= limit) {
      ++counts.topSize;
      counts.topPosts += posts;
      counts.topNew += posts - tables.idRes[idNo];
      counts.topRes += tables.idRes[idNo];
      reportPrintf(report, "%5d ", counts.rank);
      writeRow(report, settings, tables, idNo);
    }
    counts.previousPosts = posts;
  }
  reportWrite(report, separator);

  const bool someBelowLimit = ranked && counts.topSize < counts.listed;
  if (someBelowLimit) {
    reportPrintf(report, "      Total    計 %5d 名    %5llu %5llu %5llu %6.2lf %6.2lf %6.2lf\n"_sj, counts.topSize,
                 fullCount(counts.topPosts), fullCount(counts.topNew), fullCount(counts.topRes),
                 percentOf(counts.topPosts, tables.totalPosts), percentOf(counts.topNew, totalNew),
                 percentOf(counts.topRes, tables.totalRes));
    reportWrite(report, separator);
  }
  // The All line stands under the rank column when there is one.
  if (ranked) reportWrite(report, "      ");
  reportPrintf(report, "All      計 %5d 名    %5llu %5llu %5llu        %6.2lf %6.2lf\n"_sj, counts.listed,
               fullCount(tables.totalPosts), fullCount(totalNew), fullCount(tables.totalRes),
               percentOf(totalNew, tables.totalPosts), percentOf(tables.totalRes, tables.totalPosts));

  reportPrintf(report, "\n１人あたりの平均書き込み数  %llu(書込み) ÷ %d(人) ＝ %llu(書込み/人)\n"_sj,
               fullCount(tables.totalPosts), counts.listed, wholeQuotient(tables.totalPosts, counts.listed));
  if (someBelowLimit) {
    reportPrintf(report, "上位%d位の１人あたりの平均書き込み数 (%llu÷%d) = %llu\n"_sj, limit, fullCount(counts.topPosts),
                 counts.topSize, wholeQuotient(counts.topPosts, counts.topSize));
  }

  reportWrite(report,
              "\n【凡例】\n"
              "Post   ･･･ ＩＤ別書き込み数（新規とレスは区別しない）\n"
              "Res    ･･･ ＩＤ別書き込み数の内のレス数\n"
              "New    ･･･ ＩＤ別書き込み数の内の新規書き込み数\n"
              "Post/A ･･･ 全体の書込数に対するそのＩＤの書込数の割合 (％)\n"
              "New/A  ･･･ 全体の新規数に対するそのＩＤの新規数の割合 (％)\n"
              "Res/A  ･･･ 全体のレス数に対するそのＩＤのレス数の割合 (％)\n"
              "Res/W  ･･･ そのＩＤの全体書込数に対するそのＩＤのレス数の割合 (％)\n\n"_sj);
  writeSeam(report, settings, SEAM_AFTER_ID_LEGEND);
  consoleText(console, ConsoleStream::Out, "終了.\n"_con);
}
