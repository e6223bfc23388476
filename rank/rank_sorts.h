// The rank order sorts: the order of a ranked listing by one count, with the exchange procedure's
// order of ties, given as a value.
//
// Every ranked listing walks its order from position 0, and which of two tied members comes first
// is visible in the report, so the order of equal keys is part of the behaviour. Each sort arranges
// positions 0 to maxIdNo and leaves the positions after them as tables.rankOrder holds them.
#pragma once

#include <array>
#include <cstdint>

#include "platform/console.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// Position i holds the ID number listed at position i of a ranking.
using RankOrder = std::array<std::int16_t, MAX_IDS>;

// By posts, from the order tables.rankOrder holds; that order itself unless byPosts is on ([ID] Sort
// for the main report, [Board] Sort for the per-board tables). When sorted is given, it is the
// order that sorting gives, made ahead (positions 0 to maxIdNo), and is taken instead.
RankOrder sortByPosts(const TallyTables& tables, bool byPosts, const Settings& settings, Console& console,
                      const std::int16_t* sorted = nullptr);
// By replies, from the identity order.
RankOrder sortByRes(const TallyTables& tables, const Settings& settings, Console& console);
// By new threads (posts minus replies), from the identity order.
RankOrder sortByNew(const TallyTables& tables, const Settings& settings, Console& console);
// By posts within one hour of the day, from the identity order.
RankOrder sortByHour(const TallyTables& tables, const Settings& settings, Console& console, int hour);
