// The per-board ID tables written ahead into memory by several threads, while the stage adds them
// to the report in board order.
//
// A board that takes the counts the scan kept reads nothing from the log and learns nothing, and
// what its recount prints on the console follows from its count of posts. When every board of the
// section is such a board, each table follows from the tally and the settings alone: threads,
// which share them and change neither, write the tables of the boards in turn into memory, at most
// a few ahead of the one the stage is adding, and the stage writes the framing around them and
// the boards' console lines (printKeptBoardLines).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "boardreport/board_counts.h"
#include "platform/report_file.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

struct TablesAhead {
  // The board indexes, in the order the stage adds their tables.
  std::vector<int> boards;
  // Board i's table is written into slots[i % slots.size()] once the table before in that slot
  // has been added: memory holds no more tables than there are slots.
  std::vector<ReportFile> slots;
  std::mutex mutex;
  std::condition_variable changed;
  // Guarded by mutex: the next board to write, the boards added so far, and the boards written.
  std::size_t nextToWrite = 0;
  std::size_t added = 0;
  std::vector<std::uint8_t> written;
  // What the tables are written with: nothing learned, as no board is read from the log.
  LearnedFromLog learned;
  std::vector<std::jthread> writers;

  TablesAhead() = default;
  TablesAhead(const TablesAhead&) = delete;
  TablesAhead& operator=(const TablesAhead&) = delete;
  // Finishes the writers (finishTablesAhead) if that was not done, so that none is left running.
  ~TablesAhead();
};

// Whether the section's tables can be written ahead with the given threads: more than one, and
// every board of the board set with posts takes its kept counts.
bool tablesCanBeWrittenAhead(const Settings& settings, const TallyTables& tally, unsigned threads);

// Starts up to `threads` writers on the tables of boards (board indexes, in the order they are to
// be added), which read settings and tally until finishTablesAhead. False, with nothing started,
// when no writer could be: the stage then writes its tables itself.
bool startTablesAhead(TablesAhead& ahead, std::vector<int> boards, const Settings& settings, const TallyTables& tally,
                      unsigned threads);

// Waits for the table of the i-th board, adds it to report, and frees its slot; i counts from 0
// in the order of the boards.
void addTableAhead(TablesAhead& ahead, std::size_t i, ReportFile& report);

// Waits for the writers to end (every table added, or the stage stopped early).
void finishTablesAhead(TablesAhead& ahead);
