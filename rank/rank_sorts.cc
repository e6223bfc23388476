// The four sorts over one exchange procedure, each with its console texts.
#include "rank/rank_sorts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "rank/exchange_order.h"

namespace {

// Orders positions 0..maxIdNo of order by key as the exchange procedure does (see
// rank/exchange_order.h): for each position i, and within it each earlier position j in increasing
// order, the entries are exchanged when the key at j is strictly less than the key at i.
template <typename Key>
void exchangeSort(const TallyTables& tables, RankOrder& order, Key key) {
  const std::size_t n = static_cast<std::size_t>(tables.maxIdNo) + 1;
  std::array<std::uint32_t, MAX_IDS> keys;
  for (std::size_t p = 0; p < n; ++p) keys[p] = key(order[p]);
  exchangeOrder(std::span<std::int16_t>(order.data(), n), std::span<const std::uint32_t>(keys.data(), n));
}

// tables.rankOrder with positions 0..maxIdNo in identity order.
RankOrder identityUpToMaxIdNo(const TallyTables& tables) {
  RankOrder order = tables.rankOrder;
  for (int p = 0; p <= tables.maxIdNo; ++p) order[p] = static_cast<std::int16_t>(p);
  return order;
}

}  // namespace

RankOrder sortByPosts(const TallyTables& tables, bool byPosts, const Settings& settings, Console& console,
                      const std::int16_t* sorted) {
  bool silent = settings.display.silent != 0;
  RankOrder order = tables.rankOrder;
  if (!byPosts) {
    // Nothing is sorted; the line that precedes this is closed with a backspace and a newline.
    if (!silent) consoleBytes(console, ConsoleStream::Out, "\b\n");
    return order;
  }
  if (!silent) consoleText(console, ConsoleStream::Out, "ソート中..."_con);
  if (sorted != nullptr) {
    std::copy_n(sorted, tables.maxIdNo + 1, order.begin());
  } else {
    exchangeSort(tables, order, [&](std::int16_t id) { return tables.idPosts[id]; });
  }
  if (!silent) consoleText(console, ConsoleStream::Out, "終了.\n"_con);
  return order;
}

RankOrder sortByRes(const TallyTables& tables, const Settings& settings, Console& console) {
  bool silent = settings.display.silent != 0;
  RankOrder order = identityUpToMaxIdNo(tables);
  if (!silent) consoleText(console, ConsoleStream::Out, "「キー：レス数」でソート中..."_con);
  exchangeSort(tables, order, [&](std::int16_t id) { return tables.idRes[id]; });
  if (!silent) consoleText(console, ConsoleStream::Out, "終了.\n"_con);
  return order;
}

RankOrder sortByNew(const TallyTables& tables, const Settings& settings, Console& console) {
  bool silent = settings.display.silent != 0;
  RankOrder order = identityUpToMaxIdNo(tables);
  if (!silent) consoleText(console, ConsoleStream::Out, "「キー：新規数」でソート中..."_con);
  exchangeSort(tables, order, [&](std::int16_t id) { return tables.idPosts[id] - tables.idRes[id]; });
  if (!silent) consoleText(console, ConsoleStream::Out, "終了.\n"_con);
  return order;
}

RankOrder sortByHour(const TallyTables& tables, const Settings& settings, Console& console, int hour) {
  bool silent = settings.display.silent != 0;
  RankOrder order = identityUpToMaxIdNo(tables);
  if (!silent) consolePrintf(console, ConsoleStream::Out, "時間帯別集計結果ソート中(%2d時)..."_con, hour);
  exchangeSort(tables, order, [&](std::int16_t id) { return tables.idHourPosts[id][hour]; });
  if (!silent) consoleText(console, ConsoleStream::Out, "終了.\n"_con);
  return order;
}
