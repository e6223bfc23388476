// Reading one message record from the log: which lines it consumes and whether it is selected.
//
// The scan and the board-by-board rescan both read records through readRecord, so that the rescan
// sees exactly the messages that the scan counted, with the same period test.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/dos_text_reader.h"
#include "settings/settings.h"
#include "tally/host_lines.h"
#include "tally/limits.h"
#include "tally/record_lines.h"

// What selects a message: its time inside the period, both ends included, and its board's flag on.
struct RecordFilter {
  DateTime periodStart;
  DateTime periodEnd;
  // One flag per board index (board number - 1).
  std::array<std::int16_t, MAX_BOARDS> boards{};
};

// Why readRecord skipped a record. The scan needs only the verdict; a diagnosis counts the reasons.
enum class RecordSkip : std::uint8_t {
  None,             // the record was selected
  LogEnded,         // the log ended right after the header line
  HeaderUnread,     // the header gives no message number or ID text
  TimeUnread,       // the Time line gives fewer than its seven numbers
  HourOutOfRange,   // the hour is outside 0..23
  BoardOutOfRange,  // the board is outside 1..MAX_BOARDS
  OutsidePeriod,    // the time lies outside the period
  BoardNotInSet,    // the board is not in the filter
};
inline constexpr int RECORD_SKIP_KINDS = static_cast<int>(RecordSkip::BoardNotInSet) + 1;

// One record as read by readRecord. Only a selected record's fields are all meaningful;
// the Time fields hold what the Time line gave when skip is HourOutOfRange or after it.
//
// The handle and the board name are views of the log's bytes at hand, which last until the next
// read, seek or close of the log, as a piece handed out in place does; or of the record's own
// copies of them, made where those bytes might not last while the record is read (a line whose
// text had to be copied, a line read that may bring other bytes to hand). As they may point into
// the record itself, a record is never copied.
struct LogRecord {
  LogRecord() = default;
  LogRecord(const LogRecord&) = delete;
  LogRecord& operator=(const LogRecord&) = delete;

  // Raw log offset of the header line: reading from here reads the record again.
  std::uint64_t offset = 0;
  HeaderFields header;
  TimeFields time;
  // The subject begins with "Re:".
  bool isReply = false;
  // The subject line is itself a header line: a reader that does not take it as this record's
  // subject opens a record there.
  bool subjectIsHeader = false;
  // Lines read after the header line: 0 (the log ended), 1 (the Time line) or 2 (and the subject).
  int linesRead = 0;
  // Why the record was skipped; None when it was selected.
  RecordSkip skip = RecordSkip::None;
  // Index of the record's board in the tables: board number - 1.
  int boardIndex() const { return time.board - 1; }
  // Where the handle and the board name are copied when they cannot stay views of the log.
  FieldText<HANDLE_CAPACITY> handleCopy;
  FieldText<BOARD_NAME_CAPACITY> boardNameCopy;
};

// Points field at a copy of it in copy, unless it points there already; field is no longer than
// its capacity.
template <std::size_t Capacity>
void copyField(std::string_view& field, FieldText<Capacity>& copy) {
  if (field.empty() || field.data() == copy.bytes) return;
  copy.size = field.size();
  std::memcpy(copy.bytes, field.data(), field.size());
  field = copy.view();
}

// Copies the handle and the board name read so far into the record, before the bytes they are
// views of may go.
inline void copyRecordNames(LogRecord& record) {
  copyField(record.header.handle, record.handleCopy);
  copyField(record.time.boardName, record.boardNameCopy);
}

// Reads the next line of a record. A line that the line index does not give is read from the
// bytes, which may bring others to hand: the names read so far are copied first.
//
// The line is read into a piece of its own, as dosReadPiece reads it.
inline bool readRecordLine(DosTextReader& log, Piece& line, LogRecord& record) {
  if (dosReadIndexedPiece(log, line)) return true;
  copyRecordNames(record);
  Piece read;
  if (!dosReadPieceFromBytes(log, read)) return false;
  line = read;
  return true;
}

enum class RecordVerdict { Skipped, Selected };

// The first ten bytes of every header line.
inline constexpr char HEADER_LINE_START[] = "Message  #";
inline constexpr std::size_t HEADER_LINE_START_LENGTH = sizeof HEADER_LINE_START - 1;

// True when the piece is a header line: its first ten bytes are "Message  #".
inline bool isHeaderLine(const Piece& piece) {
  // A comparison of known length compiles to two; only a line with CRs needs the general test,
  // which is handed a copy: the piece itself, never handed out of line, can stay in registers.
  if (piece.size >= HEADER_LINE_START_LENGTH && std::memcmp(piece.data, HEADER_LINE_START, HEADER_LINE_START_LENGTH) == 0) return true;
  return !piece.plain && pieceStartsWith(Piece{piece}, HEADER_LINE_START, HEADER_LINE_START_LENGTH);
}

// Passes over the lines ahead of log that cannot be header lines, as reading them one by one would
// (see dosSkipLinesNotStartingWith); returns how many lines it passed.
inline std::uint64_t skipNonHeaderLines(DosTextReader& log) {
  return dosSkipLinesNotStartingWith(log, HEADER_LINE_START[0]);
}

// The text of a piece as the patterns see it: as fgets gives it, CR bytes dropped, and ended at its
// first NUL byte, as C string functions see it. In place when the piece is plain (nearly always),
// else copied into buffer (PIECE_MAX + 1 bytes).
inline std::string_view lineText(const Piece& piece, char* buffer) {
  if (!piece.plain) {
    // A copy, as in isHeaderLine.
    pieceText(Piece{piece}, buffer);
    return {buffer, std::strlen(buffer)};
  }
  // A line holds no CR but the one before its LF, nearly always: its text is then the piece itself.
  const bool lastEnds = piece.size > 0 && (piece.data[piece.size - 1] == '\r' || piece.data[piece.size - 1] == '\0');
  return {piece.data, lastEnds ? piece.size - 1 : piece.size};
}

// Why a record whose Time line was read is skipped for its hour, board or time; None when it is
// selected.
inline RecordSkip timeSkip(const TimeFields& time, const RecordFilter& filter) {
  if (time.time.hour < 0 || time.time.hour >= MAX_HOURS) return RecordSkip::HourOutOfRange;
  if (time.board < 1 || time.board > MAX_BOARDS) return RecordSkip::BoardOutOfRange;
  if (time.time < filter.periodStart || time.time > filter.periodEnd) return RecordSkip::OutsidePeriod;
  return filter.boards[static_cast<std::size_t>(time.board - 1)] != 0 ? RecordSkip::None : RecordSkip::BoardNotInSet;
}

inline RecordVerdict skippedRecord(LogRecord& record, RecordSkip why) {
  record.skip = why;
  return RecordVerdict::Skipped;
}

// Reads the rest of the record that header opens (header is the piece just read from log, and
// isHeaderLine(header) holds). The next line is always consumed as the Time line, whatever it
// holds. The message is skipped, with nothing more consumed, when the header gives no message
// number or ID text, when the Time line is missing or gives fewer than its seven numbers, when its
// hour is outside 0..23 or its board outside 1..MAX_BOARDS, when its time is outside the period
// or its board is not in the filter. Otherwise the subject line is consumed (an empty subject
// when it does not match or the log has ended) and the message is selected.
//
// Inline: in the scan loop a call would save and restore the registers that the loop keeps, for
// every record.
[[gnu::always_inline]] inline RecordVerdict readRecord(DosTextReader& log, const Piece& header, const RecordFilter& filter,
                                                       LogRecord& record) {
  char text[PIECE_MAX + 1];
  record.offset = header.offset;
  record.linesRead = 0;
  record.header.handle = {};
  record.time.boardName = {};
  // The header is read before the next line: an in-place piece lasts only until the next read.
  // Each line in the host's form is read inline, any other by its pattern. A line whose text is
  // a copy in text has its name copied before the next line's text goes there.
  const std::string_view headerText = lineText(header, text);
  const bool headerRead = readHostHeaderLine(headerText, record.header) || parseHeaderLine(headerText, record.header);
  if (!header.plain) copyRecordNames(record);

  Piece line;
  if (!readRecordLine(log, line, record)) return skippedRecord(record, RecordSkip::LogEnded);
  record.linesRead = 1;
  if (!headerRead) return skippedRecord(record, RecordSkip::HeaderUnread);
  const std::string_view timeText = lineText(line, text);
  if (!readHostTimeLine(timeText, record.time) && !parseTimeLine(timeText, record.time)) {
    return skippedRecord(record, RecordSkip::TimeUnread);
  }
  if (!line.plain) copyRecordNames(record);
  record.skip = timeSkip(record.time, filter);
  if (record.skip != RecordSkip::None) return RecordVerdict::Skipped;

  record.isReply = false;
  record.subjectIsHeader = false;
  if (readRecordLine(log, line, record)) {
    record.linesRead = 2;
    const std::string_view subjectText = lineText(line, text);
    std::string_view subject;
    if (!readHostSubjectLine(subjectText, subject)) subject = parseSubjectLine(subjectText);
    record.isReply = isReplySubject(subject);
    // A header line never reads as a subject line, so only a line without a subject is tested.
    record.subjectIsHeader = subject.empty() && isHeaderLine(line);
  }
  return RecordVerdict::Selected;
}
