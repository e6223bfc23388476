// The run driver's stops, end to end: console texts, streams, exit statuses and the report file.
#include <gtest/gtest.h>

#include <filesystem>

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

TEST(RunDriver, LogThatCannotBeOpened) {
  TempDir dir;
  installTlz(dir, nullptr);
  std::filesystem::create_directories(dir / "work/FOLDER.LOG");
  for (const char* name : {"NONE.LOG", "FOLDER.LOG"}) {
    ProgramRun run = runTlz(dir, {name});
    EXPECT_EQ(run.status, 2) << name;
    EXPECT_EQ(run.err, noProfile + "ログファイルが開けません ["_sj + name + "]\n");
    EXPECT_EQ(maskMemory(run.out), banner + memoryLine);
  }
  EXPECT_FALSE(fileExists(dir / "work/NONE.RNK"));
  EXPECT_FALSE(fileExists(dir / "work/FOLDER.RNK"));
}

TEST(RunDriver, ReportThatCannotBeCreated) {
  TempDir dir;
  installTlz(dir, nullptr);
  writeFile(dir / "work/MSG.LOG", "Message  #1 is from: ABC001 x\n");
  std::filesystem::create_directories(dir / "work/OUT");
  for (const char* report : {"missing/OUT.RNK", "OUT"}) {
    ProgramRun run = runTlz(dir, {"MSG.LOG", report});
    EXPECT_EQ(run.status, 3) << report;
    EXPECT_EQ(run.err, noProfile + "出力ファイルが開けません。\n"_sj);
  }
  EXPECT_EQ(readFile(dir / "work/MSG.LOG"), "Message  #1 is from: ABC001 x\n");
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

TEST(RunDriver, NoMessageInThePeriodLeavesAnEmptyReport) {
  TempDir dir;
  installTlz(dir, nullptr);
  writeFile(dir / "work/MSG.LOG", "");
  ProgramRun run = runTlz(dir, {"MSG.LOG"});
  EXPECT_EQ(run.status, 7);
  EXPECT_EQ(run.err, noProfile + "条件に合ったメッセージが１つもありませんでした。\n"_sj);
  ASSERT_TRUE(fileExists(dir / "work/MSG.RNK"));
  EXPECT_EQ(readFile(dir / "work/MSG.RNK"), "");
}

}  // namespace
