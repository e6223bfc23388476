// The settings stage in a run of the program: the no-board stop, a missing profile, the summary.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/cp932.h"
#include "support/test_support.h"

namespace {

// Each run prints this first on out, before the settings stage adds anything.
const std::string banner = "ZERVA Ranking集計 program version 0.05a\n\n"_sj;
// The real figure depends on the machine, so the tests pass the output through maskMemory before
// comparing it with this line.
const std::string memoryLine = "Available memory 0 bytes.\n\n";

// The name that a profile named TLZ.DEF is found by beside tlz: on Windows, where the file system
// matches names ignoring case, the exact name reaches it.
#ifdef _WIN32
const std::string PROFILE_FOUND_IN_ANOTHER_CASE = "bin/tlz.DEF";
#else
// Names are matched exactly here, so the profile is reported under the spelling it has on disk.
const std::string PROFILE_FOUND_IN_ANOTHER_CASE = "bin/TLZ.DEF";
#endif

// Checks that the stop returned by the loader really ends the program, with its status and its
// message on out.
TEST(SettingsRun, NoBoardSelectedEndsTheRunWithStatus10) {
  TempDir dir;
  // The section is enabled but lists no board, so UnSym=false leaves the set empty.
  const std::string profile = "[Output]\r\nUnSym=false\r\n[Symmetrical_Board]\r\nenable=true\r\n";
  installTlz(dir, &profile);
  // The log named on the command line exists, so the stop cannot be put down to a missing argument
  // or file.
  writeFile(dir / "work/MSG.LOG", "");
  ProgramRun run = runTlz(dir, {"MSG.LOG"});
  EXPECT_EQ(run.status, 10);
  // The memory line is absent: the run ends before it is printed, and so no masking is needed.
  EXPECT_EQ(run.out, banner + "集計すべきボードを設定して下さい。\n\n"_sj);
  EXPECT_EQ(run.err, "");
  // No ranking file may be left behind by a stopped run.
  EXPECT_FALSE(fileExists(dir / "work/MSG.RNK"));
}

TEST(SettingsRun, MissingProfileIsReportedAndTheRunGoesOn) {
  TempDir dir;
  installTlz(dir, nullptr);
  // A directory takes the profile's exact name, so the name exists and yet must count as no
  // profile.
  std::filesystem::create_directory(dir / "bin/tlz.DEF");
  ProgramRun run = runTlz(dir, {});
  // Status 1 comes from the missing log argument, not from the missing profile; reaching that
  // check shows that the run went on.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(maskMemory(run.out), banner + memoryLine);
  // The order counts: the profile is reported before the arguments are.
  EXPECT_EQ(run.err, "設定ファイルがありません。\n"
                     "集計ログファイル名を指定して下さい。パラメータに誤りがありました。\n"_sj);
}

TEST(SettingsRun, SummaryShowsTheProfileFoundInAnotherCase) {
  TempDir dir;
  installTlz(dir, nullptr);
  // Easy shortens the summary to the simple mode, and the empty key 15 leaves that board out,
  // which shows as a gap in the first row of boards.
  writeFile(dir / "bin/TLZ.DEF", "[Env]\r\nID_NAM=ZRV\r\nEasy=true\r\n[UnSymmetrical_Board]\r\n15=\r\n");
  ProgramRun run = runTlz(dir, {});
  EXPECT_EQ(run.status, 1);
  // The summary stands between the banner and the memory line.
  EXPECT_EQ(maskMemory(run.out), banner +
                                     "【設定状況(一部)】\n"
                                     "設定ファイル名 : "_sj +
                                     dir / PROFILE_FOUND_IN_ANOTHER_CASE +
                                     "\n"
                                     "集計期間  : 1980/01/01 ～ 2010/01/31\n"
                                     "ＩＤ42番  : パスする\n"
                                     "会員数MAX : 2000 人\n"
                                     "ID形式    : ZRV000\n"
                                     "出力形式  : テキストファイル\n"
                                     "凡例      : 毎回付加\n"
                                     "集計      : 簡易\n"
                                     "対象ボード:    01 02 03 04 05 06 07 08 09 10 11 12 13 14    16 17 18 19\n"
                                     "            20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39\n"
                                     "            40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59\n"
                                     "            60 61 62 63 64 65 66 67 68 69 70 71 72 73 74 75 76 77 78 79\n"
                                     "            80 81 82 83 84 85 86 87 88 89 90 91 92 93 94 95 96 97 98 99\n"_sj +
                                     memoryLine);
  EXPECT_EQ(run.err, "集計ログファイル名を指定して下さい。パラメータに誤りがありました。\n"_sj);
}

TEST(SettingsRun, SilentProfileShowsNoSummary) {
  TempDir dir;
  const std::string profile = "[Display]\r\nSilent=true\r\n";
  installTlz(dir, &profile);
  ProgramRun run = runTlz(dir, {});
  EXPECT_EQ(run.status, 1);
  // Without the summary, the banner is followed directly by the memory line.
  EXPECT_EQ(maskMemory(run.out), banner + memoryLine);
}

}  // namespace
