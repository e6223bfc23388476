// The carries of the kept counts, and adding, clearing and comparing them.
#include "tally/kept_counts.h"

#include <new>

void carryKept(KeptCounts& kept, std::size_t board, std::size_t id, std::uint32_t posts, std::uint32_t res) {
  if (kept.carried.empty()) {
    try {
      kept.carried.resize(MAX_BOARDS);
    } catch (const std::bad_alloc&) {
      kept.carryLost = true;
      return;
    }
  }
  BoardIdCounts& carried = kept.carried[board][id];
  carried.posts += posts;
  carried.res += res;
}

void addKept(KeptCounts& kept, std::size_t board, std::size_t id, const BoardIdCounts& counts) {
  KeptCounts::Low& low = kept.low[board][id];
  // Counts are 32-bit: a sum that passes 32 bits wraps as a counter does.
  const std::uint32_t posts = low.posts + counts.posts;
  const std::uint32_t res = low.res + counts.res;
  low.posts = static_cast<std::uint16_t>(posts);
  low.res = static_cast<std::uint16_t>(res);
  const std::uint32_t carries = ~(KEPT_CARRY - 1);
  if ((posts & carries) != 0 || (res & carries) != 0) carryKept(kept, board, id, posts & carries, res & carries);
}

void addKeptRow(KeptCounts& kept, const KeptCounts& later, std::size_t board) {
  std::array<KeptCounts::Low, MAX_IDS>& row = kept.low[board];
  const std::array<KeptCounts::Low, MAX_IDS>& added = later.low[board];
  // The bits above 16 of every sum at once: none set, and later has no carries, the low counts
  // add up as they stand.
  std::uint32_t sums = 0;
  for (std::size_t id = 0; id < MAX_IDS; ++id) {
    sums |= (std::uint32_t{row[id].posts} + added[id].posts) | (std::uint32_t{row[id].res} + added[id].res);
  }
  if (sums >= KEPT_CARRY || !later.carried.empty()) {
    for (std::size_t id = 0; id < MAX_IDS; ++id) addKept(kept, board, id, keptCounts(later, board, id));
    return;
  }
  for (std::size_t id = 0; id < MAX_IDS; ++id) {
    row[id].posts = static_cast<std::uint16_t>(row[id].posts + added[id].posts);
    row[id].res = static_cast<std::uint16_t>(row[id].res + added[id].res);
  }
}

bool operator==(const KeptCounts& a, const KeptCounts& b) {
  for (std::size_t board = 0; board < MAX_BOARDS; ++board) {
    for (std::size_t id = 0; id < MAX_IDS; ++id) {
      if (keptCounts(a, board, id) != keptCounts(b, board, id)) return false;
    }
  }
  return a.carryLost == b.carryLost;
}
