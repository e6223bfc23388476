// One record's header, Time and subject lines, read in order with no look-ahead.
#include "tally/log_records.h"

#include <cstring>

namespace {

RecordSkip timeSkip(const TimeFields& time, const RecordFilter& filter) {
  if (time.time.hour < 0 || time.time.hour >= MAX_HOURS) return RecordSkip::HourOutOfRange;
  if (time.board < 1 || time.board > MAX_BOARDS) return RecordSkip::BoardOutOfRange;
  if (time.time < filter.periodStart || time.time > filter.periodEnd) return RecordSkip::OutsidePeriod;
  return filter.boards[static_cast<std::size_t>(time.board - 1)] != 0 ? RecordSkip::None : RecordSkip::BoardNotInSet;
}

RecordVerdict skipped(LogRecord& record, RecordSkip why) {
  record.skip = why;
  return RecordVerdict::Skipped;
}

}  // namespace

std::uint64_t skipNonHeaderLines(DosTextReader& log) { return dosSkipLinesNotStartingWith(log, HEADER_LINE_START[0]); }

RecordVerdict readRecord(DosTextReader& log, const Piece& header, const RecordFilter& filter, LogRecord& record) {
  char text[PIECE_MAX + 1];
  record.offset = header.offset;
  record.linesRead = 0;
  // The header is read before the next line: an in-place piece lasts only until the next read.
  bool headerRead = parseHeaderLine(lineText(header, text), record.header);

  Piece line;
  if (!dosReadPiece(log, line)) return skipped(record, RecordSkip::LogEnded);
  record.linesRead = 1;
  if (!headerRead) return skipped(record, RecordSkip::HeaderUnread);
  if (!parseTimeLine(lineText(line, text), record.time)) return skipped(record, RecordSkip::TimeUnread);
  record.skip = timeSkip(record.time, filter);
  if (record.skip != RecordSkip::None) return RecordVerdict::Skipped;

  record.isReply = false;
  record.subjectIsHeader = false;
  if (dosReadPiece(log, line)) {
    record.linesRead = 2;
    const std::string_view subject = parseSubjectLine(lineText(line, text));
    record.isReply = isReplySubject(subject);
    // A header line never reads as a subject line, so only a line without a subject is tested.
    record.subjectIsHeader = subject.empty() && isHeaderLine(line);
  }
  return RecordVerdict::Selected;
}
