// Shared by the board-by-board tests: log records, a scanned log and the pass run over it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "boardreport/board_counts.h"
#include "platform/stop.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// The three lines of a record, CR LF ended; stamp is "YY/MM/DD hh:mm:ss".
std::string headerLine(const std::string& id, const std::string& handle, int number = 1);
std::string timeLine(const std::string& stamp, int board, const std::string& boardName);
std::string subjectLine(const std::string& subject);
// A whole message with one body line.
std::string message(const std::string& id, const std::string& handle, const std::string& stamp, int board,
                    const std::string& boardName, const std::string& subject);

// What the board-by-board pass wrote and printed.
struct PassRun {
  StageOutcome outcome;
  std::string report;
  std::string console;
  // The tally the pass read, and what it learned reading boards from the log.
  std::unique_ptr<TallyTables> tables;
  LearnedFromLog learned;
};

// Scans the log file at logPath with settings (the scan's console output is dropped), then runs
// the pass over the same open log.
// With readEveryBoard every board is marked as needing its rescan, so each is read from the log.
// The pass runs with the given threads, after betweenStages (when given) has run.
PassRun scanAndPass(const std::string& logPath, const Settings& settings, bool readEveryBoard, unsigned threads = 1,
                    const std::function<void()>& betweenStages = {});

// The same for a log given as text.
PassRun scanTextAndPass(const std::string& log, const Settings& settings, bool readEveryBoard, unsigned threads = 1);

// The tables of a scan of the log file at logPath with settings.
std::unique_ptr<TallyTables> scanFile(const std::string& logPath, const Settings& settings);
