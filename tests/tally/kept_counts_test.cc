// The kept counts: 16-bit counts that carry into whole ones, however they were added.
#include "tally/kept_counts.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(KeptCounts, CountsPast16Bits) {
  auto counted = std::make_unique<KeptCounts>();
  for (int i = 0; i < 200000; ++i) countKept(*counted, 3, 5, i % 3 == 0);
  EXPECT_EQ(keptCounts(*counted, 3, 5), (BoardIdCounts{200000, 66667}));
  EXPECT_EQ(keptCounts(*counted, 3, 6), (BoardIdCounts{0, 0}));
  EXPECT_EQ(keptCounts(*counted, 4, 5), (BoardIdCounts{0, 0}));
  EXPECT_FALSE(counted->carried.empty());

  // The same counts added in parts that carry, or one at a time, compare equal.
  auto added = std::make_unique<KeptCounts>();
  addKept(*added, 3, 5, {65535, 0});
  addKept(*added, 3, 5, {1, 66667});
  addKept(*added, 3, 5, {134464, 0});
  EXPECT_EQ(keptCounts(*added, 3, 5), (BoardIdCounts{200000, 66667}));
  EXPECT_TRUE(*added == *counted);
  addKept(*added, 98, 1999, {1, 1});
  EXPECT_FALSE(*added == *counted);
}

TEST(KeptCounts, SmallCountsNeedNoCarries) {
  auto kept = std::make_unique<KeptCounts>();
  for (int i = 0; i < 65535; ++i) countKept(*kept, 0, 0, true);
  addKept(*kept, 1, 1, {65535, 65535});
  EXPECT_EQ(keptCounts(*kept, 0, 0), (BoardIdCounts{65535, 65535}));
  EXPECT_EQ(keptCounts(*kept, 1, 1), (BoardIdCounts{65535, 65535}));
  EXPECT_TRUE(kept->carried.empty());
}

// A row added at once gives what adding its IDs one by one gives: low counts that fit, a sum that
// passes 16 bits, and a row added from counts that carried already.
TEST(KeptCounts, ARowAddsAsItsIdsOneByOne) {
  struct Case {
    const char* name;
    BoardIdCounts before;
    BoardIdCounts added;
    // Other IDs have counts on the board too.
    bool others;
  };
  const Case cases[] = {
      {"low counts that fit", {3, 1}, {65532, 2}, true},
      {"posts that pass 16 bits", {65535, 0}, {1, 0}, true},
      {"posts that come to 65,536 alone", {65535, 0}, {1, 0}, false},
      {"replies that pass 16 bits", {70000, 40000}, {30000, 30000}, true},
      {"a later row that carried", {5, 5}, {200000, 70000}, true},
  };
  for (const Case& c : cases) {
    auto kept = std::make_unique<KeptCounts>();
    auto later = std::make_unique<KeptCounts>();
    addKept(*kept, 7, 1999, c.before);
    addKept(*later, 7, 1999, c.added);
    addKept(*later, 8, 10, {4, 4});
    if (c.others) {
      addKept(*kept, 7, 0, {1, 0});
      addKept(*later, 7, 10, {2, 1});
    }
    auto oneByOne = std::make_unique<KeptCounts>(*kept);
    for (std::size_t id = 0; id < MAX_IDS; ++id) addKept(*oneByOne, 7, id, keptCounts(*later, 7, id));
    addKeptRow(*kept, *later, 7);
    EXPECT_TRUE(*kept == *oneByOne) << c.name;
    EXPECT_EQ(keptCounts(*kept, 7, 1999), (BoardIdCounts{c.before.posts + c.added.posts, c.before.res + c.added.res}))
        << c.name;
    EXPECT_EQ(keptCounts(*kept, 7, 10), c.others ? (BoardIdCounts{2, 1}) : (BoardIdCounts{0, 0})) << c.name;
    EXPECT_EQ(keptCounts(*kept, 8, 10), (BoardIdCounts{0, 0})) << c.name;
  }
}

}  // namespace
