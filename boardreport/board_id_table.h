// One board's ID table: its members' posts, new threads and replies with their shares of the board.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/report_file.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// The printed ID (formatId) of every ID number, made once for all the tables of a pass.
std::vector<std::string> printedIds(const Settings& settings);

// Writes the table of board index boardIndex from idPosts, idRes, totalPosts and totalRes as the
// board's recount left them, with the IDs as printedIds gives them for settings; nothing at all
// when the board has no post. Sorts rankOrder by posts when [ID] Sort (set from [Board] Sort for
// this stage) is on.
void writeBoardIdTable(int boardIndex, ReportFile& report, const Settings& settings, TallyTables& tables,
                       const std::vector<std::string>& printedIds, Console& console);
