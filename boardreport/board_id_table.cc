// The per-board ID table: heading, ranked or ID-ordered rows, the row limit, Total and All lines.
#include "boardreport/board_id_table.h"

#include <string_view>

#include "report/row_fields.h"
#include "platform/cp932.h"
#include "report/percent_of.h"
#include "tally/member_ids.h"

namespace {

const char* const boardIdHeader = "ID       Handle         Post  New   Res   Post/B New/B  Res/B \n";
const char* const boardIdSeparator = "-------- -------------- ----- ----- ----- ------ ------ ------\n";
// The rank column and what stands above and below it.
const char* const rankHeader = "No.   ";
const char* const rankSeparator = "----- ";
const char* const rankBlank = "      ";

// Room for a member's row apart from its ID and handle: the rank column, the rest of the row
// (putIdRow) and the line end.
constexpr std::size_t ROW_ROOM = 6 + NUMBER_ROOM + ID_ROW_ROOM + 1;

}  // namespace

void writeBoardIdTable(int boardIndex, ReportFile& report, const Settings& settings, const TallyTables& tally,
                       const BoardCounts& counts, const RankOrder& order, const LearnedFromLog& learned,
                       PrintedIds& printedIds) {
  if (counts.totalPosts == 0) return;

  const bool ranked = settings.board.rank != 0;
  const bool sorted = settings.board.sort != 0;
  const int rowLimit = settings.board.rankUpper;
  const double boardPosts = static_cast<double>(counts.totalPosts);
  const double boardRes = static_cast<double>(counts.totalRes);
  const double boardNew = boardPosts - boardRes;
  const std::optional<std::string>& name = boardNameOf(static_cast<std::size_t>(boardIndex), tally, learned);

  reportPrintf(report, "\n<%02d> %s\n\n", boardIndex + 1, name ? name->c_str() : "");
  if (ranked) reportWrite(report, rankHeader);
  reportWrite(report, boardIdHeader);
  if (ranked) reportWrite(report, rankSeparator);
  reportWrite(report, boardIdSeparator);

  int rank = 0;
  int tiedRows = 0;
  std::uint32_t lastListedPosts = 0;
  int listedRows = 0;
  int members = 0;
  std::uint64_t sumPosts = 0, sumNew = 0, sumRes = 0;
  // The row being written; it only grows, so that writing a row never clears it first.
  std::string row;
  for (int i = 0; i < MAX_IDS; ++i) {
    const int id = order[static_cast<std::size_t>(i)];
    const std::uint32_t posts = counts.idPosts[static_cast<std::size_t>(id)];
    const std::uint32_t replies = counts.idRes[static_cast<std::size_t>(id)];
    if (posts != 0) ++members;
    // Sorted tables stop after the row limit, except that a tie with the last listed row is listed
    // whole. A member without posts is never listed, whatever the limit.
    bool listed = posts != 0 && (!sorted || i < rowLimit || posts == lastListedPosts);
    if (!listed) continue;
    sumPosts += posts;
    sumNew += posts - replies;
    sumRes += replies;
    ++listedRows;
    if (posts != lastListedPosts) {
      rank += tiedRows + 1;
      tiedRows = 0;
    } else {
      ++tiedRows;
    }
    // A printed ID is never empty. Text fields end at their first NUL, as %s reads them.
    std::string& printed = printedIds.texts[static_cast<std::size_t>(id)];
    if (printed.empty()) printed = formatId(id, settings);
    const std::string_view printedId = printed.c_str();
    const std::optional<std::string>& recorded = handleOf(static_cast<std::size_t>(id), tally, learned);
    const std::string_view handle = recorded ? recorded->c_str() : "";
    const std::size_t room = printedId.size() + handle.size() + ROW_ROOM;
    if (row.size() < room) row.resize(room);
    char* end = row.data();
    if (ranked) {
      end = putRightAligned(end, rank, 5);  // "%5d "
      *end++ = ' ';
    }
    end = putIdRow(end, printedId, handle, posts, posts - replies, replies, percentOf(posts, boardPosts),
                   percentOf(posts - replies, boardNew), percentOf(replies, boardRes));
    *end++ = '\n';
    reportWrite(report, std::string_view(row.data(), static_cast<std::size_t>(end - row.data())));
    lastListedPosts = posts;
  }
  if (ranked) reportWrite(report, rankSeparator);
  reportWrite(report, boardIdSeparator);

  if (sorted && members != listedRows) {
    if (ranked) reportWrite(report, rankBlank);
    reportPrintf(report, "Total    計 %5d 名    %5llu %5llu %5llu %6.2lf %6.2lf %6.2lf\n"_sj, listedRows,
                 static_cast<unsigned long long>(sumPosts), static_cast<unsigned long long>(sumNew),
                 static_cast<unsigned long long>(sumRes), percentOf(static_cast<double>(sumPosts), boardPosts),
                 percentOf(static_cast<double>(sumNew), boardNew), percentOf(static_cast<double>(sumRes), boardRes));
    if (ranked) reportWrite(report, rankSeparator);
    reportWrite(report, boardIdSeparator);
  }
  if (ranked) reportWrite(report, rankBlank);
  reportPrintf(report, "All      計 %5d 名    %5llu %5llu %5llu        %6.2lf %6.2lf\n\n"_sj, members,
               static_cast<unsigned long long>(counts.totalPosts),
               static_cast<unsigned long long>(counts.totalPosts - counts.totalRes),
               static_cast<unsigned long long>(counts.totalRes), boardNew / boardPosts * 100, boardRes / boardPosts * 100);
}
