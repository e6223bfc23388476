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
  // The switch "?" was given: the usage text is shown and the run ends.
  bool showUsage = false;
};

// An argument (not empty) is a group of switch letters: it opens with '-', or with '/' and holds
// no other '/'.
bool isSwitchGroup(const std::string& argument);

// Reads the switch groups and file names that the long options left (readLongOptions) into line;
// the switch N turns [Env] Pass42 off. Returns 0 on success (also when "?" asked for the usage
// text), or 1 when no log name was given or the report would overwrite the log, after writing the
// reason to standard error.
int parseCommandLine(const CommandArguments& arguments, CommandLine& line, Settings& settings, Console& console);

// Checks the name of the page (--html) against the run's files: 1, after writing the reason to
// standard error, when it would replace the log (the report's text for that) or the report; else 0.
int checkPageName(const std::string& pageName, const CommandLine& line, Console& console);

// Writes the usage text and gives the stop that ends the run with status 255.
Stop printUsage(Console& console);
