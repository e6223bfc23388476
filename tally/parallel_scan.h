// Counting the log in stretches read by several threads at once, with the result of one pass.
#pragma once

#include "platform/dos_text_reader.h"
#include "settings/settings.h"
#include "tally/log_scanner.h"
#include "tally/stretch_scan.h"
#include "tally/tally_tables.h"

// Counts the whole log, from its start, into tables (empty, from tallyTablesFor): in one stretch
// read through log, or, when the plan allows and the log is a mapped file long enough, in several.
// The first stretch is read through log in this thread, with its dots as it goes; each other one
// by a reader of its own in a thread of its own, into tables of the same shape, which are added in
// log order, with their dots.
//
// A thread starts at a line start as if no record were open there, which is wrong when the last
// record of the stretch before reads on past that start: so it counts only from after its lead
// (ScanPlan::leadBytes), and this thread reads the lead again from where that record ended, up to
// where the thread began counting. Where the two readings meet there, the thread's counts follow
// on; where they do not, this thread reads the stretch to its end. So the tables, the console and
// what the scan ends with are those of one pass; the end is of the last stretch counted.
StretchEnd scanInStretches(DosTextReader& log, const ScanPlan& plan, const Settings& settings, TallyTables& tables,
                           ProgressDots& dots);

// As scanInStretches, and notes in notes (which it adds to) why each record it did not count was
// not counted, lines counted from the log's start, for a diagnosis.
StretchEnd scanInStretchesNoting(DosTextReader& log, const ScanPlan& plan, const Settings& settings,
                                 TallyTables& tables, ProgressDots& dots, ScanNotes& notes);
