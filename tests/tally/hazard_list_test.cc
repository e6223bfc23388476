// The hazard list: kept in log order up to its bound, and given up as a whole past it.
#include "tally/hazard_list.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

TEST(HazardList, KeepsHazardsInOrderUpToItsBound) {
  auto recounts = std::make_unique<BoardRecounts>();
  for (std::size_t i = 0; i < HAZARDS_LISTED_AT_MOST; ++i) listHazard(*recounts, {i * 10, static_cast<std::uint32_t>(i % 7)});
  ASSERT_TRUE(recounts->hazardsListed);
  ASSERT_EQ(recounts->hazardList.size(), HAZARDS_LISTED_AT_MOST);
  EXPECT_EQ(recounts->hazardList[5], (HazardAt{50, 5}));

  // One more gives the list up: the boards are then read whole.
  listHazard(*recounts, {1, 1});
  EXPECT_FALSE(recounts->hazardsListed);
  EXPECT_TRUE(recounts->hazardList.empty());
  listHazard(*recounts, {2, 1});
  EXPECT_TRUE(recounts->hazardList.empty());
}

TEST(HazardList, LaterStretchesFollowInOrderAndShareTheBound) {
  auto first = std::make_unique<BoardRecounts>();
  auto later = std::make_unique<BoardRecounts>();
  listHazard(*first, {10, 1});
  listHazard(*later, {20, 2});
  listHazard(*later, {30, 3});
  listLaterHazards(*first, *later);
  EXPECT_EQ(first->hazardList, (std::vector<HazardAt>{{10, 1}, {20, 2}, {30, 3}}));
  EXPECT_TRUE(first->hazardsListed);

  // Together past the bound, though each is within it.
  for (std::size_t i = 0; i < HAZARDS_LISTED_AT_MOST - 1; ++i) listHazard(*first, {100 + i, 0});
  listLaterHazards(*first, *later);
  EXPECT_FALSE(first->hazardsListed);

  // A later stretch whose list was given up gives up the whole list.
  auto whole = std::make_unique<BoardRecounts>();
  listHazard(*whole, {10, 1});
  later->hazardsListed = false;
  later->hazardList.clear();
  listLaterHazards(*whole, *later);
  EXPECT_FALSE(whole->hazardsListed);
  EXPECT_TRUE(whole->hazardList.empty());
}

// Stretches read at once count their hazards together: one gives its list up as soon as they pass
// the bound between them, which adding their lists would give up anyway, so that they never hold
// more than one list may.
TEST(HazardList, StretchesReadAtOnceGiveUpOnceTheyPassTheBoundTogether) {
  std::atomic<std::size_t> listedInAll{0};
  auto first = std::make_unique<BoardRecounts>();
  auto later = std::make_unique<BoardRecounts>();
  const std::size_t half = HAZARDS_LISTED_AT_MOST / 2;
  for (std::size_t i = 0; i < half; ++i) listHazard(*first, {i, 0}, &listedInAll);
  for (std::size_t i = 0; i < HAZARDS_LISTED_AT_MOST - half; ++i) listHazard(*later, {half + i, 1}, &listedInAll);
  EXPECT_TRUE(first->hazardsListed);
  EXPECT_TRUE(later->hazardsListed);

  listHazard(*later, {HAZARDS_LISTED_AT_MOST, 1}, &listedInAll);
  EXPECT_FALSE(later->hazardsListed);
  EXPECT_TRUE(later->hazardList.empty());
  EXPECT_EQ(first->hazardList.size(), half);
  listLaterHazards(*first, *later);
  EXPECT_FALSE(first->hazardsListed);
}

}  // namespace
