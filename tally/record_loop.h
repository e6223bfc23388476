// The loop that reads the log's records, one at each header line: the same for the scan and for the
// board stage's reading of a board from the log, which thus opens the records that the scan opens.
//
// What is done with the lines, the records and the counted messages is a Counting's, whose members
// are inlined into the loop; each but count may be left out, and the loop then does nothing there:
//
//   bool enough()                                    true: stop before the next line
//   void passed(std::uint64_t pieces)                pieces read: every line, a record's lines too
//   void opened(const Piece& header)                 a header line opens a record
//   void read(const LogRecord& record, RecordVerdict verdict)   the record as readRecord read it
//   void uncounted(const LogRecord& record)          a selected record whose ID gives no ID number
//   bool count(const LogRecord& record, int idNo)    a message to count; false: stop after it
#pragma once

#include <cstdint>

#include "platform/dos_text_reader.h"
#include "settings/settings.h"
#include "tally/log_records.h"
#include "tally/member_ids.h"

// Why the loop stopped.
enum class RecordsEnd {
  Enough,      // the Counting had enough
  ReachedEnd,  // the next line starts at or after the end given
  TextEnded,   // the log's text ended: its end, a Ctrl-Z or a read error
  Stopped,     // count gave false
};

// Reads the records of log from where it stands until the Counting has enough, the next line
// starts at or after end, or the text ends; filter selects the messages.
template <typename Counting>
RecordsEnd readRecords(DosTextReader& log, std::uint64_t end, const RecordFilter& filter, const Settings& settings,
                       Counting& counting) {
  LogRecord record;
  Piece piece;
  for (;;) {
    if constexpr (requires { counting.enough(); }) {
      if (counting.enough()) return RecordsEnd::Enough;
    }
    const std::uint64_t skipped = skipNonHeaderLines(log);
    if constexpr (requires { counting.passed(skipped); }) counting.passed(skipped);
    if (dosTell(log) >= end) return RecordsEnd::ReachedEnd;
    if (!dosReadPiece(log, piece)) return RecordsEnd::TextEnded;
    if constexpr (requires { counting.passed(1); }) counting.passed(1);
    if (!isHeaderLine(piece)) continue;
    if constexpr (requires { counting.opened(piece); }) counting.opened(piece);
    const RecordVerdict verdict = readRecord(log, piece, filter, record);
    if constexpr (requires { counting.passed(1); }) counting.passed(static_cast<unsigned>(record.linesRead));
    if constexpr (requires { counting.read(record, verdict); }) counting.read(record, verdict);
    if (verdict == RecordVerdict::Skipped) continue;
    const int idNo = idNoFromId(record.header.idText.view(), settings);
    if (idNo < 0) {
      if constexpr (requires { counting.uncounted(record); }) counting.uncounted(record);
      continue;
    }
    if (!counting.count(record, idNo)) return RecordsEnd::Stopped;
  }
}
