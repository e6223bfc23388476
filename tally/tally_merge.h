// Adding the tables of a stretch of the log to those of the stretches before it.
#pragma once

#include "tally/tally_tables.h"

// Adds later, the counts of the stretch that follows those counted into tables, to tables, which
// then hold what one pass over all of them gives: counts add up (per day too, when kept), the first handles, board names
// and offsets are the earliest, and the hazard counts run on. Both have every kept message added;
// later's handles and names are moved out.
void mergeStretchTables(TallyTables& tables, TallyTables& later);
