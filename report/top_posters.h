// The top poster per hour: for every hour of the day, the ID or IDs that posted most in it.
#pragma once

#include "platform/console.h"
#include "platform/report_file.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// Appends the section with its seams, the IDs of each hour in the order of their posts in it. Needs idHourPosts, which
// exists when [ID_hour] Calc is on, the only case in which the section is written. Every ID tied
// for the hour's highest count is listed.
void writeTopPosters(ReportFile& report, const Settings& settings, const TallyTables& tables, Console& console);
