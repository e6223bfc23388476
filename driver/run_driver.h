// The run driver: the stages of one tally run in their fixed order, and how each stop ends it.
#pragma once

#include "platform/console.h"

// Runs one tally with the program's arguments (argv[0] locates the profile) and returns the exit
// status. Every stop writes its message to its stream first; no stage leaves the process itself.
int runDriver(int argc, const char* const* argv, Console& console);
