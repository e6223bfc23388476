// Notes of a diagnosis scan: the reasons a record was not counted, its dates and member numbers.
#include "tally/scan_notes.h"

#include "tally/member_ids.h"

namespace {

void note(ScanNote& seen, std::uint64_t line) {
  if (seen.count++ == 0) seen.firstLine = line;
}

// The Time fields hold what the line gave: the record was selected or skipped on its time.
bool timeWasRead(RecordSkip skip) { return skip == RecordSkip::None || skip >= RecordSkip::HourOutOfRange; }

}  // namespace

void noteRecord(ScanNotes& notes, const LogRecord& record, std::uint64_t headerLine) {
  ++notes.records;
  if (record.skip != RecordSkip::None) note(notes.skipped[static_cast<std::size_t>(record.skip)], headerLine);
  if (record.skip == RecordSkip::None && record.subjectIsHeader) note(notes.subjectHeaders, headerLine);
  if (!timeWasRead(record.skip)) return;
  const DateTime& time = record.time.time;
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
