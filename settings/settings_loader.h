// Loads the settings from the profile (the one found for the executable, or the one given).
#pragma once

#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/stop.h"
#include "settings/settings.h"

// Fills settings from the profile at profilePath (settings/profile_location.h finds the one of an
// executable), prints the settings summary unless [Display] Silent is on, and returns a stop (status
// 10) when the profile selects no board. A missing profile is reported on standard error and leaves
// every default.
std::optional<Stop> loadSettings(Settings& settings, const std::string& profilePath, Console& console);
