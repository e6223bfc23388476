// The page option end to end: the report, the console and the status are those of a run without
// it; the page is put in place only by a run that ends with status 0; the names it may not take.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/test_support.h"

namespace {

const char* const EXAMPLES[] = {"text-detailed", "text-split-one-article", "upload-simple", "upload-split-per-board"};

std::vector<std::string> folderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void expectSameRun(const ProgramRun& without, const ProgramRun& with, const std::string& label) {
  EXPECT_EQ(without.status, with.status) << label;
  EXPECT_EQ(maskMemory(without.out), maskMemory(with.out)) << label;
  EXPECT_EQ(without.err, with.err) << label;
}

// Each kept example and the sample log, run with and without the page, in both of its forms.
TEST(HtmlOption, TheRunIsTheSameWithThePage) {
  for (const char* example : EXAMPLES) {
    const std::string folder = std::string(TLZ_TEST_DATA) + "/e2e/examples/" + example;
    const std::string profile = readFile(folder + "/tlz.DEF");
    for (const bool joined : {false, true}) {
      TempDir dir;
      installTlz(dir, &profile);
      writeFile(dir / "work/MSG.LOG", readFile(folder + "/MSG.LOG"));
      const ProgramRun without = runTlz(dir, {"MSG.LOG", "PLAIN.RNK"});
      const std::vector<std::string> args = joined ? std::vector<std::string>{"--html=PAGE.html", "MSG.LOG"}
                                                   : std::vector<std::string>{"MSG.LOG", "--html", "PAGE.html"};
      const ProgramRun with = runTlz(dir, args);
      expectSameRun(without, with, example);
      EXPECT_EQ(readFile(dir / "work/PLAIN.RNK"), readFile(dir / "work/MSG.RNK")) << example;
      EXPECT_TRUE(readFile(dir / "work/PAGE.html").starts_with("<!DOCTYPE html>\n")) << example;
      EXPECT_EQ(folderEntries(dir / "work"),
                (std::vector<std::string>{"MSG.LOG", "MSG.RNK", "PAGE.html", "PLAIN.RNK"}));
    }
  }
}

// A run that fails leaves the page's name as it was, as it leaves the report's.
TEST(HtmlOption, AFailedRunLeavesThePageAsItWas) {
  const std::string emptyPeriod = "[Period]\r\nStartDay=90/01/01\r\nEndDay=90/01/31\r\n";
  TempDir dir;
  installTlz(dir, &emptyPeriod);
  writeFile(dir / "work/MSG.LOG", readFile(std::string(TLZ_SOURCE_DIR) + "/examples/MSG.LOG"));
  writeFile(dir / "work/PAGE.html", "last month's page");
  const ProgramRun without = runTlz(dir, {"MSG.LOG", "PLAIN.RNK"});
  const ProgramRun with = runTlz(dir, {"--html", "PAGE.html", "MSG.LOG"});
  ASSERT_EQ(with.status, 7);
  expectSameRun(without, with, "no message in the period");
  EXPECT_EQ(readFile(dir / "work/PAGE.html"), "last month's page");
  EXPECT_EQ(folderEntries(dir / "work"), (std::vector<std::string>{"MSG.LOG", "PAGE.html"}));
  // A name that named nothing still names nothing.
  EXPECT_EQ(runTlz(dir, {"--html", "NEW.html", "MSG.LOG"}).status, 7);
  EXPECT_FALSE(fileExists(dir / "work/NEW.html"));
}

TEST(HtmlOption, APageThatCannotBeCreatedEndsTheRunAsAReportWould) {
  TempDir dir;
  installTlz(dir, nullptr);
  writeFile(dir / "work/MSG.LOG", readFile(std::string(TLZ_SOURCE_DIR) + "/examples/MSG.LOG"));
  writeFile(dir / "work/MSG.RNK", "old report");
  const ProgramRun run =
      runTlz(dir, {"--html", "missing/PAGE.html", "MSG.LOG"}, {.environment = {{"TLZ_CONSOLE_ENCODING", "utf-8"}}});
  EXPECT_EQ(run.status, 3);
  EXPECT_TRUE(run.err.ends_with("出力ファイルが開けません。\ntlz: missing/PAGE.html: No such file or directory\n"))
      << run.err;
  EXPECT_EQ(readFile(dir / "work/MSG.RNK"), "old report");
  EXPECT_EQ(folderEntries(dir / "work"), (std::vector<std::string>{"MSG.LOG", "MSG.RNK"}));
}

// The page may not stand in the log's place, nor in the report's.
TEST(HtmlOption, ThePageMayNotBeTheLogOrTheReport) {
  TempDir dir;
  installTlz(dir, nullptr);
  const std::string log = readFile(std::string(TLZ_SOURCE_DIR) + "/examples/MSG.LOG");
  writeFile(dir / "work/MSG.LOG", log);
  const ProgramOptions utf8{.environment = {{"TLZ_CONSOLE_ENCODING", "utf-8"}}};
  const ProgramRun asLog = runTlz(dir, {"--html", "MSG.LOG", "MSG.LOG"}, utf8);
  EXPECT_EQ(asLog.status, 1);
  EXPECT_TRUE(asLog.err.ends_with("出力ファイル名がログファイル名と同じです。パラメータに誤りがありました。\n"))
      << asLog.err;
  const ProgramRun asReport = runTlz(dir, {"--html=OUT.RNK", "MSG.LOG", "OUT.RNK"}, utf8);
  EXPECT_EQ(asReport.status, 1);
  EXPECT_TRUE(asReport.err.ends_with("tlz: the page OUT.RNK is the report\nパラメータに誤りがありました。\n"))
      << asReport.err;
  EXPECT_EQ(readFile(dir / "work/MSG.LOG"), log);
  EXPECT_EQ(folderEntries(dir / "work"), (std::vector<std::string>{"MSG.LOG"}));
}

TEST(HtmlOption, ThePageNeedsAName) {
  TempDir dir;
  installTlz(dir, nullptr);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"MSG.LOG", "--html"}, std::vector<std::string>{"--html=", "MSG.LOG"}}) {
    const ProgramRun run = runTlz(dir, args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tlz: option '--html' needs a file name\nTry 'tlz --help' for more information.\n");
  }
}

}  // namespace
