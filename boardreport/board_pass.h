// The board-by-board stage: one ID table per selected board with posts.
#pragma once

#include "platform/console.h"
#include "platform/dos_text_reader.h"
#include "platform/report_file.h"
#include "platform/stop.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// Writes the per-board tables after the main report. May change [Output] UpBoard.
StageOutcome boardByBoardPass(DosTextReader& log, ReportFile& report, Settings& settings, TallyTables& tables,
                              Console& console);
