// The main report as a whole: its framing in every layout, the console progress, write failures.
#include "report/main_report.h"

#include <gtest/gtest.h>

#include "platform/fatal_stops.h"
#include "report_fixture.h"
#include "report_texts.h"
#include "support/test_support.h"

namespace {

using namespace expected;

// An article's beginning: the command, the subject, the line Y and an empty line. In an upload it
// comes before the header, in split mode as well.
const std::string OPENING = "EW9\nAll subject\nY\n\n";
// Written only in a split upload, where the header has an article to itself and the results start
// in the next one.
const std::string NOTICE = "\n\n ☆次のアーティクルから集計結果をＵＰします。\n"_sj;

// Split mode off (and the simple report in every mode): blank-line seams only.
const std::string SINGLE_BODY = HEADER + "\n\n" + ID_TABLE + NEW_RANKING + RES_RANKING + BOARD_TABLE + "\n\n" +
                                HOURLY_TABLE + "\n" + TOP_POSTERS;
// The simple report stops after the ID table, so it has nothing to split.
const std::string SIMPLE_BODY = HEADER + "\n\n" + ID_TABLE;

// Each section has its own article, and the one before is closed first. The seams are not uniform:
// an empty line comes before most closings, but not after the reply ranking or the top posters,
// and the two hourly sections have an extra empty line after Y.
const std::string SPLIT_UPLOAD = OPENING + HEADER + NOTICE + "\n//\nS\nEW9\nID subject\nY\n" + ID_TABLE +
                                 "\n//\nS\n" + "EW9\nNew subject\nY\n" + NEW_RANKING + "\n//\nS\n" +
                                 "EW9\nRes subject\nY\n" + RES_RANKING + "//\nS\n" + "EW9\nBoard subject\nY\n" +
                                 BOARD_TABLE + "\n//\nS\nEW9\nTime subject\nY\n\n" + HOURLY_TABLE + "\n//\nS\n" +
                                 "EW9\nTimeID subject\nY\n\n" + TOP_POSTERS + "//\nS\n";

// Without articles, split mode drops the empty lines between the sections, and they follow one
// another directly.
const std::string SPLIT_TEXT =
    HEADER + ID_TABLE + NEW_RANKING + RES_RANKING + BOARD_TABLE + HOURLY_TABLE + TOP_POSTERS;

struct FramingCase {
  const char* name;
  std::uint8_t type;
  std::int16_t split;
  std::int16_t easy;
  std::string report;
};

// These reports are built from the strings above when the program starts. Objects in one source
// file are initialized in the order they are defined, so the table has to stay below them.
const FramingCase FRAMING_CASES[] = {
    {"text", OUTPUT_TEXT, 0, 0, SINGLE_BODY},
    {"pad", OUTPUT_PAD, 0, 0, SINGLE_BODY},
    {"upload", OUTPUT_UPLOAD, 0, 0, OPENING + SINGLE_BODY},
    {"split text", OUTPUT_TEXT, 1, 0, SPLIT_TEXT},
    {"split pad", OUTPUT_PAD, 1, 0, SPLIT_TEXT},
    {"split upload", OUTPUT_UPLOAD, 1, 0, SPLIT_UPLOAD},
    {"simple text", OUTPUT_TEXT, 0, 1, SIMPLE_BODY},
    {"simple pad", OUTPUT_PAD, 0, 1, SIMPLE_BODY},
    {"simple upload", OUTPUT_UPLOAD, 0, 1, OPENING + SIMPLE_BODY},
    {"simple split text", OUTPUT_TEXT, 1, 1, SIMPLE_BODY},
    {"simple split upload", OUTPUT_UPLOAD, 1, 1, OPENING + SIMPLE_BODY},
};

// Replays the host commands of an upload file: "EW" opens an article (never inside another), "//"
// then "S" closes it. Returns whether an article is open at the end; fails the test on a bad nesting.
bool articleOpenAfter(const std::vector<std::string>& lines) {
  bool open = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("EW", 0) == 0) {
      EXPECT_FALSE(open) << "article opened inside another at line " << i;
      // The subject stands between the command and Y, so Y is two lines down. The bound is tested
      // first, as the file may end early.
      EXPECT_TRUE(i + 2 < lines.size() && lines[i + 2] == "Y") << "article begin without Y at line " << i;
      open = true;
    } else if (lines[i] == "//") {
      EXPECT_TRUE(open) << "article end without an article at line " << i;
      EXPECT_TRUE(i + 1 < lines.size() && lines[i + 1] == "S") << "article end without S at line " << i;
      // Closing clears the flag even after a failed check, so one bad nesting does not make every
      // later article fail too.
      open = false;
    }
  }
  return open;
}

// Runs the whole report on the fixture's tally. The outcome is optional, for tests that look only
// at the bytes or the console.
std::string writeFixtureReport(const Settings& settings, Console& console, StageOutcome* outcome = nullptr) {
  auto tables = fixtureTables();
  return reportBytes([&](ReportFile& report) {
    StageOutcome written = writeMainReport(report, settings, *tables, fixtureOrder(), console);
    if (outcome != nullptr) *outcome = written;
  });
}

TEST(MainReport, FramingInEveryLayout) {
  for (const FramingCase& c : FRAMING_CASES) {
    Settings settings = fixtureSettings();
    settings.output.type = c.type;
    settings.outputSplit.split = c.split;
    settings.env.easy = c.easy;
    CapturedConsole console;
    // Starts as a failure, so the check below passes only if the report's own outcome was stored.
    StageOutcome written{OUTPUT_FAILED};
    std::string bytes = writeFixtureReport(settings, console.console(), &written);
    EXPECT_TRUE(written.ok()) << c.name;
    EXPECT_EQ(bytes, crlf(c.report)) << c.name;
    if (c.type == OUTPUT_UPLOAD) {
      // An article stays open for the closing text unless split mode closed every section's own.
      bool splitArticles = c.split != 0 && c.easy == 0;
      // With split mode off, or in the simple report, the single article is still open at the end.
      EXPECT_EQ(articleOpenAfter(reportLines(bytes)), !splitArticles) << c.name;
    }
  }
}

// A section switched off takes its article and its seam with it. The new-thread ranking and the
// top posters are off here, so the upload goes from the ID table straight to the reply ranking and
// ends with the closing of the hourly table's article.
TEST(MainReport, SwitchedOffSectionsLeaveNoArticle) {
  Settings settings = fixtureSettings();
  settings.output.type = OUTPUT_UPLOAD;
  settings.outputSplit.split = 1;
  settings.id.newRank = 0;
  settings.idHour.calc = 0;
  CapturedConsole console;
  std::string bytes = writeFixtureReport(settings, console.console());
  EXPECT_EQ(bytes, crlf(OPENING + HEADER + NOTICE + "\n//\nS\nEW9\nID subject\nY\n" + ID_TABLE + "\n//\nS\n" +
                        "EW9\nRes subject\nY\n" + RES_RANKING + "//\nS\n" + "EW9\nBoard subject\nY\n" +
                        BOARD_TABLE + "\n//\nS\nEW9\nTime subject\nY\n\n" + HOURLY_TABLE + "\n//\nS\n"));
}

TEST(MainReport, EmptySubjectKeepsItsLine) {
  Settings settings = fixtureSettings();
  settings.output.type = OUTPUT_UPLOAD;
  settings.env.easy = 1;
  // The line must stay although it is empty. Without it, Y would move up into the subject's place.
  settings.subjectTexts[SUBJECT_ALL] = "";
  CapturedConsole console;
  std::string bytes = writeFixtureReport(settings, console.console());
  EXPECT_EQ(bytes.rfind(crlf("EW9\n\nY\n\nZERVA"), 0), 0u);
}

TEST(MainReport, ConsoleProgressOfEverySection) {
  struct Case {
    const char* name;
    std::int16_t silent;
    std::int16_t hourCalc;
    std::string out;
  };
  // The second case switches the top posters off, which keeps the sort lines of all 24 hours out
  // of the expected text. The next test looks at those.
  const Case cases[] = {
      // The sections print their lines whatever [Display] Silent says; the sorts follow it.
      {"silent", 1, 1,
       "ＩＤ別書き込み数出力中...終了.\n"
       "新規ランキング出力中...\n終了\n"
       "レスランキング出力中...\n終了\n"
       "ボード別書き込み数出力中...終了.\n"
       "時間帯別書き込み数出力中...終了.\n"
       "時間帯別最多書き込み者出力中...\n終了\n"
       "\n\nAvailable memory 0 bytes.\n"_sj},
      {"not silent", 0, 0,
       "ＩＤ別書き込み数出力中...終了.\n"
       "新規ランキング出力中...\n「キー：新規数」でソート中...終了.\n終了\n"
       "レスランキング出力中...\n「キー：レス数」でソート中...終了.\n終了\n"
       "ボード別書き込み数出力中...終了.\n"
       "時間帯別書き込み数出力中...終了.\n"
       "\n\nAvailable memory 0 bytes.\n"_sj},
  };
  for (const Case& c : cases) {
    Settings settings = fixtureSettings();
    settings.display.silent = c.silent;
    settings.idHour.calc = c.hourCalc;
    CapturedConsole console;
    writeFixtureReport(settings, console.console());
    // The amount of free memory differs from run to run, so it is masked to 0 before the texts are
    // compared.
    EXPECT_EQ(maskMemory(console.out()), c.out) << c.name;
    EXPECT_EQ(console.err(), "") << c.name;
  }
}

// Three hours stand for all 24: the first, one with a single digit padded by a blank, and the
// last. The last text also holds the section's closing word, so nothing may be printed between
// them.
TEST(MainReport, TopPostersSortEveryHourInTurn) {
  Settings settings = fixtureSettings();
  CapturedConsole console;
  writeFixtureReport(settings, console.console());
  std::string out = console.out();
  std::size_t at = out.find("時間帯別最多書き込み者出力中...\n"_sj);
  // The hours are searched from this position, so the test cannot go on without it.
  ASSERT_NE(at, std::string::npos);
  for (const char* hourLine : {"時間帯別集計結果ソート中( 0時)...終了.\n"_sj, "時間帯別集計結果ソート中( 9時)...終了.\n"_sj,
                               "時間帯別集計結果ソート中(23時)...終了.\n終了\n"_sj}) {
    // Each search starts where the last one matched, so the lines must come in the order of the
    // hours.
    std::size_t next = out.find(hourLine, at);
    EXPECT_NE(next, std::string::npos) << hourLine;
    at = next;
  }
}

// The whole console output is one progress line, as the simple report has no sections after the ID
// table.
TEST(MainReport, SimpleReportPrintsNoMemoryLine) {
  Settings settings = fixtureSettings();
  settings.env.easy = 1;
  CapturedConsole console;
  writeFixtureReport(settings, console.console());
  EXPECT_EQ(console.out(), "ＩＤ別書き込み数出力中...終了.\n"_sj);
}

TEST(MainReport, FailedWriteIsReportedInEveryReport) {
  for (std::int16_t easy : {0, 1}) {
    Settings settings = fixtureSettings();
    settings.env.easy = easy;
    auto tables = fixtureTables();
    CapturedConsole console;
    ReportFile report;
    // On Linux this device can be opened but refuses every write as if the disk were full.
    // Creating the report therefore succeeds, and the failure comes later.
    ASSERT_TRUE(reportCreate(report, "/dev/full"));
    // The report is far smaller than one block: only the flush at the end meets the full device.
    StageOutcome written = writeMainReport(report, settings, *tables, fixtureOrder(), console.console());
    // The stop read on the next line is there only after a failure, so an unexpected success has
    // to end the test here.
    ASSERT_FALSE(written.ok()) << "easy=" << easy;
    EXPECT_EQ(written.stop->status, 5) << "easy=" << easy;
    // The test created the report, so it also closes it, even after the failed write.
    reportClose(report);
  }
}

}  // namespace
