// The settings summary: what the loaded settings make the run do, shown on standard output.
#pragma once

#include "platform/console.h"
#include "settings/settings.h"

// Writes the summary of settings to standard output: profile path, period, member-ID handling,
// output layout, and with [Env] Easy off which tables are produced, sorted and cut; last the
// selected boards, in columns of twenty.
void printSettingsSummary(const Settings& settings, Console& console);
