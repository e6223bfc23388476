// Notes of a diagnosis scan: the reasons a record was not counted, its dates and member numbers.
#include "tally/scan_notes.h"

#include "tally/member_ids.h"

namespace {

// The count is tested before it goes up, so only the first call sets the line; this gives the
// earliest line as long as records are noted in log order.
void note(ScanNote& seen, std::uint64_t line) {
  if (seen.count++ == 0) seen.firstLine = line;
}

// The Time line gave a time stamp with an hour and a board in range: the record was selected, or
// skipped on its period or its board set.
bool timeWasRead(RecordSkip skip) { return skip == RecordSkip::None || skip >= RecordSkip::OutsidePeriod; }

}  // namespace

void noteRecord(ScanNotes& notes, const LogRecord& record, std::uint64_t headerLine) {
  ++notes.records;
  if (record.skip != RecordSkip::None) note(notes.skipped[static_cast<std::size_t>(record.skip)], headerLine);
  if (record.skip == RecordSkip::None && record.subjectIsHeader) note(notes.subjectHeaders, headerLine);
  if (!timeWasRead(record.skip)) return;
  const DateTime& time = record.time.time;
  // The count goes up inside this test, so the first dated record finds 0 here and 1 in the test
  // for the latest: it sets both ends. Strict comparisons keep the earlier line when time stamps
  // are equal.
  if (notes.datedRecords++ == 0 || time < notes.earliest) {
    notes.earliest = time;
    notes.earliestLine = headerLine;
  }
  if (notes.datedRecords == 1 || time > notes.latest) {
    notes.latest = time;
    notes.latestLine = headerLine;
  }
}

void noteUncountedId(ScanNotes& notes, const LogRecord& record, std::uint64_t headerLine) {
  const std::string_view id = record.header.idText.view();
  std::int64_t number;
  if (id == "GUEST") {
    note(notes.guests, headerLine);
  } else if (!memberNumberOf(id, number)) {
    note(notes.withoutNumber, headerLine);
  } else {
    note(notes.numberTooHigh, headerLine);
    if (number > notes.highestNumber) {
      notes.highestNumber = number;
      notes.highestNumberLine = headerLine;
    }
  }
}

namespace {

void addNote(ScanNote& total, const ScanNote& next, std::uint64_t linesBefore) {
  if (next.count == 0) return;
  if (total.count == 0) total.firstLine = next.firstLine + linesBefore;
  total.count += next.count;
}

}  // namespace

// Stretches must be added in log order: a first line already in total is kept without comparing
// it.
void addNotes(ScanNotes& total, const ScanNotes& next, std::uint64_t linesBefore) {
  total.records += next.records;
  for (std::size_t i = 0; i < total.skipped.size(); ++i) addNote(total.skipped[i], next.skipped[i], linesBefore);
  addNote(total.guests, next.guests, linesBefore);
  addNote(total.withoutNumber, next.withoutNumber, linesBefore);
  addNote(total.numberTooHigh, next.numberTooHigh, linesBefore);
  addNote(total.subjectHeaders, next.subjectHeaders, linesBefore);
  // When next saw no such number its -1 is never greater, so total keeps its own.
  if (next.highestNumber > total.highestNumber) {
    total.highestNumber = next.highestNumber;
    total.highestNumberLine = next.highestNumberLine + linesBefore;
  }
  if (next.datedRecords == 0) return;
  if (total.datedRecords == 0 || next.earliest < total.earliest) {
    total.earliest = next.earliest;
    total.earliestLine = next.earliestLine + linesBefore;
  }
  if (total.datedRecords == 0 || next.latest > total.latest) {
    total.latest = next.latest;
    total.latestLine = next.latestLine + linesBefore;
  }
  // Added last, because both tests above take 0 to mean that total has no dates yet.
  total.datedRecords += next.datedRecords;
}
