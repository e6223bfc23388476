// The recounts of the boards that must be read from the log, made ahead by several threads, most
// with their tables, while the stage adds the tables in board order.
//
// A board's recount prints nothing on the console but its progress dots, and what it gives (its
// counts) follows from the tally, the settings and the log alone; what it learns (handles and board
// names that the tally has none of, and the highest ID number) only adds to what the boards before
// it learned, the first handle or name of each kept. So threads, each with a reader of the log of
// its own, recount the boards in turn, at most a few ahead of the one whose table the stage writes,
// counting the dots rather than printing them. Each thread carries what its own boards learned
// from one to the next, and its own tail of the scan; where more than one recounts, the windows
// around the hazards, the same for every board, are read once for all of them before they start,
// by as many threads as the run's. The stage takes each board's recount in board order, prints its
// dots, and adds what that board learned first to what the boards before it learned: as reading
// them one after the other would have had it.
//
// On a log with few hazards, a thread that has learned nothing from the log (nearly always: a
// hazard's window reads again the messages the scan counted) writes the table of each board it
// recounts as well, into memory. Such a board lists only IDs whose handles the tally holds (so none
// above its highest ID number, and an order by posts over a higher one would only put members
// without posts after them), under the name the tally holds: a handle or name it lacked would
// have been learned. Its table is the same whatever the boards before it learned, and the stage
// adds it as it stands. It writes the others itself.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "boardreport/board_counts.h"
#include "boardreport/board_rescan.h"
#include "platform/console.h"
#include "platform/dos_text_reader.h"
#include "platform/report_file.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// One board's recount as a thread made it: its outcome and counts, and what it learned first of
// all the boards its thread recounted.
struct RecountMadeAhead {
  StageOutcome outcome;
  BoardCounts counts;
  std::vector<std::pair<std::size_t, std::string>> handles;
  std::vector<std::pair<std::size_t, std::string>> boardNames;
  // The highest ID number that its thread's boards up to this one learned.
  std::int16_t maxIdNo = 0;
  // The progress dots it would have printed.
  std::uint64_t dots = 0;
  // The board's table, written by its thread where the threads write tables (writesTables), the
  // thread had learned nothing from the log up to this board, and the board has counted posts.
  std::optional<ReportFile> table;
};

// A recount taken from those made ahead, with the board's table when its thread wrote it.
struct RecountTaken {
  BoardRecount recount;
  std::optional<ReportFile> table;
};

struct RecountsAhead {
  // The board indexes to recount, in board order.
  std::vector<int> boards;
  // One reader of the log for each thread.
  std::vector<DosTextReader> readers;
  // The windows around the hazards, read for all the threads before they start; none where they
  // were not (one thread) or could not be, and each thread then reads them for itself.
  std::shared_ptr<const std::vector<HazardWindow>> windows;
  // The recounts made and not yet taken that a thread waits for before it begins another.
  std::size_t waitingAtMost = 0;
  // The threads write the tables of the boards they recount where they can: the log has few
  // hazards.
  bool writesTables = false;
  std::mutex mutex;
  std::condition_variable changed;
  // Guarded by mutex: the next board to recount, the boards the stage has taken, and by the
  // board's place in boards whether its recount is made, and the recount until it is taken (none
  // when there was no memory for it).
  std::size_t nextToRecount = 0;
  std::size_t taken = 0;
  std::vector<std::uint8_t> done;
  std::vector<std::unique_ptr<RecountMadeAhead>> made;
  std::vector<std::jthread> threads;

  RecountsAhead() = default;
  RecountsAhead(const RecountsAhead&) = delete;
  RecountsAhead& operator=(const RecountsAhead&) = delete;
  // Finishes the threads (finishRecountsAhead) if that was not done, so that none is left running.
  ~RecountsAhead();
};

// Whether the recounts of the section's boards that must be read from the log can be made ahead
// with the given threads: more than one, and at least one such board.
bool recountsCanBeMadeAhead(const Settings& settings, const TallyTables& tally, unsigned threads);

// Starts up to `threads` - 1 threads on the recounts of boards (board indexes, in board order, each
// marked in the tally as needing its rescan), each reading the log through a reader of its own
// opened from log; they read settings and tally until finishRecountsAhead. False, with nothing
// started, when no thread could be: the stage then recounts its boards itself.
bool startRecountsAhead(RecountsAhead& ahead, std::vector<int> boards, const DosTextReader& log, const Settings& settings,
                        const TallyTables& tally, unsigned threads);

// Waits for the recount of the i-th board (counting from 0 in the order of the boards), prints its
// progress dots on console and takes it, with what it learned added to learned (what the boards
// before it learned), and with its table when its thread wrote it.
RecountTaken takeRecountAhead(RecountsAhead& ahead, std::size_t i, LearnedFromLog learned, Console& console);

// Waits for the threads to end (every recount taken, or the stage stopped early) and closes their
// readers.
void finishRecountsAhead(RecountsAhead& ahead);
