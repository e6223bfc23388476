// The windows around the scan's listed hazards, read before the boards are recounted, by several
// threads at once, for the threads that recount the boards to share: each would otherwise read
// every window again for itself.
#pragma once

#include <memory>
#include <vector>

#include "boardreport/board_counts.h"
#include "platform/dos_text_reader.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// The windows of every hazard that the scan listed, in the list's order, read by up to `threads`
// threads, each through a reader of the log of its own opened from log. None when the scan listed
// none, or where a reader could not be opened, the log could not be read or memory ran short: the
// recounts then read the windows as they need them, and meet such a fault themselves.
std::shared_ptr<const std::vector<HazardWindow>> readHazardWindowsAhead(const DosTextReader& log,
                                                                       const Settings& settings,
                                                                       const TallyTables& tally, unsigned threads);
