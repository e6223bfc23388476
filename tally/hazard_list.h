// The list of hazards that the scan keeps, within its bound.
#pragma once

#include "tally/tally_tables.h"

// Adds a hazard at the list's end; past HAZARDS_LISTED_AT_MOST, or with no memory left, the list
// is given up (hazardsListed false) and its memory given back.
void listHazard(BoardRecounts& recounts, const HazardAt& hazard);

// Adds the hazards of a later stretch of the log after those of recounts, as listHazard would one
// by one.
void listLaterHazards(BoardRecounts& recounts, const BoardRecounts& later);
