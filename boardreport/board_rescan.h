// One board's recount: its messages counted per ID again, then its ID table.
#pragma once

#include "boardreport/board_id_table.h"
#include "boardreport/board_orders.h"
#include "platform/console.h"
#include "platform/dos_text_reader.h"
#include "platform/report_file.h"
#include "platform/stop.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// Recounts board index boardIndex into idPosts, idRes, totalPosts and totalRes (rankOrder set to
// the identity) and writes its table with writeBoardIdTable (which adds to printedIds), printing
// the board's console line unless [Display] Silent is on.
//
// The recount is what reading the log again from the board's first counted message gives: every
// message of the board inside the period, read as the scan reads records, until the board's count
// is reached or the log ends; handles and board names are recorded where none is yet. A board
// whose kept counts (tables.boardRecounts) are exactly that takes them; a board marked there as
// needing a rescan takes them mended around the hazards (boardreport/hazard_windows.h), or is read
// whole from the log where they cannot be. Fails (ok false) when the log cannot be read, or when
// what was read may not be what the scan read: the log's size or modification time is no longer
// that of its opening, or it was cut short under the reader; stops with status 42 when no memory
// is left to copy a handle or a board name. A board that takes its kept counts takes the order
// made for it in orders, when there is one (see keptBoardOrder).
StageOutcome rescanBoard(int boardIndex, DosTextReader& log, ReportFile& report, const Settings& settings,
                         TallyTables& tables, PrintedIds& printedIds, Console& console,
                         const BoardOrders* orders = nullptr);
