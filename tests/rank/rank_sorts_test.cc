// The rank sorts on the tally tables and the head of an hour's order: their keys, the positions
// they touch, the orders they give from the identity, and their console texts.
#include "rank/rank_sorts.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <span>
#include <vector>

#include "platform/cp932.h"
#include "rank/exchange_order.h"
#include "support/test_support.h"

namespace {

std::vector<std::int16_t> orderPrefix(const RankOrder& order, int n) { return {order.begin(), order.begin() + n}; }

struct Fixture {
  std::unique_ptr<Settings> settings = std::make_unique<Settings>();
  std::unique_ptr<TallyTables> tables = tallyTablesFor({.postsPerIdHour = true});
  CapturedConsole console;
};

TEST(RankSorts, WorkedExampleByEveryKey) {
  // Keys 2, 5, 2, 7, 2 give 3 1 2 0 4 whichever count carries them.
  const std::uint32_t keys[] = {2, 5, 2, 7, 2};
  const std::vector<std::int16_t> sorted = {3, 1, 2, 0, 4};
  Fixture f;
  f.settings->id.sort = 1;
  f.tables->maxIdNo = 4;
  for (int id = 0; id < 5; ++id) {
    f.tables->idPosts[id] = keys[id] + 10;
    f.tables->idRes[id] = keys[id];
    f.tables->idHourPosts[id][17] = keys[id];
  }
  EXPECT_EQ(orderPrefix(sortByRes(*f.tables, *f.settings, f.console.console()), 5), sorted);
  // Posts minus replies is 10 for every ID: from the identity, nothing moves.
  EXPECT_EQ(orderPrefix(sortByNew(*f.tables, *f.settings, f.console.console()), 5),
            (std::vector<std::int16_t>{0, 1, 2, 3, 4}));
  // The hour's head is the run of its greatest key: 7, ID 3 alone; an hour without posts has none.
  EXPECT_EQ(topOfHour(*f.tables, *f.settings, f.console.console(), 17), std::vector<std::int16_t>{3});
  EXPECT_EQ(topOfHour(*f.tables, *f.settings, f.console.console(), 3), std::vector<std::int16_t>{});
  for (int id = 0; id < 5; ++id) f.tables->idPosts[id] = keys[id];
  EXPECT_EQ(orderPrefix(sortByPosts(*f.tables, true, *f.settings, f.console.console()), 5), sorted);
  // The same posts given apart from the tally, as a per-board table's are.
  EXPECT_EQ(orderPrefix(orderByPosts(f.tables->idPosts, 4), 5), sorted);
}

TEST(RankSorts, NewThreadsAreMinusReplies) {
  // ID 1 writes only replies (key 0), ID 2 has no posts (key 0), ID 0 and 3 one new thread each.
  Fixture f;
  f.tables->maxIdNo = 3;
  const std::uint32_t posts[] = {3, 4, 0, 1}, res[] = {2, 4, 0, 0};
  for (int id = 0; id < 4; ++id) {
    f.tables->idPosts[id] = posts[id];
    f.tables->idRes[id] = res[id];
  }
  EXPECT_EQ(orderPrefix(sortByNew(*f.tables, *f.settings, f.console.console()), 4),
            (std::vector<std::int16_t>{0, 3, 2, 1}));
}

TEST(RankSorts, ByPostsTiesComeOutAsTheExchangeProcedureLeavesThem) {
  // Keys of IDs 0..4: 1, 1, 2, 2, 3. From the identity they give 4 3 2 1 0, whatever the tally's
  // counts of the IDs past maxIdNo.
  Fixture f;
  f.settings->id.sort = 1;
  f.tables->maxIdNo = 4;
  const std::uint32_t posts[] = {1, 1, 2, 2, 3};
  for (int id = 0; id < 5; ++id) f.tables->idPosts[id] = posts[id];
  f.tables->idPosts[6] = 9;
  EXPECT_EQ(orderPrefix(sortByPosts(*f.tables, true, *f.settings, f.console.console()), 7),
            (std::vector<std::int16_t>{4, 3, 2, 1, 0, 5, 6}));
}

TEST(RankSorts, OnlyPositionsUpToMaxIdNoTakePart) {
  Fixture f;
  f.settings->id.sort = 1;
  f.tables->maxIdNo = 2;
  f.tables->idPosts[0] = 1;
  f.tables->idPosts[5] = 99;  // beyond maxIdNo: never looked at
  f.tables->idPosts[2] = 4;
  f.tables->idRes[5] = 99;
  const RankOrder byPosts = sortByPosts(*f.tables, true, *f.settings, f.console.console());
  EXPECT_EQ(orderPrefix(byPosts, 6), (std::vector<std::int16_t>{2, 0, 1, 3, 4, 5}));
  EXPECT_EQ(byPosts[1999], 1999);
  EXPECT_EQ(orderPrefix(sortByRes(*f.tables, *f.settings, f.console.console()), 6),
            (std::vector<std::int16_t>{0, 1, 2, 3, 4, 5}));
}

TEST(RankSorts, PostsSortOffGivesTheIdentity) {
  Fixture f;
  f.tables->maxIdNo = 2;
  f.tables->idPosts[2] = 5;
  EXPECT_EQ(sortByPosts(*f.tables, false, *f.settings, f.console.console()), identityOrder());
  EXPECT_EQ(f.console.out(), "\b\n");
}

// The head of an hour is what the exchange procedure puts first: on counts with many ties, the IDs
// tied at the greatest count, in the procedure's order of them.
TEST(RankSorts, TopOfAnHourIsTheHeadOfItsExchangeOrder) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 300; ++trial) {
    Fixture f;
    f.settings->display.silent = 1;
    const int n = 1 + trial % 70;
    f.tables->maxIdNo = static_cast<std::int16_t>(n - 1);
    std::vector<std::uint32_t> keys(static_cast<std::size_t>(n));
    for (std::uint32_t& key : keys) key = static_cast<std::uint32_t>(random() % (1 + trial % 6));
    for (int id = 0; id < n; ++id) f.tables->idHourPosts[static_cast<std::size_t>(id)][5] = keys[static_cast<std::size_t>(id)];
    RankOrder order = identityOrder();
    exchangeOrder(std::span<std::int16_t>(order.data(), static_cast<std::size_t>(n)), keys);
    std::vector<std::int16_t> head;
    const std::uint32_t most = keys[static_cast<std::size_t>(order[0])];
    for (int i = 0; most > 0 && i < n && keys[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] == most; ++i) {
      head.push_back(order[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(topOfHour(*f.tables, *f.settings, f.console.console(), 5), head) << "trial " << trial;
  }
}

TEST(RankSorts, ConsoleTexts) {
  struct Case {
    const char* name;
    RankOrder (*sort)(const TallyTables&, const Settings&, Console&);
    std::int16_t idSort;
    std::string text;
  };
  const Case cases[] = {
      {"posts", [](const TallyTables& t, const Settings& s, Console& c) { return sortByPosts(t, s.id.sort != 0, s, c); }, 1, "ソート中...終了.\n"_sj},
      {"posts off", [](const TallyTables& t, const Settings& s, Console& c) { return sortByPosts(t, s.id.sort != 0, s, c); }, 0, "\b\n"},
      {"res", [](const TallyTables& t, const Settings& s, Console& c) { return sortByRes(t, s, c); }, 0,
       "「キー：レス数」でソート中...終了.\n"_sj},
      {"new", [](const TallyTables& t, const Settings& s, Console& c) { return sortByNew(t, s, c); }, 0,
       "「キー：新規数」でソート中...終了.\n"_sj},
      {"hour 7",
       [](const TallyTables& t, const Settings& s, Console& c) {
         topOfHour(t, s, c, 7);
         return identityOrder();
       },
       0, "時間帯別集計結果ソート中( 7時)...終了.\n"_sj},
      {"hour 23",
       [](const TallyTables& t, const Settings& s, Console& c) {
         topOfHour(t, s, c, 23);
         return identityOrder();
       },
       0, "時間帯別集計結果ソート中(23時)...終了.\n"_sj},
  };
  for (const Case& c : cases) {
    for (std::int16_t silent : {0, 1}) {
      Fixture f;
      f.settings->id.sort = c.idSort;
      f.settings->display.silent = silent;
      // maxIdNo 0: only position 0 takes part, and the texts are still written.
      const RankOrder order = c.sort(*f.tables, *f.settings, f.console.console());
      EXPECT_EQ(f.console.out(), silent != 0 ? "" : c.text) << c.name << " silent=" << silent;
      EXPECT_EQ(f.console.err(), "") << c.name;
      EXPECT_EQ(order[0], 0) << c.name;
    }
  }
}

}  // namespace
