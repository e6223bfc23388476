// The single pass over the message log that fills the tally tables.
#pragma once

#include "platform/console.h"
#include "platform/dos_text_reader.h"
#include "platform/stop.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// Clears the per-ID and per-board tables and counts every message of the log, from its start,
// that lies inside the period and the board set, printing its progress whatever [Display] Silent
// says. Fails (ok false) when the log cannot be read to its end; stops with status 42 when no
// memory is left to copy a handle or a board name. tables.idHourPosts must hold MAX_IDS rows when
// [ID_hour] Calc is on.
StageOutcome scanLog(DosTextReader& log, const Settings& settings, TallyTables& tables, Console& console);
