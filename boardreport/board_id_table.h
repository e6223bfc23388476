// One board's ID table: its members' posts, new threads and replies with their shares of the board.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/report_file.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// The printed IDs (formatId) of the members listed by the tables of a pass, by ID number: each
// is made when its member is first listed, and empty until then.
struct PrintedIds {
  std::vector<std::string> texts = std::vector<std::string>(MAX_IDS);
};

// Writes the table of board index boardIndex from idPosts, idRes, totalPosts and totalRes as the
// board's recount left them; nothing at all when the board has no post. In the order of posts
// when [Board] Sort is on (sortByPosts), else in the order of rankOrder. printedIds holds the IDs
// printed so far in the pass, with the same settings. sortedAhead, when given, is the order that sorting gives,
// made ahead (see boardreport/board_orders.h).
void writeBoardIdTable(int boardIndex, ReportFile& report, const Settings& settings, const TallyTables& tables,
                       PrintedIds& printedIds, Console& console, const std::int16_t* sortedAhead = nullptr);
