// What a scan notes for a diagnosis besides its counts: why each record it did not count was not
// counted, with the first line of each reason, and the dates and member numbers it saw. The scan of
// a run notes none of it (tally/stretch_scan.h).
#pragma once

#include <array>
#include <cstdint>

#include "settings/settings.h"
#include "tally/log_records.h"

// How often something was seen, and the line of the first time (lines as the scan counts them,
// the line of a record being its header line's); 0 while it was never seen.
struct ScanNote {
  std::uint64_t count = 0;
  std::uint64_t firstLine = 0;
};

struct ScanNotes {
  // Header lines that opened a record.
  std::uint64_t records = 0;
  // Records that readRecord skipped, by RecordSkip (the entry of None stays empty).
  std::array<ScanNote, RECORD_SKIP_KINDS> skipped{};
  // Selected records whose ID gives no ID number: "GUEST", an ID without a member number, and a
  // member number without a slot in the tables.
  ScanNote guests;
  ScanNote withoutNumber;
  ScanNote numberTooHigh;
  // The highest member number seen in the log's IDs (before the Pass42 shift), -1 when none, and
  // the line of its first record.
  std::int64_t highestNumber = -1;
  std::uint64_t highestNumberLine = 0;
  // The earliest and the latest time stamp of the records whose Time line could be read with an
  // hour and a board in range, and their lines; meaningful when datedRecords is not 0.
  std::uint64_t datedRecords = 0;
  DateTime earliest;
  DateTime latest;
  std::uint64_t earliestLine = 0;
  std::uint64_t latestLine = 0;
  // Selected records whose subject line is itself a header line.
  ScanNote subjectHeaders;
};

// Notes one record that readRecord read, its header on headerLine.
void noteRecord(ScanNotes& notes, const LogRecord& record, std::uint64_t headerLine);

// Notes a selected record whose ID gave no ID number.
void noteUncountedId(ScanNotes& notes, const LogRecord& record, std::uint64_t headerLine);

// Adds the notes of the stretch that follows the one of total, whose lines are counted from 1 at
// the stretch's first line, linesBefore lines after the log's start.
void addNotes(ScanNotes& total, const ScanNotes& next, std::uint64_t linesBefore);
