// The permutation of the rank sorts' exchange procedure, reached without its n²/2 comparisons.
//
// The procedure: for each position i in increasing order, and within it each earlier position j in
// increasing order, exchange the two entries when the key at j is strictly less than the key at i.
// Its order of equal keys shows in every ranked listing, so only a method that yields exactly its
// permutation will do.
#pragma once

#include <cstdint>
#include <span>

// Rearranges order[0..n) as the exchange procedure does, where keys[p] is the key of the entry
// that stands at position p of order before the call; n is at most MAX_IDS.
void exchangeOrder(std::span<std::int16_t> order, std::span<const std::uint32_t> keys);
