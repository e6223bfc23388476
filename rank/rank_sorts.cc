// The four sorts over one exchange procedure, each with its console texts.
#include "rank/rank_sorts.h"

#include <cstdint>

namespace {

// For each position i, and within it each earlier position j in increasing order: exchange the two
// entries when the key at j is strictly less than the key at i. Keys are looked up through the
// entries as they stand, so the order of equal keys is exactly this procedure's.
template <typename Key>
void exchangeSort(TallyTables& tables, Key key) {
  auto& order = tables.rankOrder;
  for (int i = 0; i <= tables.maxIdNo; ++i) {
    for (int j = 0; j < i; ++j) {
      if (key(order[j]) < key(order[i])) std::swap(order[j], order[i]);
    }
  }
}

void setIdentity(TallyTables& tables) {
  for (int p = 0; p <= tables.maxIdNo; ++p) tables.rankOrder[p] = static_cast<std::int16_t>(p);
}

}  // namespace

bool sortByPosts(TallyTables& tables, const Settings& settings, Console& console) {
  bool silent = settings.display.silent != 0;
  if (settings.id.sort == 0) {
    // Nothing is sorted; the line that precedes this is closed with a backspace and a newline.
    if (!silent) consoleBytes(console, ConsoleStream::Out, "\b\n");
    return true;
  }
  if (!silent) consoleText(console, ConsoleStream::Out, "ソート中..."_con);
  exchangeSort(tables, [&](std::int16_t id) { return tables.idPosts[id]; });
  if (!silent) consoleText(console, ConsoleStream::Out, "終了.\n"_con);
  return true;
}

bool sortByRes(TallyTables& tables, const Settings& settings, Console& console) {
  bool silent = settings.display.silent != 0;
  setIdentity(tables);
  if (!silent) consoleText(console, ConsoleStream::Out, "「キー：レス数」でソート中..."_con);
  exchangeSort(tables, [&](std::int16_t id) { return tables.idRes[id]; });
  if (!silent) consoleText(console, ConsoleStream::Out, "終了.\n"_con);
  return true;
}

bool sortByNew(TallyTables& tables, const Settings& settings, Console& console) {
  bool silent = settings.display.silent != 0;
  setIdentity(tables);
  if (!silent) consoleText(console, ConsoleStream::Out, "「キー：新規数」でソート中..."_con);
  exchangeSort(tables, [&](std::int16_t id) { return tables.idPosts[id] - tables.idRes[id]; });
  if (!silent) consoleText(console, ConsoleStream::Out, "終了.\n"_con);
  return true;
}

bool sortByHour(TallyTables& tables, const Settings& settings, Console& console, int hour) {
  bool silent = settings.display.silent != 0;
  setIdentity(tables);
  if (!silent) consolePrintf(console, ConsoleStream::Out, "時間帯別集計結果ソート中(%2d時)..."_con, hour);
  exchangeSort(tables, [&](std::int16_t id) { return tables.idHourPosts[id][hour]; });
  if (!silent) consoleText(console, ConsoleStream::Out, "終了.\n"_con);
  return true;
}
