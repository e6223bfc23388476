// The run driver's stops, end to end: console texts, streams, exit statuses and the report file.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/cp932.h"
#include "support/test_support.h"

namespace {

const std::string banner = "ZERVA Ranking集計 program version 0.05a\n\n"_sj;
const std::string memoryLine = "Available memory 0 bytes.\n\n";
const std::string noProfile = "設定ファイルがありません。\n"_sj;

TEST(RunDriver, NoArgumentsAsksForTheLogName) {
  TempDir dir;
  installTlz(dir, nullptr);
  ProgramRun run = runTlz(dir, {});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(maskMemory(run.out), banner + memoryLine);
  EXPECT_EQ(run.err, noProfile + "集計ログファイル名を指定して下さい。パラメータに誤りがありました。\n"_sj);
}

TEST(RunDriver, UsageTextEndsTheRunWith255) {
  TempDir dir;
  installTlz(dir, nullptr);
  writeFile(dir / "work/MSG.LOG", "");
  ProgramRun run = runTlz(dir, {"MSG.LOG", "-?"});
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(maskMemory(run.out), banner + memoryLine +
                                     "Usage:TLZ (logfilename) [RankFilename]\n"
                                     " 注意:TLZ.EXE と同じディレクトリに TLZ.DEF を置いて実行して下さい.\n\n"_sj);
  EXPECT_FALSE(fileExists(dir / "work/MSG.RNK"));
}

TEST(RunDriver, LogThatCannotBeOpenedIsNamedWithTheReason) {
  TempDir dir;
  installTlz(dir, nullptr);
  std::filesystem::create_directories(dir / "work/FOLDER.LOG");
  writeFile(dir / "work/FILE", "");
  const std::pair<const char*, const char*> cases[] = {
      {"NONE.LOG", "No such file or directory"},
      {"FOLDER.LOG", "Is a directory"},
      {"FILE/MSG.LOG", "Not a directory"},
  };
  for (const auto& [name, reason] : cases) {
    ProgramRun run = runTlz(dir, {name});
    EXPECT_EQ(run.status, 2) << name;
    EXPECT_EQ(run.err, noProfile + "ログファイルが開けません ["_sj + name + "]\ntlz: " + name + ": " + reason + "\n");
    EXPECT_EQ(maskMemory(run.out), banner + memoryLine);
  }
  EXPECT_FALSE(fileExists(dir / "work/NONE.RNK"));
  EXPECT_FALSE(fileExists(dir / "work/FOLDER.RNK"));
}

TEST(RunDriver, ReportThatCannotBeCreatedIsNamedWithTheReason) {
  TempDir dir;
  installTlz(dir, nullptr);
  writeFile(dir / "work/MSG.LOG", "Message  #1 is from: ABC001 x\n");
  std::filesystem::create_directories(dir / "work/OUT");
  std::filesystem::create_directories(dir / "work/DIR.LOG");
  struct Case {
    std::vector<std::string> args;
    std::string name, reason;
  };
#ifndef _WIN32
  std::filesystem::create_directory_symlink("OUT", dir / "work/LINK");
#endif
  const Case cases[] = {
      {{"MSG.LOG", "missing/OUT.RNK"}, "missing/OUT.RNK", "No such file or directory"},
      {{"MSG.LOG", "OUT"}, "OUT", "Is a directory"},
#ifndef _WIN32
      {{"MSG.LOG", "LINK"}, "LINK", "Is a directory"},
#endif
      {{"MSG.LOG", "MSG.LOG/OUT.RNK"}, "MSG.LOG/OUT.RNK", "Not a directory"},
  };
  for (const Case& c : cases) {
    ProgramRun run = runTlz(dir, c.args);
    EXPECT_EQ(run.status, 3) << c.name;
    EXPECT_EQ(run.err, noProfile + "出力ファイルが開けません。\n"_sj + "tlz: " + c.name + ": " + c.reason + "\n");
  }
  EXPECT_EQ(readFile(dir / "work/MSG.LOG"), "Message  #1 is from: ABC001 x\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir / "work/OUT"));
}

TEST(RunDriver, ReportNamingTheLogIsRefusedAndTheLogKept) {
  TempDir dir;
  installTlz(dir, nullptr);
  writeFile(dir / "work/X.RNK", "precious\n");
  for (std::vector<std::string> args : {std::vector<std::string>{"X.RNK"}, {"X.RNK", "./X.RNK"}}) {
    ProgramRun run = runTlz(dir, args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, noProfile + "出力ファイル名がログファイル名と同じです。パラメータに誤りがありました。\n"_sj);
  }
  EXPECT_EQ(readFile(dir / "work/X.RNK"), "precious\n");
}

TEST(RunDriver, NoMessageInThePeriodLeavesNoReport) {
  TempDir dir;
  installTlz(dir, nullptr);
  writeFile(dir / "work/MSG.LOG", "");
  ProgramRun run = runTlz(dir, {"MSG.LOG"});
  EXPECT_EQ(run.status, 7);
  EXPECT_EQ(run.err, noProfile + "条件に合ったメッセージが１つもありませんでした。\n"_sj);
  EXPECT_FALSE(fileExists(dir / "work/MSG.RNK"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "work"), {}), 1);
}

TEST(RunDriver, NamesGivenTheWrongWayRoundLeaveBothFilesAsTheyWere) {
  TempDir dir;
  installTlz(dir, nullptr);
  const std::string log = readFile(makeLogFile(dir, {"--messages", "40"}));
  writeFile(dir / "work/MSG.LOG", log);
  writeFile(dir / "work/MSG.RNK", "last month's report\r\n");
  ProgramRun run = runTlz(dir, {"MSG.RNK", "MSG.LOG"});
  EXPECT_EQ(run.status, 7);
  EXPECT_EQ(readFile(dir / "work/MSG.LOG"), log);
  EXPECT_EQ(readFile(dir / "work/MSG.RNK"), "last month's report\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "work"), {}), 2);
}

TEST(RunDriver, ClosingLineOnATerminalOnly) {
  TempDir dir;
  installTlz(dir, nullptr);
  std::filesystem::copy_file(makeLogFile(dir, {"--messages", "40"}), dir / "work/MSG.LOG");
  ProgramRun piped = runTlz(dir, {"MSG.LOG"});
  ASSERT_EQ(piped.status, 0) << piped.err;
  const std::string size = std::to_string(std::filesystem::file_size(dir / "work/MSG.RNK"));
  ASSERT_GT(size.size(), 3u);
  const std::string grouped = size.substr(0, size.size() - 3) + "," + size.substr(size.size() - 3);
  EXPECT_EQ(piped.out.find("出力ファイル: "_sj), std::string::npos);

  if (!PSEUDO_TERMINALS) return;
  ProgramOptions terminal;
  terminal.stdoutTerminal = true;
  terminal.environment = {{"TLZ_CONSOLE_ENCODING", "cp932"}};
  ProgramRun shown = runTlz(dir, {"MSG.LOG"}, terminal);
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(maskMemory(shown.out), maskMemory(piped.out) + "出力ファイル: MSG.RNK ("_sj + grouped + " bytes)\n");
  EXPECT_EQ(std::to_string(std::filesystem::file_size(dir / "work/MSG.RNK")), size);

  ProgramRun failed = runTlz(dir, {"MSG.LOG", "/dev/full"}, terminal);
  EXPECT_EQ(failed.status, 5);
  EXPECT_EQ(failed.out.find("出力ファイル: "_sj), std::string::npos);
}

}  // namespace
