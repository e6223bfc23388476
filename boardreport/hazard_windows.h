// A board's recount from the counts that the scan kept, mended around the hazards of other boards.
//
// Reading board n again from its first counted message reads the log as the scan did, but for the
// subject lines of the other boards' messages, which it does not consume. Such a line that is a
// header line (a hazard) opens a record for the rereading and not for the scan. From the hazard's
// header line on, the two may see different records until both stand at the start of one piece
// between records; from there they read alike again, which they do within a few records. Each
// such window is read twice, piece by piece, once as the scan reads and once as the rereading
// does, until the two meet: the rereading's counts are the kept counts, less the board's messages
// that the scan counted in the windows, plus those that the rereading counted there.
//
// The rereading stops once it has counted as many messages as the scan did. Where the windows
// changed that number, it stops early among the board's last messages or reads on to the log's end
// through the windows after them. The scan keeps the board's last few messages; where more are
// wanted, they are read again as the scan read them, from a place the scan kept about as far
// before them as they lie before the board's end (tally/message_places.h). Only where the scan
// could not list its hazards is the board read whole.
#pragma once

#include <cstddef>
#include <span>

#include "boardreport/board_counts.h"
#include "platform/dos_text_reader.h"
#include "settings/settings.h"
#include "tally/log_records.h"
#include "tally/tally_tables.h"

enum class MendedRecount {
  Counted,
  // The scan listed no hazards (too many): the board must be read whole. Nothing was learned.
  ReadWhole,
  ReadFailed,
  OutOfMemory,
};

// Recounts board index boardIndex into counts as reading it whole from the log would, learning the
// handles and the highest ID number as that reading would, and the windows and the scan's tail it
// reads; reads the log only around the hazards of other boards that the scan listed, and where
// more of the board's last messages are wanted than the scan kept.
MendedRecount mendAroundHazards(int boardIndex, DosTextReader& log, const Settings& settings, const TallyTables& tally,
                                BoardCounts& counts, LearnedFromLog& learned);

// Reads the windows of the tally's listed hazards from the first-th on, as many as windows holds,
// into windows, through log, as mendAroundHazards reads them for a board with none of their
// records. False when the log could not be read there.
bool readHazardWindows(DosTextReader& log, const Settings& settings, const TallyTables& tally, std::size_t first,
                       std::span<HazardWindow> windows);

// Counts a message that the rereading of board index board counts, as ID number idNo, learning the
// number as the highest where it is, and its handle and board name where neither the tally nor
// learned holds one. Throws std::bad_alloc when no memory is left for them.
void countReread(const LogRecord& record, std::size_t idNo, std::size_t board, const TallyTables& tally,
                 BoardCounts& counts, LearnedFromLog& learned);
