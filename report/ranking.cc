// The twin rankings over one writer, driven by a table of what the twins differ in.
#include "report/ranking.h"

#include <cstdint>

#include "rank/rank_sorts.h"
#include "report/percent_of.h"
#include "report/report_values.h"
#include "report/upload_framing.h"
#include "tally/member_ids.h"

namespace {

std::uint32_t newThreadsOf(const TallyTables& tables, int idNo) { return tables.idPosts[idNo] - tables.idRes[idNo]; }
std::uint32_t repliesOf(const TallyTables& tables, int idNo) { return tables.idRes[idNo]; }
std::uint64_t totalNewOf(const TallyTables& tables) { return tables.totalPosts - tables.totalRes; }
std::uint64_t totalResOf(const TallyTables& tables) { return tables.totalRes; }

// What one twin ranks by and how it names it.
struct RankingTwin {
  std::int16_t IdSettings::*length;  // the ranking's length L
  const FixedText* startLine;        // console line when the ranking starts
  Seam before;
  Seam after;
  RankOrder (*sort)(const TallyTables&, const Settings&, Console&);
  std::uint32_t (*key)(const TallyTables&, int idNo);  // K; the other count O is posts - K
  std::uint64_t (*keyTotal)(const TallyTables&);       // KT
  const char* title;                                   // with "%d" for L
  const char* headerWords[4];                          // fill the header's four "%3s"
};

const RankingTwin TWINS[] = {
    // RankingKind::NEW
    {&IdSettings::newRank, &"新規ランキング出力中...\n"_con, SEAM_BEFORE_NEW_RANKING, SEAM_AFTER_NEW_RANKING,
     sortByNew, newThreadsOf, totalNewOf, "\n\n■新規書き込みランキング ベスト%d\n\n"_sj,
     {"New", "Res", "New", "New"}},
    // RankingKind::RES
    {&IdSettings::resRank, &"レスランキング出力中...\n"_con, SEAM_BEFORE_RES_RANKING, SEAM_AFTER_RES_RANKING,
     sortByRes, repliesOf, totalResOf, "\n\n■レス数ランキング ベスト%d\n\n"_sj,
     {"Res", "New", "Res", "Res"}},
};

constexpr const char* SEPARATOR = "----- -------- -------------- ---- ---- ---- -------- --------\n";

}  // namespace

void writeRanking(ReportFile& report, const Settings& settings, const TallyTables& tables, Console& console,
                  RankingKind kind) {
  const RankingTwin& twin = TWINS[static_cast<int>(kind)];
  const int length = settings.id.*twin.length;
  const std::uint64_t keyTotal = twin.keyTotal(tables);

  consoleText(console, ConsoleStream::Out, *twin.startLine);
  writeSeam(report, settings, twin.before);
  const RankOrder order = twin.sort(tables, settings, console);
  reportPrintf(report, twin.title, length);
  reportPrintf(report, "Rank  ID       Handle         %3s  %3s  Post %3s/post %3s/All\n", twin.headerWords[0],
               twin.headerWords[1], twin.headerWords[2], twin.headerWords[3]);
  reportWrite(report, SEPARATOR);

  // Rows written so far, which are also the ranks used: the next group's rank is rows + 1.
  int rows = 0;
  std::uint64_t keySum = 0;
  std::uint64_t otherSum = 0;
  std::uint64_t postSum = 0;
  int position = 0;
  while (rows < length && position < MAX_IDS) {
    const std::uint32_t groupKey = twin.key(tables, order[position]);
    if (groupKey == 0) break;
    const int rank = rows + 1;
    for (; position < MAX_IDS && twin.key(tables, order[position]) == groupKey; ++position) {
      const int idNo = order[position];
      const std::uint32_t posts = tables.idPosts[idNo];
      const std::uint32_t other = posts - groupKey;
      reportPrintf(report, "%5d %-8s %-14s %4u %4u %4u %8.4f %8.4f\n", rank, formatId(idNo, settings).c_str(),
                   handleText(tables, idNo), groupKey, other, posts, percentOf(groupKey, posts),
                   percentOf(groupKey, keyTotal));
      keySum += groupKey;
      otherSum += other;
      postSum += posts;
      ++rows;
    }
  }

  reportWrite(report, SEPARATOR);
  reportPrintf(report, "      Total    計  %4d 人    %4llu %4llu %4llu %8.4f %8.4f\n"_sj, rows, fullCount(keySum),
               fullCount(otherSum), fullCount(postSum), percentOf(keySum, postSum), percentOf(keySum, keyTotal));
  writeSeam(report, settings, twin.after);
  consoleText(console, ConsoleStream::Out, "終了\n"_con);
}
