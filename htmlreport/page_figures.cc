// The page's figures, each listing made as the report's section makes it: the same orders (the
// exchange procedure's), the same ranks, limits and ties.
#include "htmlreport/page_figures.h"

#include <span>

#include "rank/exchange_order.h"
#include "rank/rank_sorts.h"
#include "tally/member_ids.h"

namespace {

// A period longer than this many days is charted from its first to its last day with posts.
constexpr std::size_t LONGEST_CHARTED_PERIOD = 366;

using Order = RankOrder;

// The identity order with positions 0 to maxIdNo ordered by key, most first, as the rank sorts do.
template <typename Key>
Order orderBy(int maxIdNo, Key key) {
  Order order = identityOrder();
  // Only the IDs up to maxIdNo take part in the sort; the positions after them keep the identity
  // order. maxIdNo must be below MAX_IDS.
  const auto n = static_cast<std::size_t>(maxIdNo) + 1;
  std::array<std::uint32_t, MAX_IDS> keys{};
  // Keys are laid out by position, not by ID number: keys[p] belongs to the ID that stands at p
  // before the sort.
  for (std::size_t p = 0; p < n; ++p) keys[p] = key(order[p]);
  exchangeOrder(std::span<std::int16_t>(order.data(), n), std::span<const std::uint32_t>(keys.data(), n));
  return order;
}

// The member's row, its printed ID and its handle (the one recorded for it) noted in figures.
MemberFigures member(const std::optional<std::string>& handle, const Settings& settings, PageFigures& figures,
                     int idNo, int rank, std::uint64_t posts, std::uint64_t res) {
  const auto id = static_cast<std::size_t>(idNo);
  // An empty printed ID marks a member not noted yet. The first listing that includes a member
  // settles its texts, and a handle passed in later is ignored, so the order in which the listings
  // are made matters.
  if (figures.printedIds[id].empty()) {
    // Texts end at their first NUL, as the report's formats read them.
    figures.printedIds[id] = formatId(idNo, settings).c_str();
    figures.handles[id] = handle ? handle->c_str() : "";
  }
  // A rank of 0 is passed for tables that show none.
  return {rank, idNo, posts, res};
}

IdTableFigures idTable(const TallyTables& tables, const Settings& settings, PageFigures& page) {
  // Without sorting, the rows stay in the identity order.
  const Order order = settings.id.sort != 0 ? orderBy(tables.maxIdNo, [&](int id) { return tables.idPosts[id]; })
                                            : identityOrder();
  IdTableFigures figures;
  figures.limit = settings.id.rank;
  int rank = 0;
  int ties = 0;
  std::uint32_t previousPosts = 0;
  for (const std::int16_t idNo : order) {
    const std::uint32_t posts = tables.idPosts[idNo];
    if (posts == 0) continue;
    ++figures.members;
    // Members with equal posts share a rank and the next rank skips past them: posts of 9, 7, 7, 5
    // get 1, 2, 2, 4, the last by adding ties + 1 = 2. Members without posts were passed over
    // above, so the initial 0 can't match the first one.
    if (posts == previousPosts) {
      ++ties;
    } else {
      rank += ties + 1;
      ties = 0;
    }
    previousPosts = posts;
    // Goes on instead of stopping, so that members counts everyone who wrote. The limit is on
    // ranks, not rows: with a limit of 2, the posts 9, 7, 7, 5 give three rows.
    if (figures.limit != 0 && rank > figures.limit) continue;
    figures.rows.push_back(
        member(tables.idHandle[idNo], settings, page, idNo, figures.limit != 0 ? rank : 0, posts, tables.idRes[idNo]));
    figures.rowPosts += posts;
    figures.rowRes += tables.idRes[idNo];
  }
  return figures;
}

RankingFigures ranking(const TallyTables& tables, const Settings& settings, PageFigures& page, bool byReplies) {
  // Ranks by replies or by new threads, the latter being posts less replies.
  const auto key = [&](int id) { return byReplies ? tables.idRes[id] : tables.idPosts[id] - tables.idRes[id]; };
  const Order order = orderBy(tables.maxIdNo, key);
  RankingFigures figures;
  figures.byReplies = byReplies;
  figures.length = byReplies ? settings.id.resRank : settings.id.newRank;
  int rows = 0;
  std::size_t position = 0;
  // Takes one group of equal counts per turn and checks the length only between groups, so a tie
  // is listed whole. With a length of 3, counts of 9, 7, 7, 7, 5 give four rows with ranks 1, 2,
  // 2, 2, and then the loop ends.
  while (rows < figures.length && position < order.size()) {
    const std::uint32_t groupKey = key(order[position]);
    // The counts run from most to least, so after a zero there is nobody left to rank.
    if (groupKey == 0) break;
    const int rank = rows + 1;
    for (; position < order.size() && key(order[position]) == groupKey; ++position, ++rows) {
      const int idNo = order[position];
      figures.rows.push_back(
          member(tables.idHandle[idNo], settings, page, idNo, rank, tables.idPosts[idNo], tables.idRes[idNo]));
    }
  }
  return figures;
}

void hours(const TallyTables& tables, const Settings& settings, PageFigures& figures) {
  // Top posters need both the setting and the counts per member and hour; without those counts
  // there is nothing to look up.
  figures.topPosters = settings.idHour.calc != 0 && !tables.idHourPosts.empty();
  for (int hour = 0; hour < MAX_HOURS; ++hour) {
    HourFigures& figure = figures.hours[static_cast<std::size_t>(hour)];
    figure.posts = tables.hourPosts[hour];
    figure.res = tables.hourRes[hour];
    // In an hour without posts the top count would be 0 and every member would tie for it, so top
    // is left empty.
    if (!figures.topPosters || figure.posts == 0) continue;
    const auto count = [&](int id) { return tables.idHourPosts[static_cast<std::size_t>(id)][hour]; };
    const Order order = orderBy(tables.maxIdNo, count);
    const std::uint32_t topCount = count(order[0]);
    for (std::size_t position = 0; position < order.size() && count(order[position]) == topCount; ++position) {
      const int idNo = order[position];
      // The hourly table reads only the ID number and the posts of these entries; the rank of 1
      // and the 0 replies aren't shown there.
      figure.top.push_back(member(tables.idHandle[idNo], settings, figures, idNo, 1, topCount, 0));
    }
  }
}

void days(const DayCounts& counts, PageFigures& figures) {
  figures.unplaced = counts.unplaced;
  std::size_t first = 0;
  std::size_t end = counts.days.size();
  // Drops only the empty days at either end; empty days in between stay, so the chart has no gaps
  // in its dates. Of 400 days with posts from index 10 to 300, the 291 from 10 to 300 remain. A
  // long period without posts leaves no days.
  if (end > LONGEST_CHARTED_PERIOD) {
    while (first < end && counts.days[first].posts == 0) ++first;
    while (end > first && counts.days[end - 1].posts == 0) --end;
  }
  for (std::size_t i = first; i < end; ++i) {
    // i still counts from the first day of the period, so the dates are right after trimming as
    // well.
    const DateTime date = dateOfDay(counts.firstDay + static_cast<std::int64_t>(i));
    figures.days.push_back({date.year, date.month, date.day, counts.days[i].posts, counts.days[i].res});
  }
}

}  // namespace

PageFigures runFigures(const TallyTables& tables, const Settings& settings) {
  PageFigures figures;
  figures.periodStart = settings.periodStart;
  figures.periodEnd = settings.periodEnd;
  for (int board = 0; board < MAX_BOARDS; ++board) {
    // The boards counted and the boards with posts are separate lists: an enabled board without
    // posts is only in boardSet. Numbers are the index plus 1.
    if (settings.boardEnabled[static_cast<std::size_t>(board)] != 0) figures.boardSet.push_back(board + 1);
    if (tables.boardPosts[static_cast<std::size_t>(board)] == 0) continue;
    const auto& name = tables.boardName[static_cast<std::size_t>(board)];
    figures.boards.push_back({board + 1, name ? name->c_str() : "", tables.boardPosts[static_cast<std::size_t>(board)],
                              tables.boardRes[static_cast<std::size_t>(board)]});
  }
  figures.totalPosts = tables.totalPosts;
  figures.totalRes = tables.totalRes;
  // From here on the listings note the members they show in figures, the hours first.
  days(tables.dayCounts, figures);
  hours(tables, settings, figures);
  figures.ids = idTable(tables, settings, figures);
  if (settings.id.newRank != 0) figures.rankings.push_back(ranking(tables, settings, figures, false));
  if (settings.id.resRank != 0) figures.rankings.push_back(ranking(tables, settings, figures, true));
  return figures;
}

// Needs the figures runFigures made, since it goes through their boards, and must come before
// htmlPage, because it can note further members.
void addBoardTables(PageFigures& figures, const TallyTables& tally, const RecountedBoards& recounted,
                    const LearnedFromLog& learned, const Settings& settings) {
  figures.boardTablesShown = true;
  const bool sorted = settings.board.sort != 0;
  const int rowLimit = settings.board.rankUpper;
  for (const BoardFigures& board : figures.boards) {
    const auto index = static_cast<std::size_t>(board.number - 1);
    if (settings.boardEnabled[index] == 0) continue;
    // The recounted boards are keyed by index from 0. A board that wasn't recounted takes its
    // counts from the tally.
    const auto read = recounted.find(board.number - 1);
    const BoardCounts counts = read != recounted.end() ? read->second : keptBoardCounts(board.number - 1, tally);
    if (counts.totalPosts == 0) continue;
    BoardTableFigures table;
    table.board = board;
    // Keeps the board's number and name but replaces its totals with those of the counts used for
    // the rows, so that the shares fit the rows.
    table.board.posts = counts.totalPosts;
    table.board.res = counts.totalRes;
    table.ranked = settings.board.rank != 0;
    const Order order =
        sorted ? orderByPosts(counts.idPosts, learned.maxIdNo) : identityOrder();
    int rank = 0;
    int tiedRows = 0;
    std::uint32_t lastListedPosts = 0;
    // Runs through all positions even past the row limit, so that members counts everyone who
    // wrote on the board. With a limit of 2, posts of 9, 7, 7, 5 list three rows, count four
    // members and set cut.
    for (int i = 0; i < MAX_IDS; ++i) {
      const int idNo = order[static_cast<std::size_t>(i)];
      const std::uint32_t posts = counts.idPosts[static_cast<std::size_t>(idNo)];
      if (posts != 0) ++table.members;
      // Sorted tables stop after the row limit, a tie with the last listed row listed whole.
      if (posts == 0 || (sorted && i >= rowLimit && posts != lastListedPosts)) continue;
      if (posts != lastListedPosts) {
        // Ranks skip past ties as in idTable, but are worked out from listed rows only.
        rank += tiedRows + 1;
        tiedRows = 0;
      } else {
        ++tiedRows;
      }
      const std::uint32_t res = counts.idRes[static_cast<std::size_t>(idNo)];
      table.rows.push_back(member(handleOf(static_cast<std::size_t>(idNo), tally, learned), settings, figures, idNo,
                                  table.ranked ? rank : 0, posts, res));
      table.rowPosts += posts;
      table.rowRes += res;
      lastListedPosts = posts;
    }
    // An unsorted table lists everyone who wrote, so only a sorted one can be cut.
    table.cut = sorted && table.members != static_cast<int>(table.rows.size());
    figures.boardTables.push_back(std::move(table));
  }
}
