// The long options: which arguments they take, how they settle the run, and the split at "--".
#include "driver/long_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks how an argument list is sorted into a verdict, the files given to options, and the
// arguments left over for the switch and name parser. The read helper builds an argv with the
// program name in front and returns what readLongOptions makes of it. No file is opened and
// nothing is printed: a refusal comes back as text, which the tests compare in full.
OptionsRead read(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"tlz"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return readLongOptions(static_cast<int>(argv.size()), argv.data());
}

// Each refusal checked below ends with this line.
const std::string tryHelp = "Try 'tlz --help' for more information.\n";

TEST(LongOptions, SettleTheRunWhereverTheyStand) {
  struct Case {
    std::vector<std::string> args;
    OptionsVerdict verdict;
  };
  // Reading goes from left to right and the first option that settles the run wins: --help before
  // --frobnicate gives Help, the other way round gives Refused. Past a lone -- neither has any
  // effect, so the verdict is Run.
  const Case cases[] = {
      {{"--help"}, OptionsVerdict::Help},
      {{"MSG.LOG", "--help"}, OptionsVerdict::Help},
      {{"-N", "MSG.LOG", "OUT.RNK", "--help", "-?"}, OptionsVerdict::Help},
      {{"--version"}, OptionsVerdict::Version},
      {{"MSG.LOG", "-N", "--version"}, OptionsVerdict::Version},
      {{"--profile", "A.DEF", "--version"}, OptionsVerdict::Version},
      {{"--help", "--frobnicate"}, OptionsVerdict::Help},
      {{"--frobnicate", "--help"}, OptionsVerdict::Refused},
      {{"MSG.LOG", "--", "--help"}, OptionsVerdict::Run},
      {{"MSG.LOG", "-", "--", "--frobnicate"}, OptionsVerdict::Run},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.args).verdict, c.verdict) << c.args[0] << " ... " << c.args.back();
}

TEST(LongOptions, UnknownOptionsAreRefusedWhole) {
  // Names must match exactly: --vers is not completed to --version, --HELP differs by case, and
  // --help=x brings a value the option does not take. Three dashes are an unknown option, not the
  // lone -- that ends the options.
  for (const char* option : {"--frobnicate", "--nN", "--help=x", "--version=1", "---", "--HELP", "--vers", "--profiles=A"}) {
    OptionsRead got = read({"MSG.LOG", option});
    EXPECT_EQ(got.verdict, OptionsVerdict::Refused) << option;
    EXPECT_EQ(got.refusal, "tlz: unknown option '" + std::string(option) + "'\n" + tryHelp);
  }
}

TEST(LongOptions, ProfileInBothFormsTheLastWins) {
  EXPECT_EQ(read({"--profile=A.DEF", "MSG.LOG"}).profile, "A.DEF");
  EXPECT_EQ(read({"MSG.LOG", "--profile", "A.DEF"}).profile, "A.DEF");
  EXPECT_EQ(read({"--profile=A.DEF", "MSG.LOG", "--profile", "B.DEF"}).profile, "B.DEF");
  // Only the first = parts the option from its value, so the file name may hold another.
  EXPECT_EQ(read({"--profile=x=y.DEF"}).profile, "x=y.DEF");
  // The separate file is the option's, whatever its first byte.
  EXPECT_EQ(read({"--profile", "-N.DEF", "MSG.LOG"}).profile, "-N.DEF");
  // Without the option the profile holds no value at all, which callers can tell from a name.
  EXPECT_FALSE(read({"MSG.LOG"}).profile);
  EXPECT_FALSE(read({"--", "--profile=A.DEF"}).profile);
}

TEST(LongOptions, ProfileWithoutAFileIsRefused) {
  const std::string needs = "tlz: option '--profile' needs a file name\n" + tryHelp;
  // An empty name counts as none in both forms. With --profile= the next argument is not taken
  // instead, so MSG.LOG does not become the profile.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--profile"}, {"MSG.LOG", "--profile"}, {"--profile="}, {"--profile=", "MSG.LOG"},
        {"MSG.LOG", "--profile", ""}}) {
    OptionsRead got = read(args);
    EXPECT_EQ(got.verdict, OptionsVerdict::Refused) << args.back();
    EXPECT_EQ(got.refusal, needs);
  }
}

TEST(LongOptions, HtmlInBothFormsTheLastWins) {
  EXPECT_EQ(read({"--html=P.html", "MSG.LOG"}).html, "P.html");
  EXPECT_EQ(read({"MSG.LOG", "--html", "P.html"}).html, "P.html");
  EXPECT_EQ(read({"--html", "P.html", "MSG.LOG", "--html=Q.html"}).html, "Q.html");
  // The separate file is the option's, and neither a switch group nor the log or the report.
  OptionsRead got = read({"--html", "-N.html", "--profile", "A.DEF", "MSG.LOG", "OUT.RNK"});
  EXPECT_EQ(got.html, "-N.html");
  EXPECT_EQ(got.profile, "A.DEF");
  EXPECT_EQ(got.arguments.switchesAndNames, (std::vector<std::string>{"MSG.LOG", "OUT.RNK"}));
  EXPECT_FALSE(read({"MSG.LOG"}).html);
  EXPECT_FALSE(read({"MSG.LOG", "--", "--html=P.html"}).html);
  // Here --html takes MSG.LOG as its file, which leaves no log name before the --; the text behind
  // it stays a plain name although it looks like the option.
  EXPECT_EQ(read({"--html", "MSG.LOG", "--", "--html=P.html"}).arguments.namesOnly,
            (std::vector<std::string>{"--html=P.html"}));
  for (const char* option : {"--html", "--html="}) {
    EXPECT_EQ(read({"MSG.LOG", option}).refusal, "tlz: option '--html' needs a file name\n" + tryHelp) << option;
  }
  EXPECT_EQ(read({"MSG.LOG", "--htm=P"}).verdict, OptionsVerdict::Refused);
}

TEST(LongOptions, LeaveSwitchesAndNamesInOrderAndSplitAtTheFirstLoneDashDash) {
  // The empty argument is kept in its place, for the next parser to judge. Only the first -- is
  // dropped; the second one is already a name.
  OptionsRead got = read({"-N", "--profile", "A.DEF", "MSG.LOG", "/n", "", "--", "-N.RNK", "--", "--help"});
  EXPECT_EQ(got.verdict, OptionsVerdict::Run);
  EXPECT_EQ(got.arguments.switchesAndNames, (std::vector<std::string>{"-N", "MSG.LOG", "/n", ""}));
  EXPECT_EQ(got.arguments.namesOnly, (std::vector<std::string>{"-N.RNK", "--", "--help"}));
}

TEST(LongOptions, VersionComesFromTheBuild) { EXPECT_EQ(versionLine(), "tlz 0.05a\n"); }

}  // namespace
