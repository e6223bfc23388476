// The board-by-board stage: one ID table per selected board with posts, framed into articles.
#pragma once

#include <map>

#include "boardreport/board_counts.h"
#include "platform/console.h"
#include "platform/dos_text_reader.h"
#include "platform/report_file.h"
#include "platform/stop.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// By board index, the counts of the boards that the stage read from the log; every other board
// takes the counts the scan kept (keptBoardCounts).
using RecountedBoards = std::map<int, BoardCounts>;

// What the stage gives: ok or the stop that ends the run, the counts it read from the log, and
// what reading them learned.
struct BoardPassResult {
  StageOutcome outcome;
  RecountedBoards recounted;
  LearnedFromLog learned;
};

// Writes the section after the main report: for every board in the board set that has counted
// posts, in board order, its recount's table (rescanBoard), framed as [Output_Split] Split and
// Board and [Output] Type say, with the legend as [Output_Split] Hanrei says. Reads the tally
// only. Fails when the log cannot be read again, or was changed before a board was read from it
// again (rescanBoard); a log that cannot be read again at all (a pipe, a FIFO) fails before
// anything is written when there is a board to write, with a message saying why on standard error,
// as whether a board must be read again depends on the log's text. Stops with status 42 when no
// memory is left to copy a handle or a board name. With threads above 1, [Display] Silent on and
// every board taking its kept counts, the tables are written ahead by threads (the report and the
// console are the same).
BoardPassResult boardByBoardPass(DosTextReader& log, ReportFile& report, const Settings& settings,
                                 const TallyTables& tally, Console& console, unsigned threads = 1);
