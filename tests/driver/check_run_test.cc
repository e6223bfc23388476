// tlz --check as a user runs it: the profile found as a run finds it, the log named, the statuses,
// the switch N, and no report written.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace {

// Runs the installed program in a temporary folder and compares its exit status, its two output
// streams and the files left in work. A test first calls installTlz, with a profile or with
// nullptr for none, then writes its log, often built by record, and starts runTlz with names
// relative to work. The output is compared whole where its full form matters, and through
// linesStarting where a few lines do. The record is exactly 4 lines and 96 bytes with an
// 8-character ID and a 17-character stamp, figures the first test expects back.
std::string record(const std::string& id, const std::string& stamp) {
  return "Message  #1 is from: " + id + " Taro\r\nTime: " + stamp + " Section 3: Chat\r\nSubj: hello\r\nbody\r\n";
}

// The lines of out that begin with prefix.
std::string linesStarting(const std::string& out, const std::string& prefix) {
  std::string lines;
  // The last line may lack its newline: end then becomes out.size(), substr cuts the count to what
  // is left, and at passes the size, which ends the loop. Matched lines keep their newline, so an
  // expected text must hold it too.
  for (std::size_t at = 0; at < out.size();) {
    std::size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    if (out.compare(at, prefix.size(), prefix) == 0) lines += out.substr(at, end + 1 - at);
    at = end + 1;
  }
  return lines;
}

TEST(CheckRun, NothingToTellGivesStatus0AndNoReport) {
  TempDir dir;
  const std::string profile = "[Period]\r\nStartDay=1996/04/01\r\nEndDay=1996/04/30\r\n";
  installTlz(dir, &profile);
  writeFile(dir / "work/MSG.LOG", record("ZRV00001", "96/04/02 10:00:00"));
  ProgramRun run = runTlz(dir, {"--check", "MSG.LOG"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "profile: " + dir.path() + "/bin/tlz.DEF\n"
                     "settings: period 1996/04/01 00:00:00 to 1996/04/30 23:59:59\n"
                     "settings: boards 1-99 (99 of 99)\n"
                     "settings: report a text file; detailed, with the board-by-board tables\n"
                     "settings: IDs SYSOP and member numbers 1 to 2000 ([Env] Pass42 on: 42 and 43 count as one); GUEST never\n"
                     "log: MSG.LOG\n"
                     "MSG.LOG: 4 lines, 1 message found, 1 counted (0 of them replies), 0 not counted\n"
                     "MSG.LOG: dates from 1996/04/02 10:00:00 (line 1) to 1996/04/02 10:00:00 (line 1)\n"
                     "MSG.LOG: line ends CR LF, 96 bytes read\n"
                     "check: 0 warnings, 0 notes\n");
  // MSG.RNK is the name an ordinary run derives from MSG.LOG when no report is named.
  EXPECT_FALSE(fileExists(dir / "work/MSG.RNK"));
}

TEST(CheckRun, AWarningGivesStatus1) {
  TempDir dir;
  installTlz(dir, nullptr);
  writeFile(dir / "work/MSG.LOG", record("ZRV00001", "24/04/02 10:00:00"));
  writeFile(dir / "work/my.DEF", "[ID]\nsort=true\n");
  ProgramRun run = runTlz(dir, {"MSG.LOG", "--profile", "my.DEF", "--check"});
  EXPECT_EQ(run.status, 1);
  // Equality on the filtered lines also proves that the profile draws just one message. The key
  // stands on the second line of my.DEF, hence the 2.
  EXPECT_EQ(linesStarting(run.out, "my.DEF:"),
            "my.DEF:2: warning: [ID] has no key 'sort' (names are case-sensitive: 'Sort'): the line is not read\n");
  EXPECT_EQ(linesStarting(run.out, "MSG.LOG: warning"), "MSG.LOG: warning: no message is counted: a run ends with status 7\n");
  EXPECT_EQ(linesStarting(run.out, "check:"), "check: 2 warnings, 1 note\n");
}

TEST(CheckRun, WithoutAProfileSaysWhereItLooked) {
  TempDir dir;
  installTlz(dir, nullptr);
  ProgramRun run = runTlz(dir, {"--check"});
  // A note alone leaves the status at 0; it takes a warning to raise it to 1.
  EXPECT_EQ(run.status, 0);
  const std::string bin = dir.path() + "/bin/";
  EXPECT_EQ(linesStarting(run.out, "profile:") + linesStarting(run.out, bin),
            "profile: none\n" + bin + "tlz.DEF: note: no profile found, so every default applies; looked at " + bin +
                "tlz.DEF, a name like it in any letter case in " + bin + ", " + dir.path() + "/config/tlz/tlz.DEF\n");
}

// Member number 2000 lies on the edge. With Pass42 on, 42 and 43 share one place, so SYSOP and the
// numbers 1 to 2000 make 1 + 2000 - 1 = 2000 IDs. With -N they no longer share it, the room ends
// at 1999, and the same log draws a warning.
TEST(CheckRun, TheSwitchNTurnsPass42Off) {
  TempDir dir;
  installTlz(dir, nullptr);
  writeFile(dir / "work/MSG.LOG", record("ZRV02000", "96/04/02 10:00:00"));
  ProgramRun on = runTlz(dir, {"--check", "MSG.LOG"});
  EXPECT_EQ(on.status, 0);
  ProgramRun off = runTlz(dir, {"--check", "-N", "MSG.LOG"});
  EXPECT_EQ(off.status, 1);
  EXPECT_EQ(linesStarting(off.out, "MSG.LOG:1:"),
            "MSG.LOG:1: warning: 1 message not counted (the first here): from member numbers of 2000 and above, the "
            "highest 2000 on line 1; a run counts 2,000 IDs at most\n");
}

TEST(CheckRun, ALogThatCannotBeOpenedGivesStatus2) {
  TempDir dir;
  installTlz(dir, nullptr);
  // The lone -- is needed because the name opens with a dash and would otherwise be read as a
  // switch group.
  ProgramRun run = runTlz(dir, {"--check", "--", "-missing.LOG"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "tlz: -missing.LOG: cannot open the log: No such file or directory\n");
  ProgramRun folder = runTlz(dir, {"--check", "."});
  EXPECT_EQ(folder.status, 2);
  EXPECT_EQ(folder.err, "tlz: .: cannot open the log: Is a directory\n");
}

TEST(CheckRun, TheHelpTellsOfIt) {
  TempDir dir;
  installTlz(dir, nullptr);
  ProgramRun run = runTlz(dir, {"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("   or: tlz --check [--profile FILE] [-N] [LOGFILE]\n"), std::string::npos);
  EXPECT_NE(run.out.find("      --check       write no report:"), std::string::npos);
}

TEST(CheckRun, ASecondFileNameIsRefused) {
  TempDir dir;
  installTlz(dir, nullptr);
  writeFile(dir / "work/MSG.LOG", record("ZRV00001", "96/04/02 10:00:00"));
  // An ordinary run would take the second name as its report, so a check must refuse it aloud
  // rather than pass over it. Standard output stays empty because the refusal comes before the
  // settings are printed.
  ProgramRun run = runTlz(dir, {"--check", "MSG.LOG", "MSG.RNK"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "tlz: --check reads one log and writes no report: 'MSG.RNK' is one name too many\n"
                     "Try 'tlz --help' for more information.\n");
  EXPECT_FALSE(fileExists(dir / "work/MSG.RNK"));
}

}  // namespace
