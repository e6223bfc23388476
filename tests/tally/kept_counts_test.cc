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

}  // namespace
