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
// The rows are gathered in a block of this many bytes.
constexpr std::size_t ROW_BLOCK = 16 * 1024;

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

const std::string& printedIdOf(int id, const Settings& settings, PrintedIds& printedIds) {
  // A printed ID is never empty.
  std::string& printed = printedIds.texts[static_cast<std::size_t>(id)];
  if (printed.empty()) printed = formatId(id, settings);
  return printed;
}

// Makes the member's row start slot at its first row.
void makeRowStartSlot(int id, const Settings& settings, const TallyTables& tally, PrintedIds& printedIds) {
  RowStartSlot& slot = printedIds.rowStarts[static_cast<std::size_t>(id)];
  slot.size = ROW_START_NOT_KEPT;
  const std::optional<std::string>& handle = tally.idHandle[static_cast<std::size_t>(id)];
  if (!handle) return;
  const std::string start = rowStartOf(printedIdOf(id, settings, printedIds), *handle);
  if (start.size() > sizeof slot.bytes || start.find('\n') != std::string::npos) return;
  std::memcpy(slot.bytes, start.data(), start.size());
  slot.size = static_cast<std::uint8_t>(start.size());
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
  // The rows gathered so far, stored together when the block is full and at the table's end.
  std::string block(ROW_BLOCK, '\0');
  char* end = block.data();
  const auto storeBlock = [&] {
    reportWriteStored(report, std::string_view(block.data(), static_cast<std::size_t>(end - block.data())));
    end = block.data();
  };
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
    const RowStartSlot& slot = printedIds.rowStarts[static_cast<std::size_t>(id)];
    if (slot.size == 0) makeRowStartSlot(id, settings, tally, printedIds);
    std::string_view rowStart(slot.bytes, slot.size);
    std::string madeRowStart;
    if (slot.size == ROW_START_NOT_KEPT) {
      const std::optional<std::string>& handle = handleOf(static_cast<std::size_t>(id), tally, learned);
      madeRowStart = rowStartOf(printedIdOf(id, settings, printedIds), handle ? *handle : std::string());
      rowStart = madeRowStart;
    }
    const std::size_t rowRoom = rowStart.size() + ROW_ROOM;
    if (static_cast<std::size_t>(block.data() + block.size() - end) < rowRoom) {
      storeBlock();
      // A row longer than the block (its handle some kilobytes long) is gathered in a block of its own size.
      if (block.size() < rowRoom) {
        block.resize(rowRoom);
        end = block.data();
      }
    }
    char* const row = end;
    if (ranked) {
      end = putRightAligned(end, rank, 5);  // "%5d "
      *end++ = ' ';
    }
    // A slot is copied whole: the bytes past its start are in the row's room, and are written over.
    if (slot.size != ROW_START_NOT_KEPT) {
      std::memcpy(end, slot.bytes, sizeof slot.bytes);
    } else {
      std::memcpy(end, rowStart.data(), rowStart.size());
    }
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
    // The row holds no LF but in its ID or handle, nearly never: it is gathered as the report stores
    // it, with its CR LF, unless one of them has one.
    if (slot.size != ROW_START_NOT_KEPT || rowStart.find('\n') == std::string_view::npos) {
      *end++ = '\r';
      *end++ = '\n';
    } else {
      *end++ = '\n';
      const std::string rowText(row, end);
      end = row;
      storeBlock();
      reportWrite(report, rowText);
    }
    lastListedPosts = posts;
  }
  storeBlock();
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
