// The command line: the log name, an optional report name, and switch groups opened by '-' or '/'.
#pragma once

#include <string>

#include "driver/long_options.h"
#include "platform/console.h"
#include "platform/stop.h"
#include "settings/settings.h"

struct CommandLine {
  // The log to tally: the first file-name argument.
  std::string logName;
  // The report to write: the last file-name argument after the first, else derived from logName.
  std::string reportName;
};

// An argument (not empty) is a group of switch letters: it opens with '-', or with '/' and holds
// no other '/'.
bool isSwitchGroup(const std::string& argument);

// Reads the switch groups and file names that the long options left (readLongOptions) into line;
// the switch N turns [Env] Pass42 off. The outcome is ok; or BAD_PARAMETERS, after the reason is
// written to standard error, when no log name was given or the report would overwrite the log; or,
// as soon as the switch "?" is met, the stop whose message is the usage text (on standard output,
// status 255).
StageOutcome parseCommandLine(const CommandArguments& arguments, CommandLine& line, Settings& settings,
                              Console& console);

// Checks the name of the page (--html) against the run's files: BAD_PARAMETERS, after the reason is
// written to standard error, when it would replace the log (the report's text for that) or the
// report; else ok.
StageOutcome checkPageName(const std::string& pageName, const CommandLine& line, Console& console);
