// The command line of the diagnosis mode: tlz --check [--profile FILE] [-N] [LOGFILE].
#pragma once

#include <string>

#include "driver/long_options.h"
#include "platform/console.h"

// Runs the diagnosis that the arguments ask for (options.check is set): the profile given or found
// for the executable at executablePath, and the one log named, if any; the switch N turns
// [Env] Pass42 off as in a run. Gives the exit status; a second file name is refused (status 1).
int runCheckCommand(const OptionsRead& options, const std::string& executablePath, Console& console);
