// The report stream: LF stored as CR LF, and an error indicator that a full disk sets.
#include "platform/report_file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdint>
#include <string>

#include "support/test_support.h"

namespace {

TEST(ReportFile, StoresEveryLfAsCrLf) {
  TempDir dir;
  ReportFile report;
  ASSERT_TRUE(reportCreate(report, dir / "r"));
  reportWrite(report, "a\nb\n\nc");
  reportPrintf(report, "%5d|%-3s|\n", 42, "x");
  std::string large(100000, 'w');
  reportPrintf(report, "%s\n", large.c_str());
  EXPECT_TRUE(reportClose(report));
  EXPECT_EQ(readFile(dir / "r"), "a\r\nb\r\n\r\nc   42|x  |\r\n" + large + "\r\n");
}

// The run's report reserves its blocks as it grows, where the file system can, and gives back at
// the close those it did not need: the file holds its bytes and takes no more room than they do.
TEST(ReportFile, AReportReplacingItsTargetHoldsItsBytesAndNoMoreRoom) {
  TempDir dir;
  writeFile(dir / "r", "last month's report");
  ReportFile report;
  ASSERT_TRUE(reportCreateReplacing(report, dir / "r"));
  std::string expected;
  for (int i = 0; i < 40000; ++i) {
    const std::string row = "row " + std::to_string(i) + std::string(i % 50, 'x');
    reportWrite(report, row + "\n");
    expected += row + "\r\n";
  }
  ASSERT_TRUE(reportClose(report));
  PendingFile* const placed[] = {&report.placement};
  ASSERT_TRUE(pendingPlace(placed));
  EXPECT_EQ(readFile(dir / "r"), expected);
#ifndef _WIN32
  struct stat status;
  ASSERT_EQ(::stat((dir / "r").c_str(), &status), 0);
  // Blocks of 512 bytes, the last of the file's own blocks of up to 64 KiB counted whole.
  EXPECT_LE(static_cast<std::uint64_t>(status.st_blocks) * 512, expected.size() + 64 * 1024);
#endif
}

TEST(ReportFile, CreateTruncatesAndRefusesFolders) {
  TempDir dir;
  writeFile(dir / "r", "old contents");
  ReportFile report;
  ASSERT_TRUE(reportCreate(report, dir / "r"));
  EXPECT_TRUE(reportClose(report));
  EXPECT_EQ(readFile(dir / "r"), "");
  ReportFile folder;
  EXPECT_FALSE(reportCreate(folder, dir.path()));
  EXPECT_FALSE(reportCreate(folder, dir / "no/such/folder/r"));
}

TEST(ReportFile, FullDiskSetsTheErrorIndicatorAtTheNextCheck) {
  ReportFile report;
  ASSERT_TRUE(reportCreate(report, "/dev/full"));
  reportWrite(report, "small\n");
  EXPECT_TRUE(reportFailed(report));
  // The indicator stays set.
  EXPECT_TRUE(reportFailed(report));
  EXPECT_FALSE(reportClose(report));
}

// A report gathered in memory keeps everything, past the size at which a file's is written, and
// adds it to another report as it stands: its LFs were stored as CR LF once.
TEST(ReportFile, InMemoryReportIsAddedAsItStands) {
  ReportFile gathered;
  gathered.inMemory = true;
  const std::string line = "row\n";
  for (int i = 0; i < 30000; ++i) reportWrite(gathered, line);
  EXPECT_FALSE(reportFailed(gathered));
  ASSERT_EQ(gathered.pending.size(), 30000u * 5);

  TempDir dir;
  ReportFile report;
  ASSERT_TRUE(reportCreate(report, dir / "MSG.RNK"));
  reportWrite(report, "head\n");
  reportAppendReport(report, gathered);
  reportWrite(report, "tail\n");
  ASSERT_TRUE(reportClose(report));
  std::string expected = "head\r\n";
  for (int i = 0; i < 30000; ++i) expected += "row\r\n";
  EXPECT_EQ(readFile(dir / "MSG.RNK"), expected + "tail\r\n");
  EXPECT_EQ(report.written, expected.size() + 6);
}

}  // namespace
