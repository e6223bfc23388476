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
// changed that number, it stops early among the board's last messages (the scan keeps the last
// few) or reads on to the log's end through the windows after them. Where what is kept cannot
// tell, the board is read whole.
#pragma once

#include <array>
#include <cstdint>

#include "platform/dos_text_reader.h"
#include "settings/settings.h"
#include "tally/log_records.h"
#include "tally/tally_tables.h"

enum class MendedRecount {
  Counted,
  // The counts cannot be told from what the scan kept: the board must be read whole. What was
  // recorded until then (names, maxIdNo) is what reading it whole records too.
  ReadWhole,
  ReadFailed,
  OutOfMemory,
};

// Recounts board index boardIndex into idPosts, idRes, totalPosts and totalRes as reading it whole
// from the log would, recording the handles and raising maxIdNo as that reading would; reads the
// log only around the hazards of other boards that the scan listed.
MendedRecount mendAroundHazards(int boardIndex, DosTextReader& log, const Settings& settings, TallyTables& tables);

// One board's posts and replies per ID, as a recount or the scan's kept counts give them.
struct BoardRecount {
  std::array<std::uint32_t, MAX_IDS> idPosts{};
  std::array<std::uint32_t, MAX_IDS> idRes{};
  std::uint64_t totalPosts = 0;
  std::uint64_t totalRes = 0;
};

// The counts that the scan kept for board index boardIndex.
BoardRecount keptRecount(int boardIndex, const TallyTables& tables);

// The counts that the scan kept for the board, in idPosts, idRes, totalPosts and totalRes.
void takeKeptCounts(int boardIndex, TallyTables& tables);

// Counts a message that the rereading of the board counts, as ID number idNo, recording its
// handle and board name where none is yet. Throws std::bad_alloc when no memory is left for them.
void countReread(const LogRecord& record, std::size_t idNo, std::size_t board, TallyTables& tables);
