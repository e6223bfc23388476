// One board's recount: its messages counted per ID again, then its ID table.
#pragma once

#include "boardreport/board_counts.h"
#include "boardreport/board_id_table.h"
#include "platform/console.h"
#include "platform/dos_text_reader.h"
#include "platform/report_file.h"
#include "platform/stop.h"
#include "rank/rank_sorts.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// A board's recount: ok or the stop that ends the run, the board's counts, and what the boards
// read from the log have learned, this one included.
struct BoardRecount {
  StageOutcome outcome;
  BoardCounts counts;
  LearnedFromLog learned;
};

// Whether board index boardIndex must be read from the log again: its kept counts (the scan's) may
// not be what reading it gives.
bool mustBeReadFromLog(int boardIndex, const TallyTables& tally);

// Whether some board of the section (in the board set, with counted posts) must be read from the
// log again.
bool sectionHasBoardsToRead(const Settings& settings, const TallyTables& tally);

// The counts of board index boardIndex as reading the log again from the board's first counted
// message gives them: every message of the board inside the period, read as the scan reads
// records, until the board's count is reached or the log ends; handles and board names are learned
// where neither the tally nor learned (what the boards before it learned) holds one. A board whose
// kept counts (tally.boardRecounts) are exactly that takes them, reading nothing; a board marked
// there as needing a rescan takes them mended around the hazards (boardreport/hazard_windows.h),
// or is read whole from the log where they cannot be. Prints the progress dots of its counted
// messages as [Display] Period says. Fails when the log cannot be read, or when what was read may
// not be what the scan read: the log's size or modification time is no longer that of its opening,
// or it was cut short under the reader; stops with status 42 when no memory is left to copy a
// handle or a board name.
BoardRecount recountBoard(int boardIndex, DosTextReader& log, const TallyTables& tally, const Settings& settings,
                          Console& console, LearnedFromLog learned);

// The board's recount (recountBoard) within its console line, unless [Display] Silent is on, then
// its table (writeRecountTable).
BoardRecount rescanBoard(int boardIndex, DosTextReader& log, ReportFile& report, const Settings& settings,
                         const TallyTables& tally, LearnedFromLog learned, PrintedIds& printedIds, Console& console);

// The console line that a board's recount opens (its progress dots follow), and its close after a
// recount made without a fault; nothing with [Display] Silent on.
void beginBoardLine(int boardIndex, const Settings& settings, Console& console);
void endBoardLine(const Settings& settings, Console& console);

// What rescanBoard prints on the console for a board that takes its kept counts, whose table is
// written apart from it (boardreport/tables_ahead.h): nothing with [Display] Silent on.
void printKeptBoardLines(int boardIndex, const Settings& settings, const TallyTables& tally, Console& console);

// The table of a board's recount made without a fault: its order by posts ([Board] Sort) and its
// table (writeBoardIdTable, which adds to printedIds); nothing for a board without counted posts.
void writeRecountTable(int boardIndex, const BoardRecount& recount, ReportFile& report, const Settings& settings,
                       const TallyTables& tally, PrintedIds& printedIds, Console& console);
