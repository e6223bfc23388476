// The scan inside a whole run of the program: its console lines and the stop when nothing counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/cp932.h"
#include "support/test_support.h"

namespace {

std::string message(int member, const std::string& stamp, int board) {
  char id[16];
  std::snprintf(id, sizeof id, "ZRV%05d", member);
  return std::string("Message  #1 is from: ") + id + " 名無し\r\n"_sj + "Time: " + stamp + " Section " + std::to_string(board) +
         ": 雑談\r\n"_sj + "Subj: Re: 話題\r\n本文\r\n"_sj;
}

// The console text from the scan's first line on.
std::string fromScan(const std::string& out) {
  std::size_t at = out.find("変数初期化中"_sj);
  return at == std::string::npos ? "" : maskMemory(out.substr(at));
}

TEST(ScanRun, ConsoleOfACountingRun) {
  TempDir dir;
  installTlz(dir, nullptr);
  std::string log;
  for (int i = 0; i < 85; ++i) log += message(i % 6, "96/04/02 21:15:03", 1 + i % 4);
  writeFile(dir / "work/MSG.LOG", log);
  ProgramRun run = runTlz(dir, {"MSG.LOG"});
  EXPECT_EQ(run.status, 0);
  // Defaults: a dot every 40 counted messages, IDs printed as three digits, [ID] Sort off.
  const std::string scanned = "変数初期化中...... 終了.\n集計中...終了。\n全 340 行, 最大ID番号 005.\n"_sj
                              "Available memory 0 bytes.\n\n\b\n";
  EXPECT_EQ(fromScan(run.out).substr(0, scanned.size()), scanned);
}

TEST(ScanRun, NothingCountedStopsWithStatus7) {
  TempDir dir;
  installTlz(dir, nullptr);
  // After the default period's end, 2010-01-31 23:59:59.
  writeFile(dir / "work/MSG.LOG", message(1, "10/02/01 00:00:00", 1) + message(2, "10/01/31 23:59:59", 120));
  ProgramRun run = runTlz(dir, {"MSG.LOG"});
  EXPECT_EQ(run.status, 7);
  EXPECT_EQ(fromScan(run.out), "変数初期化中...... 終了.\n集計中.終了。\n全 8 行, 最大ID番号 SYSOP.\nAvailable memory 0 bytes.\n\n"_sj);
  EXPECT_NE(run.err.find("条件に合ったメッセージが１つもありませんでした。\n"_sj), std::string::npos);
  EXPECT_EQ(readFile(dir / "work/MSG.RNK"), "");
}

}  // namespace
