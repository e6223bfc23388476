// One board's ID table: its members' posts, new threads and replies with their shares of the board.
#pragma once

#include "platform/console.h"
#include "platform/report_file.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// Writes the table of board index boardIndex from idPosts, idRes, totalPosts and totalRes as the
// board's recount left them; nothing at all when the board has no post. Sorts rankOrder by posts
// when [ID] Sort (set from [Board] Sort for this stage) is on.
void writeBoardIdTable(int boardIndex, ReportFile& report, const Settings& settings, TallyTables& tables,
                       Console& console);
