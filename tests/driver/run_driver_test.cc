// The run driver's stops, end to end: console texts, streams, exit statuses and the report file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp932.h"
#include "support/test_support.h"

namespace {

// Runs the whole program into its different stops and checks that each has its own status and text
// and leaves the work folder as it was. The main test is a table: a snapshot from folderContents
// is taken once, then compared after each run, so a file changed or left behind shows up at the
// case that did it. Two further tests cover swapped file names and the closing line that only a
// terminal gets. Expected texts are put together from the constants here, in the order in which
// the program prints them.
const std::string banner = "ZERVA Ranking集計 program version 0.05a\n\n"_sj;
// The amount differs from run to run, so outputs go through maskMemory before they are compared
// with this line.
const std::string memoryLine = "Available memory 0 bytes.\n\n";
const std::string noProfile = "設定ファイルがありません。\n"_sj;

// The names in the folder and the bytes of each file, folders as "<folder>".
std::vector<std::pair<std::string, std::string>> folderContents(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> contents;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // Only the top level is read; a folder is noted by a mark, not by what it holds. A link to a
    // folder gets the same mark, as is_directory follows links.
    contents.emplace_back(name, entry.is_directory() ? "<folder>" : readFile(entry.path().string()));
  }
  // A directory iterator promises no order, so two snapshots can be compared only once sorted.
  std::sort(contents.begin(), contents.end());
  return contents;
}

TEST(RunDriver, StopsWithTheirMessagesStatusesAndNoFileChanged) {
  TempDir dir;
  installTlz(dir, nullptr);
  writeFile(dir / "work/EMPTY.LOG", "");
  writeFile(dir / "work/MSG.LOG", "Message  #1 is from: ABC001 x\n");
  writeFile(dir / "work/X.RNK", "precious\n");
  writeFile(dir / "work/FILE", "");
  std::filesystem::create_directories(dir / "work/FOLDER.LOG");
  std::filesystem::create_directories(dir / "work/OUT");
#ifndef _WIN32
  // The target is relative to the folder of the link, so it means work/OUT.
  std::filesystem::create_directory_symlink("OUT", dir / "work/LINK");
#endif
  const std::string usage = "Usage:TLZ (logfilename) [RankFilename]\n"
                            " 注意:TLZ.EXE と同じディレクトリに TLZ.DEF を置いて実行して下さい.\n\n"_sj;
  // A log that cannot be opened gives two lines: the message with the name in brackets, then the
  // reason of the system.
  const auto logNotOpened = [](const std::string& name, const std::string& reason) {
    return std::string("ログファイルが開けません ["_sj) + name + "]\ntlz: " + name + ": " + reason + "\n";
  };
  const auto reportNotCreated = [](const std::string& name, const std::string& reason) {
    return std::string("出力ファイルが開けません。\n"_sj) + "tlz: " + name + ": " + reason + "\n";
  };
  const std::string sameNames = "出力ファイル名がログファイル名と同じです。パラメータに誤りがありました。\n"_sj;
  // The statuses tell the stops apart: 1 for wrong parameters, 2 for the log, 3 for the report, 7
  // when no message fits, 255 for the usage. X.RNK alone is refused because the report name
  // derived from it is X.RNK again.
  const struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;  // after the note that there is no profile
    // Standard output with the memory masked, when the case checks it.
    std::optional<std::string> out;
  } cases[] = {
      {{}, 1, "集計ログファイル名を指定して下さい。パラメータに誤りがありました。\n"_sj, banner + memoryLine},
      {{"EMPTY.LOG", "-?"}, 255, "", banner + memoryLine + usage},
      {{"NONE.LOG"}, 2, logNotOpened("NONE.LOG", "No such file or directory"), banner + memoryLine},
      {{"FOLDER.LOG"}, 2, logNotOpened("FOLDER.LOG", "Is a directory"), banner + memoryLine},
      {{"FILE/MSG.LOG"}, 2, logNotOpened("FILE/MSG.LOG", "Not a directory"), banner + memoryLine},
      {{"MSG.LOG", "missing/OUT.RNK"}, 3, reportNotCreated("missing/OUT.RNK", "No such file or directory"), {}},
      {{"MSG.LOG", "OUT"}, 3, reportNotCreated("OUT", "Is a directory"), {}},
#ifndef _WIN32
      {{"MSG.LOG", "LINK"}, 3, reportNotCreated("LINK", "Is a directory"), {}},
#endif
      {{"MSG.LOG", "MSG.LOG/OUT.RNK"}, 3, reportNotCreated("MSG.LOG/OUT.RNK", "Not a directory"), {}},
      {{"X.RNK"}, 1, sameNames, {}},
      {{"X.RNK", "./X.RNK"}, 1, sameNames, {}},
      {{"EMPTY.LOG"}, 7, "条件に合ったメッセージが１つもありませんでした。\n"_sj, {}},
  };
  const auto before = folderContents(dir / "work");
  for (const Case& c : cases) {
    // The arguments are joined to label a failure; the first case has none, so there is no first
    // argument to show.
    std::string name;
    for (const std::string& arg : c.args) name += arg + " ";
    ProgramRun run = runTlz(dir, c.args);
    EXPECT_EQ(run.status, c.status) << name;
    EXPECT_EQ(run.err, noProfile + c.err) << name;
    if (c.out) {
      EXPECT_EQ(maskMemory(run.out), *c.out) << name;
    }
    // No report, no temporary file left, the log and an earlier report as they were.
    EXPECT_EQ(folderContents(dir / "work"), before) << name;
    // The snapshot does not look inside folders, so a temporary file left in OUT has to be looked
    // for here.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "work/OUT")) << name;
  }
}

TEST(RunDriver, NamesGivenTheWrongWayRoundLeaveBothFilesAsTheyWere) {
  TempDir dir;
  installTlz(dir, nullptr);
  const std::string log = readFile(makeLogFile(dir, {"--messages", "40"}));
  writeFile(dir / "work/MSG.LOG", log);
  writeFile(dir / "work/MSG.RNK", "last month's report\r\n");
  // The old report is read as the log and holds no message, so the run ends with 7 before the real
  // log, named as the report, is replaced.
  ProgramRun run = runTlz(dir, {"MSG.RNK", "MSG.LOG"});
  EXPECT_EQ(run.status, 7);
  EXPECT_EQ(readFile(dir / "work/MSG.LOG"), log);
  EXPECT_EQ(readFile(dir / "work/MSG.RNK"), "last month's report\r\n");
  // Just the two files written above: no temporary file stays behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "work"), {}), 2);
}

TEST(RunDriver, ClosingLineOnATerminalOnly) {
  TempDir dir;
  installTlz(dir, nullptr);
  std::filesystem::copy_file(makeLogFile(dir, {"--messages", "40"}), dir / "work/MSG.LOG");
  ProgramRun piped = runTlz(dir, {"MSG.LOG"});
  ASSERT_EQ(piped.status, 0) << piped.err;
  const std::string size = std::to_string(std::filesystem::file_size(dir / "work/MSG.RNK"));
  // The grouping below cuts off the last three digits, so it needs at least four: 5120 becomes
  // 5,120. It sets one comma, which is right up to 999,999 bytes.
  ASSERT_GT(size.size(), 3u);
  const std::string grouped = size.substr(0, size.size() - 3) + "," + size.substr(size.size() - 3);
  EXPECT_EQ(piped.out.find("出力ファイル: "_sj), std::string::npos);

  if (!PSEUDO_TERMINALS) return;
  ProgramOptions terminal;
  terminal.stdoutTerminal = true;
  // The encoding is fixed so that the bytes sent to the terminal can be compared with those of the
  // piped run.
  terminal.environment = {{"TLZ_CONSOLE_ENCODING", "cp932"}};
  ProgramRun shown = runTlz(dir, {"MSG.LOG"}, terminal);
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(maskMemory(shown.out), maskMemory(piped.out) + "出力ファイル: MSG.RNK ("_sj + grouped + " bytes)\n");
  // The second run wrote the report anew; the same size confirms that the figure taken from the
  // first run was the right one to expect.
  EXPECT_EQ(std::to_string(std::filesystem::file_size(dir / "work/MSG.RNK")), size);

  // On Linux /dev/full can be opened but every write to it fails for lack of space, so the run
  // gets past status 3 and ends with 5, without the closing line.
  ProgramRun failed = runTlz(dir, {"MSG.LOG", "/dev/full"}, terminal);
  EXPECT_EQ(failed.status, 5);
  EXPECT_EQ(failed.out.find("出力ファイル: "_sj), std::string::npos);
}

}  // namespace
