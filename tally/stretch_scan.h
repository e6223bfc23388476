// Scanning one stretch of the log: the records whose header lines start in it, counted into a set
// of tally tables. The whole log is one stretch; a log read by several threads is cut into more.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/console.h"
#include "platform/dos_text_reader.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

struct ScanNotes;

// The raw offsets [start, end) of a stretch; start is the start of a line (0 or the byte after an
// LF), and so is end unless it is UINT64_MAX (the log's end).
struct LogStretch {
  std::uint64_t start = 0;
  std::uint64_t end = UINT64_MAX;
};

// How the scan of a stretch ended.
struct StretchEnd {
  // Where the scan stopped: the first piece at or after the stretch's end that its last record did
  // not consume. The scan of the next stretch is right when it reads the log as this one would have
  // from here on.
  std::uint64_t stoppedAt = 0;
  // Where the scan began counting, after its stretch's lead: where it stood before the next
  // record's header line, its lines passed over. The stretch's start when it had no lead.
  std::uint64_t countedFrom = 0;
  // The text of the log ended (at its end, a Ctrl-Z or a read error) before the scan came to the
  // stretch's end. A text that ends inside the last record, beyond the end, is found again by the
  // scan of the stretch that holds that end.
  bool textEnded = false;
  bool readError = false;
  // No memory was left to copy a handle or a board name: the scan stopped at that message, which
  // tables count.
  bool outOfMemory = false;
};

// The progress dots of the scan: one each time the messages counted reach a multiple of interval
// (none when it is 0), counted down rather than divided.
struct ProgressDots {
  Console* console = nullptr;
  std::uint64_t interval = 0;
  std::uint64_t untilDot = 0;
};

// Dots for `posts` more counted messages, as if they were counted one by one.
void countDots(ProgressDots& dots, std::uint64_t posts);

// A stretch that another thread may ask, while it is read, to give up its part after some line
// start: the reader looks at `asked` before each record, and when it is set calls `answer` with
// where it stands (the start of a piece, which may lie inside a line longer than a piece) and the
// end of its stretch, and reads on to the end that answer gives back (a line start after where it
// stands, or the end it had); answer clears `asked`. It stops for an answer at most once where it
// stands: still asked, it answers again after the next record.
struct StretchSplit {
  std::atomic<bool> asked{false};
  // Where the reader stood at its last record.
  std::atomic<std::uint64_t> at{0};
  std::function<std::uint64_t(std::uint64_t at, std::uint64_t end)> answer;
};

// Reads the stretch from its start and counts its messages into tables, which hold what earlier
// stretches counted or nothing; prints its dots as it goes. With a lead (a number of bytes), it
// first reads the records that start within that many bytes of the stretch's start and counts
// nothing of them, not even their lines: it counts from where it then stands before the next
// record (StretchEnd::countedFrom). log.stopAt is the stretch's end afterwards, after any split
// (when split is given). listedHazards, when given, counts the hazards that the stretches read at
// once list between them (listHazard in tally/hazard_list.h).
StretchEnd scanStretch(DosTextReader& log, const LogStretch& stretch, const Settings& settings, TallyTables& tables,
                       ProgressDots& dots, StretchSplit* split = nullptr,
                       std::atomic<std::size_t>* listedHazards = nullptr, std::uint64_t lead = 0);

// As scanStretch, and notes in notes (which it adds to) why each record it did not count was not
// counted, for a diagnosis. The tables and the console come out as scanStretch gives them.
StretchEnd scanStretchNoting(DosTextReader& log, const LogStretch& stretch, const Settings& settings,
                             TallyTables& tables, ProgressDots& dots, ScanNotes& notes, StretchSplit* split = nullptr,
                             std::atomic<std::size_t>* listedHazards = nullptr, std::uint64_t lead = 0);

// Settles which boards the board-by-board stage must read from the log, once every stretch is
// counted into tables.
void settleRescans(TallyTables& tables);
