// The long options and the profile's place in runs of the program: what each prints, its status,
// and the profile the summary names.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/cp932.h"
#include "support/test_support.h"

namespace {

// Starts the installed program with long options and with profiles in different places, then
// checks the texts, the statuses and which profile was taken. Many runs name no log on purpose:
// the program still finds its profile and prints the summary before it stops, so the choice can be
// seen without a log. Where several profiles exist, the path in the summary tells them apart, and
// each carries its own ID_NAM. The configuration folder test changes one folder tree step by step,
// so its order matters.
const std::string tryHelp = "Try 'tlz --help' for more information.\n";

// The "設定ファイル名" line of the summary.
std::string profileLine(const std::string& path) { return "設定ファイル名 : "_sj + path + "\n"; }

TEST(OptionsRun, HelpAndVersionPrintOnlyThemselvesWhereverTheyStand) {
  TempDir dir;
  installTlz(dir, nullptr);
  writeFile(dir / "work/MSG.LOG", "");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"MSG.LOG", "--help"}, {"-N", "MSG.LOG", "OUT.RNK", "--help", "-?"}}) {
    ProgramRun run = runTlz(dir, args);
    EXPECT_EQ(run.status, 0);
    // Searching backwards from position 0 can match only at the very start, so a banner printed
    // before the help would fail here.
    EXPECT_EQ(run.out.rfind("Usage: tlz [OPTION]... LOGFILE [REPORTFILE]\n", 0), 0u) << run.out;
    for (const char* part : {"--profile", "-N", "TLZ_CONSOLE_ENCODING", "XDG_CONFIG_HOME", "Exit status", "man tlz"}) {
      EXPECT_NE(run.out.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(run.err, "");
  }
  // The last list ends with --help, yet prints the version, as the option that comes first
  // decides.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"}, {"MSG.LOG", "--version"}, {"-N", "MSG.LOG", "--version", "--help"}}) {
    ProgramRun run = runTlz(dir, args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "tlz 0.05a\n");
    EXPECT_EQ(run.err, "");
  }
  // Neither the report named in the arguments nor the one derived from MSG.LOG may appear.
  EXPECT_FALSE(fileExists(dir / "work/MSG.RNK"));
  EXPECT_FALSE(fileExists(dir / "work/OUT.RNK"));
}

TEST(OptionsRun, UnknownOptionsAndAProfileWithoutAFileEndWithStatus1) {
  TempDir dir;
  installTlz(dir, nullptr);
  writeFile(dir / "work/MSG.LOG", "");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // The first six are refused for their form, the last three because the file cannot be read, with
  // the reason of the system in the text. MSG.LOG/x.DEF fails because MSG.LOG is a file and cannot
  // hold another.
  const Case cases[] = {
      {{"--frobnicate"}, "tlz: unknown option '--frobnicate'\n" + tryHelp},
      {{"MSG.LOG", "--nN"}, "tlz: unknown option '--nN'\n" + tryHelp},
      {{"MSG.LOG", "--help=x"}, "tlz: unknown option '--help=x'\n" + tryHelp},
      {{"---", "MSG.LOG"}, "tlz: unknown option '---'\n" + tryHelp},
      {{"MSG.LOG", "--profile"}, "tlz: option '--profile' needs a file name\n" + tryHelp},
      {{"--profile=", "MSG.LOG"}, "tlz: option '--profile' needs a file name\n" + tryHelp},
      {{"--profile=NONE.DEF", "MSG.LOG"}, "tlz: cannot read the profile NONE.DEF: No such file or directory\n"},
      {{"MSG.LOG", "--profile", "."}, "tlz: cannot read the profile .: Is a directory\n"},
      {{"--profile", "MSG.LOG/x.DEF", "MSG.LOG"}, "tlz: cannot read the profile MSG.LOG/x.DEF: Not a directory\n"},
  };
  for (const Case& c : cases) {
    ProgramRun run = runTlz(dir, c.args);
    EXPECT_EQ(run.status, 1) << c.err;
    // An empty standard output shows that these stops come before the banner and the summary.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_FALSE(fileExists(dir / "work/MSG.RNK"));
}

TEST(OptionsRun, ProfileGivenInEitherFormIsReadAndNamedAsGiven) {
  TempDir dir;
  // This profile would be found if the option were ignored, and the summary would then show BES
  // instead of MYP.
  const std::string beside = "[Env]\r\nID_NAM=BES\r\n";
  installTlz(dir, &beside);
  writeFile(dir / "work/my.DEF", "[Env]\r\nID_NAM=MYP\r\n");
  writeFile(dir / "work/other.DEF", "[Env]\r\nID_NAM=OTH\r\n");
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--profile=my.DEF"},
                                               {"--profile", "my.DEF"},
                                               {"--profile", "other.DEF", "-N", "--profile=my.DEF"}}) {
    ProgramRun run = runTlz(dir, args);
    // The status comes from the missing log name, not from the profile, which was read by then.
    EXPECT_EQ(run.status, 1);
    // The path is shown as typed, not made absolute.
    EXPECT_NE(run.out.find(profileLine("my.DEF")), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ID形式    : MYP000\n"_sj), std::string::npos);
    EXPECT_EQ(run.err, "集計ログファイル名を指定して下さい。パラメータに誤りがありました。\n"_sj);
  }
}

TEST(OptionsRun, NamesAfterALoneDashDashMayOpenWithADash) {
  TempDir dir;
  installTlz(dir, nullptr);
  // The log is copied to a name that opens with a dash and holds an N, which would be a switch
  // group without the lone -- in front.
  std::filesystem::copy_file(makeLogFile(dir, {"--messages", "30"}), dir / "work/-N.LOG");
  ProgramRun run = runTlz(dir, {"--", "-N.LOG"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(readFile(dir / "work/-N.RNK").find("ZERVA Ranker version 0.05a"), std::string::npos);
}

TEST(OptionsRun, ProfileInTheUserConfigurationFolder) {
  TempDir dir;
  installTlz(dir, nullptr);
  const std::string xdg = dir / "xdg";
  const std::string home = dir / "home";
  std::filesystem::create_directories(xdg + "/tlz");
  writeFile(xdg + "/tlz/tlz.DEF", "[Env]\r\nID_NAM=XDG\r\n");
  std::filesystem::create_directories(home + "/.config/tlz");
  writeFile(home + "/.config/tlz/tlz.DEF", "[Env]\r\nID_NAM=HOM\r\n");
  struct Case {
    std::vector<std::pair<std::string, std::string>> environment;
    std::string profile;
  };
  // XDG_CONFIG_HOME wins when both variables are set. Set but empty, it counts as not set, and the
  // search goes on to .config under HOME.
  const Case cases[] = {
      {{{"XDG_CONFIG_HOME", xdg}, {"HOME", home}}, xdg + "/tlz/tlz.DEF"},
      {{{"XDG_CONFIG_HOME", ""}, {"HOME", home}}, home + "/.config/tlz/tlz.DEF"},
  };
  for (const Case& c : cases) {
    ProgramOptions options;
    options.environment = c.environment;
    ProgramRun run = runTlz(dir, {}, options);
    EXPECT_NE(run.out.find(profileLine(c.profile)), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "集計ログファイル名を指定して下さい。パラメータに誤りがありました。\n"_sj);
  }
  // A profile beside the executable, in any letter case, comes first (on Windows, whose file system
  // matches names ignoring case, under the exact name).
  writeFile(dir / "bin/TLZ.def", "[Env]\r\nID_NAM=BES\r\n");
  ProgramOptions options;
  // The profile in the xdg folder is still there, so this run has two to choose from and must name
  // the one beside the executable.
  options.environment = {{"XDG_CONFIG_HOME", xdg}};
#ifdef _WIN32
  const std::string beside = dir / "bin/tlz.DEF";
#else
  const std::string beside = dir / "bin/TLZ.def";
#endif
  EXPECT_NE(runTlz(dir, {}, options).out.find(profileLine(beside)), std::string::npos);
  // Left in place, it would be found first and hide what the runs below check.
  std::filesystem::remove(dir / "bin/TLZ.def");
  // In the configuration folder only the exact name counts (on Windows any case is the exact name),
  // and never a folder.
#ifdef _WIN32
  std::filesystem::remove(xdg + "/tlz/tlz.DEF");
#else
  std::filesystem::rename(xdg + "/tlz/tlz.DEF", xdg + "/tlz/TLZ.DEF");
#endif
  // The folder is made under another name, as tlz.DEF is still a file at this point. Once that
  // file is removed, the folder takes its name.
  std::filesystem::create_directories(home + "/.config/tlz/tlz.DEF.d");
  std::filesystem::remove(home + "/.config/tlz/tlz.DEF");
  std::filesystem::rename(home + "/.config/tlz/tlz.DEF.d", home + "/.config/tlz/tlz.DEF");
  // The first environment leads to the profile whose name differs in case (or is gone, on
  // Windows), the second to the folder called tlz.DEF. Both runs must report that there is no
  // profile.
  for (const auto& environment : {std::vector<std::pair<std::string, std::string>>{{"XDG_CONFIG_HOME", xdg}},
                                  {{"XDG_CONFIG_HOME", ""}, {"HOME", home}}}) {
    options.environment = environment;
    ProgramRun run = runTlz(dir, {}, options);
    EXPECT_EQ(run.err, "設定ファイルがありません。\n集計ログファイル名を指定して下さい。パラメータに誤りがありました。\n"_sj);
  }
}

}  // namespace
