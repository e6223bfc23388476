// The list of hazards that the scan keeps, within its bound.
#pragma once

#include <atomic>
#include <cstddef>

#include "tally/tally_tables.h"

// Adds a hazard at the list's end; past HAZARDS_LISTED_AT_MOST, or with no memory left, the list
// is given up (hazardsListed false) and its memory given back. listedInAll, when given, counts the
// hazards that the stretches of a log read at once list between them: the list is given up too
// once they pass HAZARDS_LISTED_AT_MOST together, as adding their lists would give it up, so that
// the stretches never hold more than one list may. (A stretch read again, as where a record runs
// on past its start, is counted twice, which may give the list up where one pass would not.)
void listHazard(BoardRecounts& recounts, const HazardAt& hazard, std::atomic<std::size_t>* listedInAll = nullptr);

// Adds the hazards of a later stretch of the log after those of recounts, as listHazard would one
// by one.
void listLaterHazards(BoardRecounts& recounts, const BoardRecounts& later);
