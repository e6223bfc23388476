// The rank order sorts: rankOrder arranged by one count, with the exchange procedure's order of ties.
//
// Every ranked listing walks rankOrder from position 0, and which of two tied members comes first
// is visible in the report, so the order of equal keys is part of the behaviour.
#pragma once

#include "platform/console.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// By posts, sorting whatever order rankOrder holds; only when byPosts is on ([ID] Sort for the main
// report, [Board] Sort for the per-board tables). When sorted is given, it is the order that sorting
// gives, made ahead (positions 0 to maxIdNo), and is taken instead.
bool sortByPosts(TallyTables& tables, bool byPosts, const Settings& settings, Console& console,
                 const std::int16_t* sorted = nullptr);
// By replies, from the identity order.
bool sortByRes(TallyTables& tables, const Settings& settings, Console& console);
// By new threads (posts minus replies), from the identity order.
bool sortByNew(TallyTables& tables, const Settings& settings, Console& console);
// By posts within one hour of the day, from the identity order.
bool sortByHour(TallyTables& tables, const Settings& settings, Console& console, int hour);
