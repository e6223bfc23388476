// Reading one record: which lines it consumes, when it is selected, and what it gives.
#include "tally/log_records.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/test_support.h"

namespace {

const std::string HEADER = "Message  #1 is from: ABC001 たろう\r\n"_sj;
const std::string TIME = "Time: 96/05/12 23:45:10 Section 3: 雑談\r\n"_sj;
const std::string SUBJ = "Subj: はじめまして\r\n"_sj;
const std::string BODY = "本文\r\n"_sj;

RecordFilter filterOf(DateTime start, DateTime end) {
  RecordFilter filter{start, end, Settings::allBoards()};
  filter.boards[4] = 0;  // board 5 is not in the set
  return filter;
}

const RecordFilter DEFAULT_FILTER = filterOf({1980, 1, 1, 0, 0, 0}, {2010, 1, 31, 23, 59, 59});

// What reading the log's first line as a header and then its record gave. The handle and the
// board name are taken as the record gives them, before the next line is read.
struct Reading {
  RecordVerdict verdict = RecordVerdict::Skipped;
  std::unique_ptr<LogRecord> record = std::make_unique<LogRecord>();
  std::string handle, boardName;
  // The text of the line read next, after the record, or "<end>".
  std::string nextLine;
};

// readSize, when given, reads the log in reads of that many bytes rather than mapping it.
Reading readFirstRecord(const std::string& log, const RecordFilter& filter = DEFAULT_FILTER, std::size_t readSize = 0) {
  TempDir dir;
  writeFile(dir / "MSG.LOG", log);
  DosTextReader reader;
  EXPECT_TRUE(dosOpen(reader, dir / "MSG.LOG"));
  if (readSize > 0) {
    reader.mappableSize = 0;
    reader.readSize = readSize;
  }
  Reading reading;
  Piece piece;
  EXPECT_TRUE(dosReadPiece(reader, piece));
  EXPECT_TRUE(isHeaderLine(piece));
  reading.verdict = readRecord(reader, piece, filter, *reading.record);
  reading.handle = reading.record->header.handle;
  reading.boardName = reading.record->time.boardName;
  char text[PIECE_MAX + 1];
  reading.nextLine = dosReadPiece(reader, piece) ? std::string(lineText(piece, text)) : "<end>";
  dosClose(reader);
  return reading;
}

TEST(LogRecords, HeaderTest) {
  struct Case {
    std::string line;
    bool header;
  };
  const Case cases[] = {
      {"Message  #1 is from: ABC001 x\n", true},
      {"Message  #\n", true},
      {"Message  #", true},
      {"Message  #garbage", true},
      {"Message #1 is from: ABC001 x\n", false},
      {"message  #1 is from: ABC001 x\n", false},
      {"Message  *1 is from: ABC001 x\n", false},
      {" Message  #1 is from: ABC001 x\n", false},
      {"Message\t #1 is from: ABC001 x\n", false},
      {"Message  \n", false},
      {"Messag", false},
      // The text-mode stream drops CR bytes before the test sees the line.
      {"\rMess\rage  #1\r\n", true},
      {std::string("Message \0#1\n", 12), false},
  };
  TempDir dir;
  for (const Case& c : cases) {
    writeFile(dir / "f", c.line);
    DosTextReader reader;
    ASSERT_TRUE(dosOpen(reader, dir / "f"));
    Piece piece;
    ASSERT_TRUE(dosReadPiece(reader, piece));
    EXPECT_EQ(isHeaderLine(piece), c.header) << c.line;
    dosClose(reader);
  }
}

TEST(LogRecords, LinesConsumedAndSelection) {
  struct Case {
    const char* name;
    std::string log;
    RecordVerdict verdict;
    int linesRead;
    std::string nextLine;
  };
  using enum RecordVerdict;
  const std::string next = "本文"_sj;
  const std::string subj = "Subj: はじめまして"_sj;
  const std::string time = "Time: 96/05/12 23:45:10 Section 3: 雑談"_sj;
  const Case cases[] = {
      {"well formed", HEADER + TIME + SUBJ + BODY, Selected, 2, next},
      {"no handle", "Message  #1 is from: ABC001\r\n" + TIME + SUBJ + BODY, Selected, 2, next},
      // A header short of its number or ID: the Time line is consumed, not the subject line.
      {"no ID", "Message  #1 is from:\r\n" + TIME + SUBJ + BODY, Skipped, 1, subj},
      {"no number", "Message  #x is from: ABC001 y\r\n" + TIME + SUBJ + BODY, Skipped, 1, subj},
      {"number beyond 32 bits", "Message  #4294967296 is from: ABC001 y\r\n" + TIME + SUBJ, Skipped, 1, subj},
      {"garbled header", "Message  #1 from: ABC001 y\r\n" + TIME + SUBJ, Skipped, 1, subj},
      {"log ends after the header", HEADER, Skipped, 0, "<end>"},
      // The line after a header is its Time line whatever it holds, even another header.
      {"no Time line", HEADER + HEADER + TIME + SUBJ, Skipped, 1, time},
      {"Time line short of a number", HEADER + "Time: 96/05/12 23:45 Section 3: x\r\n" + SUBJ, Skipped, 1, subj},
      {"Time line without board", HEADER + "Time: 96/05/12 23:45:10\r\n" + SUBJ, Skipped, 1, subj},
      {"body line as Time line", HEADER + BODY + SUBJ, Skipped, 1, subj},
      {"board 0", HEADER + "Time: 96/05/12 23:45:10 Section 0: x\r\n" + SUBJ, Skipped, 1, subj},
      {"board 100", HEADER + "Time: 96/05/12 23:45:10 Section 100: x\r\n" + SUBJ, Skipped, 1, subj},
      {"board -3", HEADER + "Time: 96/05/12 23:45:10 Section -3: x\r\n" + SUBJ, Skipped, 1, subj},
      {"board 99", HEADER + "Time: 96/05/12 23:45:10 Section 99: x\r\n" + SUBJ + BODY, Selected, 2, next},
      {"board outside the set", HEADER + "Time: 96/05/12 23:45:10 Section 5: x\r\n" + SUBJ, Skipped, 1, subj},
      {"hour 24", HEADER + "Time: 96/05/12 24:00:00 Section 3: x\r\n" + SUBJ, Skipped, 1, subj},
      {"hour -1", HEADER + "Time: 96/05/12 -1:00:00 Section 3: x\r\n" + SUBJ, Skipped, 1, subj},
      {"month 13, day 40", HEADER + "Time: 96/13/40 00:99:99 Section 3: x\r\n" + SUBJ + BODY, Selected, 2, next},
      {"no board name", HEADER + "Time: 96/05/12 23:45:10 Section 3:\r\n" + SUBJ + BODY, Selected, 2, next},
      // After a message that passed, the subject line is consumed whatever it holds.
      {"subject line is a header", HEADER + TIME + HEADER + BODY, Selected, 2, next},
      {"no subject line", HEADER + TIME + BODY + BODY, Selected, 2, next},
      {"log ends after the Time line", HEADER + TIME, Selected, 1, "<end>"},
      {"before the period", HEADER + "Time: 79/12/31 23:59:59 Section 3: x\r\n" + SUBJ, Skipped, 1, subj},
      {"after the period", HEADER + "Time: 10/02/01 00:00:00 Section 3: x\r\n" + SUBJ, Skipped, 1, subj},
      // The Time line's remainder past 1023 bytes is read as the next line: the subject line here.
      {"over-long Time line", HEADER + "Time: 96/05/12 23:45:10 Section 3: " + std::string(1100, 'n') + "\r\n" + SUBJ + BODY,
       Selected, 2, subj},
  };
  for (const Case& c : cases) {
    Reading reading = readFirstRecord(c.log);
    EXPECT_EQ(reading.verdict, c.verdict) << c.name;
    EXPECT_EQ(reading.record->linesRead, c.linesRead) << c.name;
    EXPECT_EQ(reading.nextLine, c.nextLine) << c.name;
  }
}

TEST(LogRecords, PeriodEndsBelongToIt) {
  const RecordFilter may = filterOf({1996, 5, 1, 0, 0, 0}, {1996, 5, 31, 23, 59, 59});
  struct Case {
    const char* stamp;
    RecordVerdict verdict;
  };
  const Case cases[] = {
      {"96/04/30 23:59:59", RecordVerdict::Skipped}, {"96/05/01 00:00:00", RecordVerdict::Selected},
      {"96/05/31 23:59:59", RecordVerdict::Selected}, {"96/06/01 00:00:00", RecordVerdict::Skipped},
      {"96/05/31 00:00:00", RecordVerdict::Selected}, {"96/5/15 12:0:0", RecordVerdict::Selected},
      {"95/12/31 23:59:59", RecordVerdict::Skipped},  {"97/01/01 00:00:00", RecordVerdict::Skipped},
      // Fields compare in order, unchecked: day 0 of May is before its first second.
      {"96/05/00 23:59:59", RecordVerdict::Skipped},  {"96/05/32 00:00:00", RecordVerdict::Skipped},
  };
  for (const Case& c : cases) {
    std::string log = HEADER + "Time: " + c.stamp + " Section 3: x\r\n" + SUBJ;
    EXPECT_EQ(readFirstRecord(log, may).verdict, c.verdict) << c.stamp;
  }
  // Two-digit years: 69 is 2069, 70 is 1970.
  const RecordFilter sixties = filterOf({2069, 1, 1, 0, 0, 0}, {2069, 12, 31, 23, 59, 59});
  const RecordFilter seventies = filterOf({1970, 1, 1, 0, 0, 0}, {1970, 12, 31, 23, 59, 59});
  const std::string y69 = HEADER + "Time: 69/06/01 12:00:00 Section 3: x\r\n" + SUBJ;
  const std::string y70 = HEADER + "Time: 70/06/01 12:00:00 Section 3: x\r\n" + SUBJ;
  EXPECT_EQ(readFirstRecord(y69, sixties).verdict, RecordVerdict::Selected);
  EXPECT_EQ(readFirstRecord(y69, seventies).verdict, RecordVerdict::Skipped);
  EXPECT_EQ(readFirstRecord(y70, seventies).verdict, RecordVerdict::Selected);
  EXPECT_EQ(readFirstRecord(y70, sixties).verdict, RecordVerdict::Skipped);
}

TEST(LogRecords, FieldsOfASelectedRecord) {
  Reading reading = readFirstRecord(HEADER + TIME + "Subj: Re: はじめまして\r\n"_sj);
  ASSERT_EQ(reading.verdict, RecordVerdict::Selected);
  const LogRecord& r = *reading.record;
  EXPECT_EQ(r.offset, 0u);
  EXPECT_EQ(r.header.idText.view(), "ABC001");
  EXPECT_EQ(reading.handle, "たろう"_sj);
  EXPECT_EQ(r.time.time, (DateTime{1996, 5, 12, 23, 45, 10}));
  EXPECT_EQ(r.time.board, 3);
  EXPECT_EQ(r.boardIndex(), 2);
  EXPECT_EQ(reading.boardName, "雑談"_sj);
  EXPECT_TRUE(r.isReply);

  // The subject line decides the reply: missing or not matching, the message is a new thread.
  EXPECT_FALSE(readFirstRecord(HEADER + TIME).record->isReply);
  EXPECT_FALSE(readFirstRecord(HEADER + TIME + "Subject: Re: x\r\n").record->isReply);
  EXPECT_FALSE(readFirstRecord(HEADER + TIME + std::string("Subj: R\0e: x\r\n", 14)).record->isReply);
  EXPECT_TRUE(readFirstRecord(HEADER + TIME + "Subj: R\re: x\r\n").record->isReply);
}

TEST(LogRecords, TextEndsAtTheFirstNulAndLosesItsCrs) {
  Reading reading = readFirstRecord(std::string("Message  #1 is from: AB\rC001\0 handle\r\n", 38) + TIME + SUBJ);
  ASSERT_EQ(reading.verdict, RecordVerdict::Selected);
  EXPECT_EQ(reading.record->header.idText.view(), "ABC001");
  EXPECT_EQ(reading.handle, "");
}

TEST(LogRecords, NamesOutlastTheBytesMovingUnderThem) {
  // Read in small reads, every line of the record brings other bytes to hand, moving or replacing
  // those the handle and the board name were read from; a line with CRs is read from a copy, which
  // the next such line replaces. Mapped too (a read size of 0).
  struct Case {
    const char* name;
    std::string log;
    std::string handle, board;
  };
  const Case cases[] = {
      {"host form", HEADER + TIME + SUBJ + BODY, "たろう"_sj, "雑談"_sj},
      {"CRs inside", std::string("Message  #1 is from: ABC001 た\rろう\r\n"_sj) + "Time: 96/05/12 23:45:10 Section 3: 雑\r談\r\n"_sj +
                         "Subj: R\re: " + std::string(30, 's') + "\r\n",
       "たろう"_sj, "雑談"_sj},
      {"fields cut", "Message  #1 is from: ABC001 " + std::string(40, 'h') + "\r\n" +
                         "Time: 96/05/12 23:45:10 Section 3: " + std::string(50, 'b') + "\r\n" + SUBJ,
       std::string(HANDLE_CAPACITY, 'h'), std::string(BOARD_NAME_CAPACITY, 'b')},
  };
  for (const Case& c : cases) {
    for (std::size_t readSize : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{48}}) {
      Reading reading = readFirstRecord(c.log, DEFAULT_FILTER, readSize);
      ASSERT_EQ(reading.verdict, RecordVerdict::Selected) << c.name << " " << readSize;
      EXPECT_EQ(reading.handle, c.handle) << c.name << " " << readSize;
      EXPECT_EQ(reading.boardName, c.board) << c.name << " " << readSize;
    }
  }
}

TEST(LogRecords, RecordsAfterPassedLinesReadAsTheirLinesSay) {
  using namespace std::string_literals;
  // As the scan reads them: lines passed over in bulk up to a header, then the record's lines, which
  // the line index gives in place. CRs inside a line are dropped and a NUL ends its text there too.
  struct Case {
    const char* name;
    std::string header, time, subject;
    std::string id, handle, board;
    bool reply;
  };
  const Case cases[] = {
      {"host form", HEADER, TIME, "Subj: Re: x\r\n", "ABC001", "たろう"_sj, "雑談"_sj, true},
      {"CRs inside", "Message  #1 is from: AB\rC001 た\rろう\r\r\n"_sj, "Time: 96/05/12 23:45:10 Sec\rtion 3: 雑\r談\r\n"_sj,
       "Subj: R\re: x\r\n", "ABC001", "たろう"_sj, "雑談"_sj, true},
      {"NULs end the texts", "Message  #1 is from: ABC001 ta\0ro\r\n"s, "Time: 96/05/12 23:45:10 Section 3: zatsu\0dan\r\n"s,
       "Subj: R\0e: x\r\n"s, "ABC001", "ta", "zatsu", false},
      {"LF line ends", "Message  #1 is from: ABC001 taro\n", "Time: 96/05/12 23:45:10 Section 3: b\n", "Subj: Re:\n", "ABC001",
       "taro", "b", true},
      // The log's last line, without an LF: its CR is dropped all the same; no Time line follows.
      {"last line", "Message  #1 is from: ABC001 taro\r", "", "", "ABC001", "taro", "", false},
  };
  for (const Case& c : cases) {
    // Enough lines before the record that it stands well inside the index, and after a word edge.
    std::string log;
    for (int i = 0; i < 40; ++i) log += BODY + (i % 3 ? "x\r\n" : "\r\n");
    log += c.header + c.time + c.subject + (c.time.empty() ? "" : BODY);
    TempDir dir;
    writeFile(dir / "MSG.LOG", log);
    DosTextReader reader;
    ASSERT_TRUE(dosOpen(reader, dir / "MSG.LOG"));
    EXPECT_EQ(skipNonHeaderLines(reader), 80u) << c.name;
    Piece piece;
    ASSERT_TRUE(dosReadPiece(reader, piece)) << c.name;
    ASSERT_TRUE(isHeaderLine(piece)) << c.name;
    LogRecord record;
    const RecordVerdict verdict = readRecord(reader, piece, DEFAULT_FILTER, record);
    const std::string handle(record.header.handle), boardName(record.time.boardName);
    dosClose(reader);
    EXPECT_EQ(record.header.idText.view(), c.id) << c.name;
    EXPECT_EQ(handle, c.handle) << c.name;
    if (c.time.empty()) {
      EXPECT_EQ(verdict, RecordVerdict::Skipped) << c.name;
      continue;
    }
    ASSERT_EQ(verdict, RecordVerdict::Selected) << c.name;
    EXPECT_EQ(boardName, c.board) << c.name;
    EXPECT_EQ(record.time.time, (DateTime{1996, 5, 12, 23, 45, 10})) << c.name;
    EXPECT_EQ(record.isReply, c.reply) << c.name;
  }
}

}  // namespace
