// The report stream: LF stored as CR LF, and an error indicator that a full disk sets.
#include "platform/report_file.h"

#include <gtest/gtest.h>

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

}  // namespace
