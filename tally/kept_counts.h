// Each board's posts and replies per ID as the scan keeps them: 16 bits a count, and what passes 16
// bits carried into a table of whole counts that is only made at the first carry.
//
// The table is read and written for every message of the log, at places that follow no order, and
// every thread that reads a stretch of the log holds one: at half the size it stays in the caches
// far more often and lets more threads read within the same memory. A count passes 65,535 only for
// an ID that writes that much on one board.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tally/limits.h"

// Posts and replies of one ID on one board.
struct BoardIdCounts {
  std::uint32_t posts = 0;
  std::uint32_t res = 0;
  bool operator==(const BoardIdCounts&) const = default;
};

struct KeptCounts {
  // The low 16 bits of each count.
  struct Low {
    std::uint16_t posts = 0;
    std::uint16_t res = 0;
  };
  // By board index (row) and ID number (column).
  std::vector<std::array<Low, MAX_IDS>> low = std::vector<std::array<Low, MAX_IDS>>(MAX_BOARDS);
  // The rest of each count, multiples of 65,536, in the same places; empty until the first carry.
  std::vector<std::array<BoardIdCounts, MAX_IDS>> carried;
  // The table of carries was needed and could not be made: the counts are wrong.
  bool carryLost = false;
};

// What a low count carries when it passes 16 bits.
inline constexpr std::uint32_t KEPT_CARRY = 1u << 16;

// Adds posts and replies (multiples of KEPT_CARRY) to the carries of the ID on the board; out of
// line, as it is so rare.
void carryKept(KeptCounts& kept, std::size_t board, std::size_t id, std::uint32_t posts, std::uint32_t res);

// One more post of the ID on the board, a reply or not.
inline void countKept(KeptCounts& kept, std::size_t board, std::size_t id, bool reply) {
  KeptCounts::Low& low = kept.low[board][id];
  if (++low.posts == 0) carryKept(kept, board, id, KEPT_CARRY, 0);
  // Added whether a reply or not, and the carry told from the 32-bit sum alone: replies and new
  // threads alternate as they come, and any test of the reply would be mispredicted about every
  // other message.
  const std::uint32_t res = std::uint32_t{low.res} + static_cast<std::uint32_t>(reply);
  low.res = static_cast<std::uint16_t>(res);
  if (res == KEPT_CARRY) carryKept(kept, board, id, 0, KEPT_CARRY);
}

// Adds counts of the ID on the board.
void addKept(KeptCounts& kept, std::size_t board, std::size_t id, const BoardIdCounts& counts);

// Adds the counts of every ID on the board in later to those in kept, as addKept would one by one:
// a row at a time, in two passes over its low counts where no sum passes 16 bits.
void addKeptRow(KeptCounts& kept, const KeptCounts& later, std::size_t board);

// The whole counts of the ID on the board.
inline BoardIdCounts keptCounts(const KeptCounts& kept, std::size_t board, std::size_t id) {
  const KeptCounts::Low& low = kept.low[board][id];
  BoardIdCounts counts{low.posts, low.res};
  if (!kept.carried.empty()) {
    counts.posts += kept.carried[board][id].posts;
    counts.res += kept.carried[board][id].res;
  }
  return counts;
}

// The same counts everywhere.
bool operator==(const KeptCounts& a, const KeptCounts& b);
