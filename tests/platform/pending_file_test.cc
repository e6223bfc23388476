// Pending output files: written beside their targets, put in place together or discarded.
#include "platform/pending_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/report_file.h"
#include "support/test_support.h"

namespace {

// Counts the names directly in folder, without going into subfolders, so a temporary left behind
// shows up as one entry too many.
std::size_t entries(const std::string& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// Two reports of one run in dir: one over an existing report OLD.RNK, one under the new name NEW.RNK.
struct TwoReports {
  ReportFile old;
  ReportFile fresh;
  // EXPECT and not ASSERT, since gtest's fatal assertions return from the function and cannot be
  // used in a constructor: a test goes on even when a create failed.
  explicit TwoReports(const TempDir& dir) {
    writeFile(dir / "OLD.RNK", "old");
    EXPECT_TRUE(reportCreateReplacing(old, dir / "OLD.RNK"));
    EXPECT_TRUE(reportCreateReplacing(fresh, dir / "NEW.RNK"));
  }
};

TEST(PendingFile, TargetsChangeOnlyWhenPlaced) {
  TempDir dir;
  TwoReports reports(dir);
  ReportFile& old = reports.old;
  ReportFile& fresh = reports.fresh;
  EXPECT_EQ(old.placement.target, dir / "OLD.RNK");
  // The temporary shares its target's folder, which keeps the rename within one file system.
  EXPECT_EQ(std::filesystem::path(fresh.placement.temporary).parent_path(), dir.path());
  reportWrite(old, "report\n");
  reportWrite(fresh, "html\n");
  ASSERT_TRUE(reportClose(old));
  ASSERT_TRUE(reportClose(fresh));
  // "report\n" is 7 bytes, and its LF is stored as CR LF, which makes 8.
  EXPECT_EQ(old.written, 8u);
  EXPECT_EQ(readFile(dir / "OLD.RNK"), "old");
  EXPECT_FALSE(fileExists(dir / "NEW.RNK"));
  // OLD.RNK and the two temporaries; NEW.RNK has no entry until it is placed.
  EXPECT_EQ(entries(dir.path()), 3u);

  PendingFile* const both[] = {&old.placement, &fresh.placement};
  ASSERT_TRUE(pendingPlace(both));
  EXPECT_EQ(readFile(dir / "OLD.RNK"), "report\r\n");
  EXPECT_EQ(readFile(dir / "NEW.RNK"), "html\r\n");
  // Each temporary became its target by the rename, so 3 entries drop to 2.
  EXPECT_EQ(entries(dir.path()), 2u);
}

TEST(PendingFile, DiscardedFilesLeaveTheTargetsAsTheyWere) {
  TempDir dir;
  TwoReports reports(dir);
  reportWrite(reports.old, "report\n");
  reportDiscard(reports.old);
  reportDiscard(reports.fresh);
  EXPECT_EQ(readFile(dir / "OLD.RNK"), "old");
  EXPECT_EQ(entries(dir.path()), 1u);
}

TEST(PendingFile, AFailedRenameRemovesItsFileAndTheOnesAfter) {
  TempDir dir;
  PendingFile files[3];
  for (int i = 0; i < 3; ++i) {
    const int fd = pendingOpen(files[i], dir / ("F" + std::to_string(i + 1)));
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  // A file cannot be renamed over a folder, so F2 fails. The folder must come after the opens, as
  // pendingOpen refuses a target that is already a folder.
  std::filesystem::create_directories(dir / "F2/inside");
  PendingFile* const all[] = {&files[0], &files[1], &files[2]};
  EXPECT_FALSE(pendingPlace(all));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "F1"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "F2"));
  EXPECT_FALSE(fileExists(dir / "F3"));
  // F1, placed before the failure, stays; the temporaries of F2 and F3 are gone.
  EXPECT_EQ(entries(dir.path()), 2u);
}

TEST(PendingFile, FoldersAndMissingFoldersAreRefused) {
  TempDir dir;
  PendingFile file;
  EXPECT_EQ(pendingOpen(file, dir.path()), -1);
  EXPECT_EQ(errno, EISDIR);
  EXPECT_EQ(pendingOpen(file, dir / "no/such/r"), -1);
  EXPECT_EQ(errno, ENOENT);
#ifndef _WIN32
  // The link names itself, so resolving it never reaches a file.
  std::filesystem::create_symlink("loop", dir / "loop");
  EXPECT_EQ(pendingOpen(file, dir / "loop"), -1);
  EXPECT_EQ(errno, ELOOP);
  // The one entry is the link itself: no refused open left a temporary.
  EXPECT_EQ(entries(dir.path()), 1u);
#else
  EXPECT_EQ(entries(dir.path()), 0u);
#endif
}

}  // namespace
