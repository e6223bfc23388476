// The single pass over the message log that fills the tally tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/console.h"
#include "platform/dos_text_reader.h"
#include "platform/stop.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// How the log is read: by one thread, or cut into stretches that several threads count at once.
struct ScanPlan {
  // The threads that may read the log; 1 reads it in one pass, as a log that cannot be mapped is.
  unsigned threads = 1;
  // The shortest stretch worth a thread of its own.
  std::uint64_t minStretchBytes = 32 * 1024 * 1024;
  // How many times a thread that has read its stretch may take over the second half of what
  // another has still to read (each such part holds a set of tables until it is added), and the
  // least that such a split leaves on either side.
  unsigned splitsAtMost = 0;
  std::uint64_t minSplitBytes = 8 * 1024 * 1024;
  // The bytes at the start of each stretch but the log's first that its thread reads without
  // counting them (its lead): the last record of the stretch before may read on into them, which
  // the thread cannot tell, and they are read again once that record's end is known. A run of
  // damaged records that leads the two readings apart ends within it.
  std::uint64_t leadBytes = 64 * 1024;
};

// What the scan gives: its outcome and the tally it filled.
struct ScannedLog {
  StageOutcome outcome;
  // The tally of the log, when the outcome is ok; what was counted before the stop otherwise.
  std::unique_ptr<TallyTables> tally;
};

// Counts every message of the log, from its start, that lies inside the period and the board set
// into the empty tally made by tallyTablesFor, and gives it back; prints its progress whatever
// [Display] Silent says. The log ends where its size said when it was opened, or at a Ctrl-Z. Fails
// (ok false) when it cannot be read to that end (a read fails, or it was cut short while it was
// read); stops with status 42 when no memory is left to copy a handle or a board name. Whatever
// the plan, the tally and the console come out as one pass gives them.
ScannedLog scanLog(DosTextReader& log, std::unique_ptr<TallyTables> empty, const Settings& settings, Console& console,
                   const ScanPlan& plan = {});
