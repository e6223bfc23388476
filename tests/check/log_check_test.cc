// The log part of the diagnosis: a table of logs with the counts it finds for every reason a
// message is not counted, checked against what the scan of a run counts; and a table of logs
// with the text of each finding about their bytes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "check/log_check.h"
#include "check/log_findings.h"
#include "platform/console.h"
#include "platform/dos_text_reader.h"
#include "support/test_support.h"
#include "tally/log_scanner.h"

namespace {

// Builds small message logs as strings, writes them to a temporary directory and compares what
// checkLog says about them with tables of expected results. The logs are put together mostly from
// record(), which gives one message as four CR LF lines: header, Time line, subject and body. The
// first table goes through countsOf, which turns a LogCheck into plain counts, and the same log is
// then read by scanLog so that the two sets of counts can be held against each other. The second
// goes through logFindings and compares whole lines of text. The checks use the settings from
// april(), so a change to its period or board set moves the expected results.
std::string record(const std::string& id, const std::string& stamp = "96/04/02 21:15:03", const std::string& board = "3",
                   const std::string& subject = "Subj: Re: hello") {
  return "Message  #1 is from: " + id + " Taro\r\nTime: " + stamp + " Section " + board + ": Chat\r\n" + subject +
         "\r\nbody\r\n";
}

// What the diagnosis counts in a log: the messages found, the messages counted, and the others
// by reason.
struct LogCounts {
  std::uint64_t lines = 0;
  std::uint64_t found = 0;
  std::uint64_t counted = 0;
  // Holds just the reasons that occurred. A reason with a count of zero has no entry, so a row of
  // the table names what it expects and an unexpected reason still makes the comparison fail.
  std::map<std::string, std::uint64_t> uncounted;
  friend bool operator==(const LogCounts&, const LogCounts&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LogCounts. Without it a failed comparison would print the raw bytes of the struct.
void PrintTo(const LogCounts& counts, std::ostream* out) {
  *out << counts.lines << " lines, " << counts.found << " found, " << counts.counted << " counted";
  for (const auto& [why, count] : counts.uncounted) *out << ", " << why << " " << count;
}

// Indexed by the skip kind, so the names must stand in the order of those kinds. Entry 0 is empty
// because countsOf starts at 1. A kind added without a name here would leave a null pointer at the
// end, which cannot be made into a map key.
const char* const SKIP_NAMES[RECORD_SKIP_KINDS] = {"", "log ended", "header", "time", "hour", "board", "period", "set"};

// Collects the reasons from two places: the skipped[] array for messages dropped while their lines
// were read, and the separate guest, no-number and too-high notes, which are about the ID.
LogCounts countsOf(const LogCheck& check) {
  LogCounts counts{check.tables->lineCount, check.notes.records, check.tables->totalPosts, {}};
  for (int skip = 1; skip < RECORD_SKIP_KINDS; ++skip) {
    // Zero counts are left out because the expected maps in COUNT_CASES list no zeros.
    if (check.notes.skipped[skip].count > 0) counts.uncounted[SKIP_NAMES[skip]] = check.notes.skipped[skip].count;
  }
  if (check.notes.guests.count > 0) counts.uncounted["guest"] = check.notes.guests.count;
  if (check.notes.withoutNumber.count > 0) counts.uncounted["no number"] = check.notes.withoutNumber.count;
  if (check.notes.numberTooHigh.count > 0) counts.uncounted["too high"] = check.notes.numberTooHigh.count;
  return counts;
}

// Settings for April 1996, both ends included: a message of 96/05/01 00:00:00 is one second too
// late. The board array is indexed by board number less one, hence 14 for board 15.
Settings april(bool pass42 = true) {
  Settings settings;
  settings.periodStart = {1996, 4, 1, 0, 0, 0};
  settings.periodEnd = {1996, 4, 30, 23, 59, 59};
  settings.boardEnabled[14] = 0;  // board 15 is left out
  settings.env.pass42 = pass42 ? 1 : 0;
  return settings;
}

// One log and the counts expected of it. The pass42 flag is part of the row because it moves the
// highest member number that is counted: 2000 with it on, 1999 with it off.
struct CountCase {
  const char* kind;
  std::string log;
  bool pass42;
  LogCounts expected;
};

// Each record() adds four lines, so the line counts can be worked out by hand: a bare header, a
// blank line and one record make 6. In the row "a header as the line after a header" the record's
// own header is used up as the Time line of the message before it, so 5 lines hold one message
// found and none counted. SYSOP is counted although it has no number, while ABC is not.
const CountCase COUNT_CASES[] = {
    {"all counted", record("ZRV00001") + record("SYSOP"), true, {8, 2, 2, {}}},
    {"outside the period", record("ZRV00001", "96/05/01 00:00:00") + record("ZRV00001"), true, {8, 2, 1, {{"period", 1}}}},
    // The subject line of a message skipped on its Time line is read as an ordinary line.
    {"outside the board set", record("ZRV00001", "96/04/02 21:15:03", "15"), true, {4, 1, 0, {{"set", 1}}}},
    {"a board outside 1 to 99", record("ZRV00001", "96/04/02 21:15:03", "100"), true, {4, 1, 0, {{"board", 1}}}},
    {"an hour outside 0 to 23", record("ZRV00001", "96/04/02 24:15:03"), true, {4, 1, 0, {{"hour", 1}}}},
    {"GUEST", record("GUEST") + record("Guest1"), true, {8, 2, 1, {{"guest", 1}}}},
    {"an ID without a number", record("ABC") + record("1ABC"), true, {8, 2, 0, {{"no number", 2}}}},
    // With Pass42 on, member number 2000 takes the last slot, 1999.
    {"member numbers with Pass42 on", record("ZRV02000") + record("ZRV02001"), true, {8, 2, 1, {{"too high", 1}}}},
    {"member numbers with Pass42 off", record("ZRV01999") + record("ZRV02000"), false, {8, 2, 1, {{"too high", 1}}}},
    // The line after a header is its Time line, whatever the header holds.
    {"a header without its ID", "Message  #1 is from:\r\n\r\n" + record("ZRV00001"), true, {6, 2, 1, {{"header", 1}}}},
    {"a header as the line after a header", "Message  #1 is from:\r\n" + record("ZRV00001"), true, {5, 1, 0, {{"header", 1}}}},
    {"a Time line that cannot be read", "Message  #1 is from: ZRV00001 Taro\r\nTime: soon\r\n" + record("ZRV00002"), true,
     {6, 2, 1, {{"time", 1}}}},
    {"a header that ends the log", record("ZRV00001") + "Message  #2 is from: ZRV00002 Jiro\r\n", true,
     {5, 2, 1, {{"log ended", 1}}}},
};

class LogCounting : public testing::TestWithParam<CountCase> {};

// The counts of the diagnosis are a run's: the lines and the messages counted are what the scan
// of a run gives, and every message found is counted or not counted for one reason.
TEST_P(LogCounting, AddsUpToWhatARunCounts) {
  const CountCase& row = GetParam();
  TempDir dir;
  writeFile(dir / "MSG.LOG", row.log);
  const Settings settings = april(row.pass42);
  const std::optional<LogCheck> check = checkLog(dir / "MSG.LOG", settings, 1);
  ASSERT_TRUE(check);
  const LogCounts counts = countsOf(*check);
  EXPECT_EQ(counts, row.expected);
  std::uint64_t uncounted = 0;
  for (const auto& [why, count] : counts.uncounted) uncounted += count;
  // Guards against a message noted under two reasons or under none. In the GUEST row 2 found must
  // equal 1 counted plus 1 uncounted.
  EXPECT_EQ(counts.found, counts.counted + uncounted);

  DosTextReader log;
  ASSERT_TRUE(dosOpen(log, dir / "MSG.LOG"));
  CapturedConsole console;
  // A second, separate reading into fresh tables shaped by the same settings. Taking the totals
  // from the check's own tables instead would compare the diagnosis with itself.
  const ScannedLog scanned = scanLog(log, tallyTablesFor(tallyShapeFor(settings, false)), settings, console.console());
  dosClose(log);
  const TallyTables& tables = *scanned.tally;
  EXPECT_EQ(counts.counted, tables.totalPosts);
  EXPECT_EQ(counts.lines, tables.lineCount);
  // The byte statistics count lines on their own account. They have to cut long lines and stop at
  // the same place as the scan, or the line numbers in the findings would drift from those of a
  // run.
  EXPECT_EQ(check->bytes->lines, tables.lineCount);
}

// GoogleTest accepts letters, digits and underscores in the name of a parameterised test, so other
// characters become '_': "an ID without a number" gives an_ID_without_a_number. Names must also be
// unique within a suite, so two kinds may not differ in punctuation alone.
std::string testName(const char* kind) {
  std::string name;
  // The cast matters for bytes above 0x7F: where char is signed they would be negative, and
  // isalnum is undefined for such values.
  for (const char* c = kind; *c != '\0'; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, LogCounting, testing::ValuesIn(COUNT_CASES),
                         [](const testing::TestParamInfo<CountCase>& info) { return testName(info.param.kind); });

struct FindingCase {
  const char* kind;
  std::string log;
  // Every finding line, as "LINE: text" (LINE 0 for the log as a whole).
  std::vector<std::string> findings;
};

const std::string COUNTED = record("ZRV00001");

const FindingCase FINDING_CASES[] = {
    {"nothing to say", COUNTED, {}},
    {"no message counted",
     record("ZRV00001", "97/01/01 00:00:00"),
     {"0: no message is counted: a run ends with status 7",
      "1: 1 message not counted (the first here): outside the period 1996/04/01 00:00:00 to 1996/04/30 23:59:59; the "
      "log's dates run from 1997/01/01 00:00:00 (line 1) to 1997/01/01 00:00:00 (line 1)"}},
    {"every reason on its line",
     COUNTED + record("GUEST") + record("ZRV00001", "96/04/02 21:15:03", "15") + record("ABC") + record("ZRV03000") +
         record("ZRV00001", "96/04/02 21:15:03", "0") + record("ZRV00001", "96/04/02 99:15:03") +
         "Message  #1 is from: ZRV00001 Taro\r\nTime:\r\nMessage  #\r\nTime: 96/04/02 21:15:03 Section 1: x\r\n",
     {"5: 1 message not counted (the first here): posted as GUEST, which is never counted",
      "9: 1 message not counted (the first here): on boards outside the board set",
      "13: 1 message not counted (the first here): from IDs without a member number",
      "17: 1 message not counted (the first here): from member numbers above 2000 ([Env] Pass42 on), the highest 3000 "
      "on line 17; a run counts 2,000 IDs at most",
      "21: 1 message not counted (the first here): on a board outside 1 to 99",
      "25: 1 message not counted (the first here): with an hour outside 0 to 23",
      "29: 1 message not counted (the first here): whose Time line cannot be read",
      "31: 1 message not counted (the first here): with a header line that gives no message number or ID"}},
    {"a header at the end",
     COUNTED + "Message  #2 is from: ZRV00002 Jiro\r\n",
     {"5: 1 message not counted (the first here): after a header line that ends the log"}},
    {"a subject that is a header line",
     record("ZRV00002", "96/04/03 10:00:00", "4") + record("ZRV00001", "96/04/02 21:15:03", "3", "Message  #9 is from: ZRV00009 Nine") +
         record("ZRV00003", "96/04/04 10:00:00", "4"),
     {"5: 1 counted message with a subject line that is itself a header line (the first here); the board-by-board "
      "stage reads board 4 again from the log"}},
    {"mixed line ends",
     COUNTED + "a\nb\n",
     {"5: mixed line ends: 4 CR LF, 2 LF alone, 0 CR alone (the first LF alone here)"}},
    {"CR alone",
     "Message  #1 is from: ZRV00001 Taro\rTime: 96/04/02 21:15:03 Section 3: Chat\rSubj: x\r",
     {"0: no message is counted: a run ends with status 7",
      "1: 1 message not counted (the first here): after a header line that ends the log",
      "1: the lines end in CR alone, which a run drops: it reads the log as one long line"}},
    {"NUL bytes",
     COUNTED + std::string("a\0b\0\r\n", 6),
     {"5: 2 NUL bytes (the first here): a run reads a line only up to its first NUL"}},
    {"a Ctrl-Z before the end",
     COUNTED + "\x1A" + COUNTED,
     {"5: a Ctrl-Z byte at offset 100 ends the log here: a run never reads the 100 bytes after it"}},
    {"a Ctrl-Z at the end", COUNTED + "\x1A", {}},
    {"long lines",
     COUNTED + std::string(1022, 'x') + "\r\n" + std::string(1023, 'y') + "\r\n" + std::string(2047, 'z') + "\r\n",
     {"6: 2 lines of 1,023 bytes or more without the line end (the first here; the longest 2,047 bytes, line 8): a run "
      "reads each as two or more lines of at most 1,023 bytes"}},
    {"a UTF-8 log",
     record("ZRV00001", "96/04/02 21:15:03", "3", "Subj: \xE8\xA9\xB1\xE9\xA1\x8C"),
     {"3: the log looks like UTF-8, not Shift-JIS: 1 line of valid UTF-8 that are not CP932 (the first here); convert "
      "the log with: iconv -f UTF-8 -t CP932 'MY LOG' > 'MY LOG.sjis'"}},
    {"a few UTF-8 lines in a CP932 log",
     record("ZRV00001", "96/04/02 21:15:03", "3", "Subj: \x82\xA0\x82\xA2") + "\x93\xFA\x96\x7B\r\n\xE3\x81\x82\r\n",
     {"6: 1 line of valid UTF-8 that are not CP932 (the first here); convert the log with: iconv -f UTF-8 -t CP932 "
      "'MY LOG' > 'MY LOG.sjis'"}},
};

class LogFindings : public testing::TestWithParam<FindingCase> {};

// Compares the complete list, so an extra finding, a missing one or a changed order fails as well
// as a changed word. The level of a finding is not compared here.
TEST_P(LogFindings, EachLineOfText) {
  TempDir dir;
  writeFile(dir / "MY LOG", GetParam().log);
  const std::optional<LogCheck> check = checkLog(dir / "MY LOG", april(), 1);
  ASSERT_TRUE(check);
  std::vector<std::string> lines;
  // The settings must be the ones the log was checked with, since the texts quote the period and
  // the Pass42 limit. The name is passed apart from the path, and its blank shows that the
  // suggested iconv command quotes it.
  for (const Finding& finding : logFindings(*check, april(), "MY LOG")) {
    lines.push_back(std::to_string(finding.line) + ": " + finding.text);
  }
  EXPECT_EQ(lines, GetParam().findings);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LogFindings, testing::ValuesIn(FINDING_CASES),
                         [](const testing::TestParamInfo<FindingCase>& info) { return testName(info.param.kind); });

// Three messages of four lines each: one is counted, and its "Re:" subject makes it the reply; one
// is from GUEST; one is dated after the period.
TEST(LogCheck, SumsTheLogUp) {
  TempDir dir;
  writeFile(dir / "MSG.LOG", record("ZRV00001", "96/04/03 10:00:00") + record("GUEST", "96/04/02 09:00:00", "3", "Subj: hi") +
                                 record("ZRV00002", "96/05/09 10:00:00"));
  const std::optional<LogCheck> check = checkLog(dir / "MSG.LOG", april(), 1);
  ASSERT_TRUE(check);
  const std::vector<std::string> expected = {
      "12 lines, 3 messages found, 1 counted (1 of them replies), 2 not counted",
      "dates from 1996/04/02 09:00:00 (line 5) to 1996/05/09 10:00:00 (line 9)",
      "line ends CR LF, 290 bytes read",
  };
  EXPECT_EQ(logSummary(*check), expected);
}

TEST(LogCheck, ALogThatCannotBeOpenedGivesNothing) {
  TempDir dir;
  EXPECT_FALSE(checkLog(dir / "missing.LOG", april(), 1));
  // The path of a directory exists, and some systems let it be opened and fail at the first read,
  // so it is tried as well as a missing name.
  EXPECT_FALSE(checkLog(dir.path(), april(), 1));
}

}  // namespace
