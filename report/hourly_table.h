// The hourly table: posts, new threads and replies of every hour of the day, then the time bands.
#pragma once

#include <cstdint>

#include "platform/console.h"
#include "platform/report_file.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// Appends the table with the seams before and after it. Every share is one of all posts. Its console
// announcement was printed by the board table; it prints only its end mark.
void writeHourlyTable(ReportFile& report, const Settings& settings, const TallyTables& tables, Console& console);

// Writes the row of one time band: its label, sums, shares of totalPosts and the range of hours
// from firstHour:00 to lastHour:59.
void writeBandRow(ReportFile& report, const char* label, int firstHour, int lastHour, std::uint64_t posts,
                  std::uint64_t res, std::uint64_t totalPosts);
