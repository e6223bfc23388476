// The fast exchange order against the literal exchange procedure, on many random key sets.
#include "rank/exchange_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "tally/limits.h"

namespace {

// The exchange procedure step by step, keys looked up through the entries as they stand.
std::vector<std::int16_t> literalProcedure(std::vector<std::int16_t> order, const std::vector<std::uint32_t>& keyOfId) {
  for (std::size_t i = 0; i < order.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (keyOfId[order[j]] < keyOfId[order[i]]) std::swap(order[j], order[i]);
    }
  }
  return order;
}

std::vector<std::int16_t> fastProcedure(std::vector<std::int16_t> order, const std::vector<std::uint32_t>& keyOfId) {
  std::vector<std::uint32_t> keys;
  for (std::int16_t id : order) keys.push_back(keyOfId[id]);
  exchangeOrder(order, keys);
  return order;
}

std::vector<std::int16_t> identity(std::size_t n) {
  std::vector<std::int16_t> order(n);
  std::iota(order.begin(), order.end(), std::int16_t{0});
  return order;
}

enum class KeyShape { Uniform, Skewed, NonIncreasing, Increasing };
enum class StartOrder { Identity, Shuffled, Reversed };

TEST(ExchangeOrder, MatchesTheLiteralProcedure) {
  std::mt19937 random(20240601);
  const std::size_t sizes[] = {1, 2, 3, 4, 5, 7, 16, 50, 200, 1000, MAX_IDS};
  // Small keys are ranked through a table, larger ones by sorting them: 8001 draws keys on both
  // sides of where one way gives way to the other.
  const std::uint32_t keyRanges[] = {1, 2, 3, 5, 20, 1000, 8001, 0xFFFFFFFF};
  int compared = 0;
  for (std::size_t n : sizes) {
    for (std::uint32_t range : keyRanges) {
      for (KeyShape shape : {KeyShape::Uniform, KeyShape::Skewed, KeyShape::NonIncreasing, KeyShape::Increasing}) {
        for (StartOrder start : {StartOrder::Identity, StartOrder::Shuffled, StartOrder::Reversed}) {
          int rounds = n <= 50 ? 20 : 2;
          for (int round = 0; round < rounds; ++round) {
            std::vector<std::uint32_t> keyOfId(n);
            for (auto& key : keyOfId) {
              auto draw = [&] { return static_cast<std::uint32_t>(random() % range); };
              // Skewed: most members write little and a few much, as on a real host; many ties.
              key = shape == KeyShape::Skewed ? std::min({draw(), draw(), draw(), draw()}) : draw();
            }
            std::vector<std::int16_t> order = identity(n);
            if (start == StartOrder::Shuffled) std::shuffle(order.begin(), order.end(), random);
            if (start == StartOrder::Reversed) std::reverse(order.begin(), order.end());
            // Sorted shapes are sorted along the starting order, through the IDs found there.
            if (shape == KeyShape::NonIncreasing || shape == KeyShape::Increasing) {
              std::vector<std::uint32_t> sorted = keyOfId;
              std::sort(sorted.begin(), sorted.end());
              if (shape == KeyShape::NonIncreasing) std::reverse(sorted.begin(), sorted.end());
              for (std::size_t p = 0; p < n; ++p) keyOfId[order[p]] = sorted[p];
            }
            ASSERT_EQ(fastProcedure(order, keyOfId), literalProcedure(order, keyOfId))
                << "n=" << n << " range=" << range << " shape=" << static_cast<int>(shape)
                << " start=" << static_cast<int>(start) << " round=" << round;
            ++compared;
          }
        }
      }
    }
  }
  EXPECT_GT(compared, 1000);
}

TEST(ExchangeOrder, ManyTiesBehindFewLargeKeys) {
  // Long runs of equal small keys rotated by many later, greater keys: the lazy rotations' case.
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    std::vector<std::uint32_t> keyOfId(MAX_IDS);
    for (auto& key : keyOfId) key = random() % 10 == 0 ? 1 + random() % 300 : random() % 2;
    std::vector<std::int16_t> order = identity(MAX_IDS);
    if (round % 2 == 1) std::shuffle(order.begin(), order.end(), random);
    ASSERT_EQ(fastProcedure(order, keyOfId), literalProcedure(order, keyOfId)) << "round " << round;
  }
}

TEST(ExchangeOrder, WorkedExamples) {
  struct Case {
    std::vector<std::uint32_t> keys;
    std::vector<std::int16_t> order;
  };
  const Case cases[] = {
      {{2, 5, 2, 7, 2}, {3, 1, 2, 0, 4}},
      {{1, 1, 2, 2, 3}, {4, 3, 2, 1, 0}},
      {{4, 4, 4, 9}, {3, 1, 2, 0}},
      {{3, 1, 1, 1, 2}, {0, 4, 2, 3, 1}},
      {{6, 6, 6}, {0, 1, 2}},
      {{9, 7, 7, 1}, {0, 1, 2, 3}},
      {{5}, {0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fastProcedure(identity(c.keys.size()), c.keys), c.order);
  }
}

}  // namespace
