// The rank order sorts: the order of a ranked listing by one count, with the exchange procedure's
// order of ties, given as a value.
//
// Every ranked listing walks its order from position 0, and which of two tied members comes first
// is visible in the report, so the order of equal keys is part of the behaviour. Each sort starts
// from the identity order and arranges positions 0 to maxIdNo; the positions after them keep the
// identity.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/console.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// Position i holds the ID number listed at position i of a ranking.
using RankOrder = std::array<std::int16_t, MAX_IDS>;

// Every ID number at its own position.
constexpr RankOrder identityOrder() {
  RankOrder order{};
  for (int i = 0; i < MAX_IDS; ++i) order[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
  return order;
}

// The order of posts per ID over IDs 0 to maxIdNo, without a console text.
RankOrder orderByPosts(std::span<const std::uint32_t, MAX_IDS> posts, int maxIdNo);

// By posts (posts per ID over IDs 0 to maxIdNo); the identity order unless byPosts is on ([ID] Sort
// for the main report, [Board] Sort for the per-board tables), with the console texts of either.
RankOrder sortByPosts(std::span<const std::uint32_t, MAX_IDS> posts, int maxIdNo, bool byPosts,
                      const Settings& settings, Console& console);

// The console texts of sortByPosts, for an order that was made without them (by orderByPosts, or
// the identity order): those of a sort when byPosts is on, else the close of the line before.
void printSortByPosts(bool byPosts, const Settings& settings, Console& console);
// The ID post table's: by the tally's posts per ID.
inline RankOrder sortByPosts(const TallyTables& tables, bool byPosts, const Settings& settings, Console& console) {
  return sortByPosts(tables.idPosts, tables.maxIdNo, byPosts, settings, console);
}
// By replies.
RankOrder sortByRes(const TallyTables& tables, const Settings& settings, Console& console);
// By new threads (posts minus replies).
RankOrder sortByNew(const TallyTables& tables, const Settings& settings, Console& console);
// The head of the order by posts within one hour of the day: the IDs tied at the hour's most posts,
// as the exchange procedure leaves them at the front, which is their order by ID number (no entry
// has a greater key, so their run is never turned), with that sort's console texts. None when the
// hour has no post.
std::vector<std::int16_t> topOfHour(const TallyTables& tables, const Settings& settings, Console& console, int hour);
