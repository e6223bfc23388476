// The diagnosis mode: what a run would do with a profile and a log, and why a report would be
// empty or smaller than expected, printed as findings; no report is written.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"

struct CheckRequest {
  // The profile that a run would read (it may not exist), and every place that was looked at to
  // find it, for when none is there.
  std::string profilePath;
  std::vector<std::string> profilePlaces;
  // The log to read as a run would; empty for the profile alone.
  std::string logName;
  // The switch N was given: [Env] Pass42 is off whatever the profile says.
  bool pass42Off = false;
  // The threads that may read the log's bytes beside its scan.
  unsigned threads = 1;
};

// Prints the diagnosis on standard output and gives its status: 0 when nothing needs attention,
// 1 when something does, 2 when the log cannot be opened (said on standard error).
int runCheck(const CheckRequest& request, Console& console);
