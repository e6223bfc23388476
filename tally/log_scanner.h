// The single pass over the message log that fills the tally tables.
#pragma once

#include "platform/console.h"
#include "platform/dos_text_reader.h"
#include "platform/stop.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// Clears the tables and counts every message of the log inside the period and the board set.
StageOutcome scanLog(DosTextReader& log, const Settings& settings, TallyTables& tables, Console& console);
