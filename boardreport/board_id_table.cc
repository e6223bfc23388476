// The per-board ID table: heading, ranked or ID-ordered rows, the row limit, Total and All lines.
#include "boardreport/board_id_table.h"

#include <array>
#include <cstring>
#include <string>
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

// Room for a member's row apart from its ID and handle: the rank column, the counts and shares
// (with the room putRightAligned and putPercent need beyond them) and the line end.
constexpr std::size_t ROW_ROOM = 6 + NUMBER_ROOM + ID_ROW_ROOM + 2;

// The shares of one column of the table by the count they are of, as putPercent writes them: a
// board's members have few distinct counts, and each share costs a division and its rounding. A
// share's six bytes are kept in a word, 0 until they are made.
constexpr std::size_t SHARE_WIDTH = 6;
constexpr std::uint32_t SHARES_KEPT = 256;

struct ShareColumn {
  // The board's total that the shares are of.
  double of = 0;
  std::array<std::uint64_t, SHARES_KEPT> texts{};
};

// "%6.2lf" of count's share of the column's total.
char* putShare(char* at, ShareColumn& column, std::uint32_t count) {
  if (count >= SHARES_KEPT) return putPercent(at, percentOf(count, column.of));
  std::uint64_t& text = column.texts[count];
  if (text == 0) {
    char share[PERCENT_ROOM];
    const char* const end = putPercent(share, percentOf(count, column.of));
    // A share wider than its column (only of a count above its total) is not kept.
    if (static_cast<std::size_t>(end - share) != SHARE_WIDTH) return putPercent(at, percentOf(count, column.of));
    std::memcpy(&text, share, SHARE_WIDTH);
  }
  // The two bytes past the share are in the row's room, and are written over by what follows.
  std::memcpy(at, &text, sizeof text);
  return at + SHARE_WIDTH;
}

// The member's ID and handle in their columns ("%-8s %-14s"), each ended at its first NUL as %s
// reads it.
std::string rowStartOf(const std::string& printedId, const std::string& handle) {
  const std::string_view id = printedId.c_str();
  const std::string_view text = handle.c_str();
  std::string start(id.size() + text.size() + 8 + 1 + 14, ' ');
  char* end = putLeftAligned(start.data(), id, 8);
  *end++ = ' ';
  end = putLeftAligned(end, text, 14);
  start.resize(static_cast<std::size_t>(end - start.data()));
  return start;
}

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
  std::array<ShareColumn, 3> shares;
  shares[0].of = boardPosts;
  shares[1].of = boardNew;
  shares[2].of = boardRes;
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
    // A printed ID is never empty.
    std::string& printed = printedIds.texts[static_cast<std::size_t>(id)];
    if (printed.empty()) printed = formatId(id, settings);
    // The tally's handle comes first (handleOf), and is the same in every table.
    const std::optional<std::string>& tallyHandle = tally.idHandle[static_cast<std::size_t>(id)];
    std::string_view rowStart;
    std::string learnedRowStart;
    if (tallyHandle) {
      std::string& kept = printedIds.rowStarts[static_cast<std::size_t>(id)];
      if (kept.empty()) kept = rowStartOf(printed, *tallyHandle);
      rowStart = kept;
    } else {
      const std::optional<std::string>& learnedHandle = handleOf(static_cast<std::size_t>(id), tally, learned);
      learnedRowStart = rowStartOf(printed, learnedHandle ? *learnedHandle : std::string());
      rowStart = learnedRowStart;
    }
    const std::size_t room = rowStart.size() + ROW_ROOM;
    if (row.size() < room) row.resize(room);
    char* end = row.data();
    if (ranked) {
      end = putRightAligned(end, rank, 5);  // "%5d "
      *end++ = ' ';
    }
    std::memcpy(end, rowStart.data(), rowStart.size());
    end += rowStart.size();
    for (std::uint32_t count : {posts, posts - replies, replies}) {
      *end++ = ' ';
      end = putRightAligned(end, count, 5);
    }
    *end++ = ' ';
    end = putShare(end, shares[0], posts);
    *end++ = ' ';
    end = putShare(end, shares[1], posts - replies);
    *end++ = ' ';
    end = putShare(end, shares[2], replies);
    // The row holds no LF but in its ID or handle, nearly never: it is stored as it stands, with
    // its CR LF, unless one of them has one.
    if (rowStart.find('\n') == std::string_view::npos) {
      *end++ = '\r';
      *end++ = '\n';
      reportWriteStored(report, std::string_view(row.data(), static_cast<std::size_t>(end - row.data())));
    } else {
      *end++ = '\n';
      reportWrite(report, std::string_view(row.data(), static_cast<std::size_t>(end - row.data())));
    }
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
