// The rank sorts over one exchange procedure, and the head of an hour's order, each with its
// console texts.
#include "rank/rank_sorts.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "rank/exchange_order.h"

namespace {

// The identity order with positions 0..maxIdNo ordered by key as the exchange procedure does (see
// rank/exchange_order.h): for each position i, and within it each earlier position j in increasing
// order, the entries are exchanged when the key at j is strictly less than the key at i.
template <typename Key>
RankOrder exchangeSorted(int maxIdNo, Key key) {
  RankOrder order = identityOrder();
  const std::size_t n = static_cast<std::size_t>(maxIdNo) + 1;
  std::array<std::uint32_t, MAX_IDS> keys;
  for (std::size_t p = 0; p < n; ++p) keys[p] = key(order[p]);
  exchangeOrder(std::span<std::int16_t>(order.data(), n), std::span<const std::uint32_t>(keys.data(), n));
  return order;
}

}  // namespace

RankOrder orderByPosts(std::span<const std::uint32_t, MAX_IDS> posts, int maxIdNo) {
  return exchangeSorted(maxIdNo, [&](std::int16_t id) { return posts[static_cast<std::size_t>(id)]; });
}

RankOrder sortByPosts(std::span<const std::uint32_t, MAX_IDS> posts, int maxIdNo, bool byPosts,
                      const Settings& settings, Console& console) {
  const RankOrder order = byPosts ? orderByPosts(posts, maxIdNo) : identityOrder();
  printSortByPosts(byPosts, settings, console);
  return order;
}

void printSortByPosts(bool byPosts, const Settings& settings, Console& console) {
  if (settings.display.silent != 0) return;
  if (!byPosts) {
    // Nothing is sorted; the line that precedes this is closed with a backspace and a newline.
    consoleBytes(console, ConsoleStream::Out, "\b\n");
    return;
  }
  consoleText(console, ConsoleStream::Out, "ソート中..."_con);
  consoleText(console, ConsoleStream::Out, "終了.\n"_con);
}

RankOrder sortByRes(const TallyTables& tables, const Settings& settings, Console& console) {
  bool silent = settings.display.silent != 0;
  if (!silent) consoleText(console, ConsoleStream::Out, "「キー：レス数」でソート中..."_con);
  const RankOrder order = exchangeSorted(tables.maxIdNo, [&](std::int16_t id) { return tables.idRes[id]; });
  if (!silent) consoleText(console, ConsoleStream::Out, "終了.\n"_con);
  return order;
}

RankOrder sortByNew(const TallyTables& tables, const Settings& settings, Console& console) {
  bool silent = settings.display.silent != 0;
  if (!silent) consoleText(console, ConsoleStream::Out, "「キー：新規数」でソート中..."_con);
  const RankOrder order =
      exchangeSorted(tables.maxIdNo, [&](std::int16_t id) { return tables.idPosts[id] - tables.idRes[id]; });
  if (!silent) consoleText(console, ConsoleStream::Out, "終了.\n"_con);
  return order;
}

std::vector<std::int16_t> topOfHour(const TallyTables& tables, const Settings& settings, Console& console, int hour) {
  bool silent = settings.display.silent != 0;
  if (!silent) consolePrintf(console, ConsoleStream::Out, "時間帯別集計結果ソート中(%2d時)..."_con, hour);
  const auto column = static_cast<std::size_t>(hour);
  std::uint32_t most = 0;
  for (int id = 0; id <= tables.maxIdNo; ++id) most = std::max(most, tables.idHourPosts[static_cast<std::size_t>(id)][column]);
  std::vector<std::int16_t> top;
  for (int id = 0; most > 0 && id <= tables.maxIdNo; ++id) {
    if (tables.idHourPosts[static_cast<std::size_t>(id)][column] == most) top.push_back(static_cast<std::int16_t>(id));
  }
  if (!silent) consoleText(console, ConsoleStream::Out, "終了.\n"_con);
  return top;
}
