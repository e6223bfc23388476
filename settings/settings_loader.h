// Loads the settings from the profile (the one found for the executable, or the one given).
#pragma once

#include <string>

#include "platform/console.h"
#include "platform/stop.h"
#include "settings/profile_file.h"
#include "settings/settings.h"

// Fills settings from the profile at profilePath (settings/profile_location.h finds the one of an
// executable) and prints the settings summary unless [Display] Silent is on. The outcome is the stop
// NO_BOARD_SELECTED when the profile selects no board, else ok; a missing profile is reported on
// standard error, leaves every default and is ok.
StageOutcome loadSettings(Settings& settings, const std::string& profilePath, Console& console);

// Reads every setting from the profile at path into settings, in the loader's order and by its
// rules (the board-set rule included), printing nothing. False, with settings untouched, when the
// profile cannot be opened. With a trace, every lookup is added to it.
bool readSettingsFile(Settings& settings, const std::string& path, ProfileTrace* trace = nullptr);

// The board set selects at least one board.
bool selectsAnyBoard(const Settings& settings);
