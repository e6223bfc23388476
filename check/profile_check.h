// The profile part of a diagnosis: the profile read by the settings loader of a run, with a
// finding for every line that a run reads otherwise than it most likely means, or never reads.
#pragma once

#include <string>

#include "check/findings.h"
#include "settings/settings.h"

struct ProfileCheck {
  // The profile could be opened.
  bool read = false;
  // By line; several may name one line.
  Findings findings;
};

// Reads the profile at path into settings exactly as a run does (settings holds a run's defaults
// on entry) and gives the findings about it.
ProfileCheck checkProfile(const std::string& path, Settings& settings);
