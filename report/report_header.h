// The report header: banner, the title of the range-and-conditions block, the period, the boards.
#pragma once

#include "platform/report_file.h"
#include "settings/settings.h"

// Appends the header and the seam after it. The target-board list keeps every board in its column,
// selected or not, five lines of twenty cells (the first line holds boards 1 to 19).
void writeReportHeader(ReportFile& report, const Settings& settings);
