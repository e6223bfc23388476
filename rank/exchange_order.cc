// The exchange procedure's result, built run by run.
//
// When the procedure reaches position i, positions 0..i-1 already hold non-increasing keys: runs of
// equal keys, greatest first. The entry x from position i (key k) lands directly after every entry
// whose key is at least k, which appends it to the run of key k; and each run of a smaller key
// gives its first member to the run behind it, which rotates that run by one. So the run of key v
// ends up as a queue that received its own entries in their starting order and was rotated once
// for every later-starting entry with a greater key. Rotations are counted lazily per run and
// applied when the run is next appended to, reduced modulo its size, so that catching up never
// moves more entries than the run holds nor more than the rotations it makes up for.
#include "rank/exchange_order.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "tally/limits.h"

namespace {

// Counts of entries already placed, by key rank, for "how many placed entries have a greater key".
struct PlacedCounts {
  std::array<int, MAX_IDS + 1> tree{};
  int ranks = 0;
  int placed = 0;

  void add(int rank) {
    ++placed;
    for (int at = rank + 1; at <= ranks; at += at & -at) ++tree[at];
  }
  int greaterThan(int rank) const {
    int atMost = 0;
    for (int at = rank + 1; at > 0; at -= at & -at) atMost += tree[at];
    return placed - atMost;
  }
};

// One run of equal keys: a ring of its final size within the shared slot array.
struct Run {
  int base;           // first slot of the ring
  int capacity;       // entries of this key in all
  int front;          // ring index of the run's first member
  int size;           // entries appended so far
  int rotationsSeen;  // greater entries placed when the run was last brought up to date
};

// Keys up to this are ranked through a table indexed by the key, without sorting them: counts of
// posts nearly always are.
constexpr std::uint32_t TABLE_RANKED_KEYS = 4 * MAX_IDS;

// The rank of each key among the distinct keys, in increasing order, into rankAt; returns how
// many distinct keys there are.
int rankKeys(std::span<const std::uint32_t> keys, std::array<int, MAX_IDS>& rankAt) {
  const std::size_t n = keys.size();
  const std::uint32_t greatest = *std::max_element(keys.begin(), keys.end());
  if (greatest < TABLE_RANKED_KEYS) {
    std::array<int, TABLE_RANKED_KEYS> rankOfKey;
    std::fill_n(rankOfKey.begin(), greatest + 1, 0);
    for (std::uint32_t key : keys) rankOfKey[key] = 1;
    int ranks = 0;
    for (std::uint32_t key = 0; key <= greatest; ++key) {
      const int present = rankOfKey[key];
      rankOfKey[key] = ranks;
      ranks += present;
    }
    for (std::size_t p = 0; p < n; ++p) rankAt[p] = rankOfKey[keys[p]];
    return ranks;
  }
  std::array<std::uint32_t, MAX_IDS> distinct;
  std::copy(keys.begin(), keys.end(), distinct.begin());
  std::sort(distinct.begin(), distinct.begin() + n);
  const auto distinctEnd = std::unique(distinct.begin(), distinct.begin() + n);
  for (std::size_t p = 0; p < n; ++p) {
    rankAt[p] = static_cast<int>(std::lower_bound(distinct.begin(), distinctEnd, keys[p]) - distinct.begin());
  }
  return static_cast<int>(distinctEnd - distinct.begin());
}

// A ring index one lap too far brought back; index is below twice the capacity.
int wrap(int index, int capacity) { return index >= capacity ? index - capacity : index; }

// The ring slot right behind the run's last member.
int backOf(const Run& run) { return run.base + wrap(run.front + run.size, run.capacity); }

void rotate(Run& run, int times, std::array<std::int16_t, MAX_IDS>& slots) {
  if (run.size == 0) return;
  if (times >= run.size) times %= run.size;
  if (run.size == run.capacity) {
    run.front = wrap(run.front + times, run.capacity);
    return;
  }
  // The first members move, one after the other, over the free slots to the back of the run:
  // copied forward in stretches that do not wrap around the ring. A member lands either beyond
  // the run or on a slot that an earlier one of them has left.
  int from = run.front;
  int to = wrap(run.front + run.size, run.capacity);
  for (int left = times; left > 0;) {
    const int stretch = std::min({left, run.capacity - from, run.capacity - to});
    std::int16_t* const ring = slots.data() + run.base;
    std::copy(ring + from, ring + from + stretch, ring + to);
    from = wrap(from + stretch, run.capacity);
    to = wrap(to + stretch, run.capacity);
    left -= stretch;
  }
  run.front = wrap(run.front + times, run.capacity);
}

}  // namespace

void exchangeOrder(std::span<std::int16_t> order, std::span<const std::uint32_t> keys) {
  const int n = static_cast<int>(order.size());
  assert(n <= MAX_IDS && keys.size() == order.size());
  if (n < 2) return;

  std::array<int, MAX_IDS> rankAt;
  const int ranks = rankKeys(keys, rankAt);
  std::array<Run, MAX_IDS> runs;
  std::fill_n(runs.begin(), ranks, Run{0, 0, 0, 0, 0});
  for (int p = 0; p < n; ++p) ++runs[rankAt[p]].capacity;
  // Greatest key first: the runs' rings lie in the slot array in their final order.
  for (int rank = ranks - 1, base = 0; rank >= 0; --rank) {
    runs[rank].base = base;
    base += runs[rank].capacity;
  }

  std::array<std::int16_t, MAX_IDS> slots;
  PlacedCounts placed;
  placed.ranks = ranks;
  for (int p = 0; p < n; ++p) {
    const int rank = rankAt[p];
    Run& run = runs[rank];
    const int greater = placed.greaterThan(rank);
    rotate(run, greater - run.rotationsSeen, slots);
    run.rotationsSeen = greater;
    slots[backOf(run)] = order[p];
    ++run.size;
    placed.add(rank);
  }

  int out = 0;
  for (int rank = ranks - 1; rank >= 0; --rank) {
    Run& run = runs[rank];
    rotate(run, placed.greaterThan(rank) - run.rotationsSeen, slots);
    for (int k = 0, at = run.front; k < run.size; ++k, at = wrap(at + 1, run.capacity)) {
      order[out++] = slots[run.base + at];
    }
  }
}
