// The command line: file names, switch groups, the derived report name and the guard for the log.
#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/fatal_stops.h"
#include "support/test_support.h"

namespace {

// Feeds argument lists through the two steps that read a command line and checks the names, the
// Pass42 setting, the stop and the console text that result. The parse helper lets readLongOptions
// take out the long options first and hands what remains to parseCommandLine, which fills the line
// and the settings. Each call starts from new Settings and a new captured console, so no case sees
// a switch from an earlier one. Parsed carries the results out after those locals are gone.
struct Parsed {
  StageOutcome outcome;
  // The status the outcome ends the run with, 0 for none.
  int status;
  CommandLine line;
  // Stays 1 unless a switch group holds n or N, which sets it to 0.
  std::int16_t pass42;
  std::string err;
};

Parsed parse(const std::vector<std::string>& args) {
  // The first entry stands for the program name, as in a real argv. The other pointers point into
  // args, which outlives the call.
  std::vector<const char*> argv = {"tlz"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  Settings settings;
  CapturedConsole captured;
  Parsed parsed;
  OptionsRead read = readLongOptions(static_cast<int>(argv.size()), argv.data());
  parsed.outcome = parseCommandLine(read.arguments, parsed.line, settings, captured.console());
  // The stop is there to read only when the outcome is not ok.
  parsed.status = parsed.outcome.ok() ? 0 : parsed.outcome.stop->status;
  parsed.pass42 = settings.env.pass42;
  parsed.err = captured.err();
  return parsed;
}

TEST(CommandLine, NamesAndSwitches) {
  struct Case {
    std::vector<std::string> args;
    std::string logName, reportName;
    std::int16_t pass42;
  };
  // The derived report name swaps the extension of the last path part for .RNK, or adds it where
  // there is none: logs.d/MSG gives logs.d/MSG.RNK, as the dot in the folder does not count. With
  // three names the last is the report. Unknown switch letters, a bare dash or slash and an empty
  // argument are passed over.
  const Case cases[] = {
      {{"MSG.LOG"}, "MSG.LOG", "MSG.RNK", 1},
      {{"bbs/MSG.LOG"}, "bbs/MSG.LOG", "bbs/MSG.RNK", 1},
      {{"MSG"}, "MSG", "MSG.RNK", 1},
      {{"logs.d/MSG"}, "logs.d/MSG", "logs.d/MSG.RNK", 1},
      {{"MSG.LOG", "OUT.TXT"}, "MSG.LOG", "OUT.TXT", 1},
      {{"MSG.LOG", "A.TXT", "B.TXT"}, "MSG.LOG", "B.TXT", 1},
      {{"-N", "MSG.LOG"}, "MSG.LOG", "MSG.RNK", 0},
      {{"MSG.LOG", "-N"}, "MSG.LOG", "MSG.RNK", 0},
      {{"MSG.LOG", "/n", "OUT.TXT"}, "MSG.LOG", "OUT.TXT", 0},
      {{"-xN", "MSG.LOG"}, "MSG.LOG", "MSG.RNK", 0},
      {{"-nN", "MSG.LOG"}, "MSG.LOG", "MSG.RNK", 0},
      {{"-", "/", "", "MSG.LOG", "-xyz"}, "MSG.LOG", "MSG.RNK", 1},
      {{"MSG-1.LOG", "out/x.txt"}, "MSG-1.LOG", "out/x.txt", 1},
      // An absolute path is a name, not a switch group: its 'n' must not touch Pass42.
      {{"/var/bbs/MSG.LOG"}, "/var/bbs/MSG.LOG", "/var/bbs/MSG.RNK", 1},
      {{"MSG.LOG", "/dev/null"}, "MSG.LOG", "/dev/null", 1},
      // After a lone "--" every argument is a name; long options and their files are no names.
      {{"--", "-N.LOG"}, "-N.LOG", "-N.RNK", 1},
      {{"-N", "--", "/n", "-?"}, "/n", "-?", 0},
      {{"MSG.LOG", "--", "--", "--help"}, "MSG.LOG", "--help", 1},
      {{"--profile", "-N.DEF", "MSG.LOG", "--profile=OUT.TXT"}, "MSG.LOG", "MSG.RNK", 1},
#ifdef _WIN32
      {{"C:\\BBS.V2\\MSG"}, "C:\\BBS.V2\\MSG", "C:\\BBS.V2\\MSG.RNK", 1},
      {{"\\\\host\\bbs\\MSG.LOG", "-N"}, "\\\\host\\bbs\\MSG.LOG", "\\\\host\\bbs\\MSG.RNK", 0},
      {{"C:MSG.LOG"}, "C:MSG.LOG", "C:MSG.RNK", 1},
      {{"C:\\ソフト\\ログ"}, "C:\\ソフト\\ログ", "C:\\ソフト\\ログ.RNK", 1},
#endif
  };
  for (const Case& c : cases) {
    Parsed parsed = parse(c.args);
    EXPECT_EQ(parsed.status, 0) << c.args[0];
    EXPECT_EQ(parsed.line.logName, c.logName);
    EXPECT_EQ(parsed.line.reportName, c.reportName);
    EXPECT_EQ(parsed.pass42, c.pass42) << c.args[0];
  }
}

TEST(CommandLine, NoLogName) {
  // The first list is spelled out as a vector because the loop takes its element type from it;
  // bare braces give no type. An empty argument does not count as a log name, even after the lone
  // --.
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"-N"}, {"/n", ""}, {"--"}, {"-N", "--", ""}}) {
    Parsed parsed = parse(args);
    EXPECT_EQ(parsed.status, 1);
    EXPECT_EQ(parsed.outcome.stop->message, BAD_PARAMETERS.message);
    // The text has no newline here: the message of the stop, written later by the driver, follows
    // on the same line.
    EXPECT_EQ(parsed.err, "集計ログファイル名を指定して下さい。"_sj);
  }
}

TEST(CommandLine, QuestionMarkAsksForTheUsageAndStopsReading) {
  // The group is read letter by letter: N clears Pass42, then the question mark stops the reading,
  // so MSG.LOG never becomes the log name.
  Parsed parsed = parse({"-N?", "MSG.LOG"});
  EXPECT_EQ(parsed.status, 255);
  EXPECT_EQ(parsed.line.logName, "");
  EXPECT_EQ(parsed.pass42, 0);
  EXPECT_EQ(parse({"MSG.LOG", "/?"}).status, 255);
  // No log name is needed for the usage.
  EXPECT_EQ(parse({"-?"}).status, 255);
  EXPECT_EQ(parse({"-?"}).err, "");
}

TEST(CommandLine, RefusesAReportThatIsTheLog) {
  TempDir dir;
  writeFile(dir / "MSG.LOG", "log");
  // A hard link is a second name for the same file, so comparing paths could not find it out; the
  // files themselves must be compared.
  std::filesystem::create_hard_link(dir / "MSG.LOG", dir / "HARD.TXT");
  writeFile(dir / "OTHER.TXT", "other");
  const std::string refusal = "出力ファイル名がログファイル名と同じです。"_sj;
  // The derived name of X.RNK is X.RNK itself, so a single argument is enough to be refused.
  EXPECT_EQ(parse({"X.RNK"}).err, refusal);
  EXPECT_EQ(parse({"MSG.LOG", "MSG.LOG"}).err, refusal);
#ifdef _WIN32
  // Names that differ in case or in their separators reach the same file on Windows.
  const char* const others[] = {"HARD.TXT", "./MSG.LOG", "sub/../MSG.LOG", "msg.log", "sub\\..\\MSG.LOG"};
#else
  std::filesystem::create_symlink(dir / "MSG.LOG", dir / "LINK.TXT");
  const char* const others[] = {"HARD.TXT", "LINK.TXT", "./MSG.LOG", "sub/../MSG.LOG"};
#endif
  for (const char* other : others) {
    // The folder must exist for sub/../MSG.LOG to lead to the log.
    std::filesystem::create_directories(dir / "sub");
    Parsed parsed = parse({dir / "MSG.LOG", dir / other});
    EXPECT_EQ(parsed.status, 1) << other;
    EXPECT_EQ(parsed.err, refusal) << other;
  }
  EXPECT_EQ(parse({dir / "MSG.LOG", dir / "OTHER.TXT"}).status, 0);
  // A report that does not exist yet cannot be the log and must pass.
  EXPECT_EQ(parse({dir / "MSG.LOG", dir / "NEW.TXT"}).status, 0);
}

TEST(CommandLine, UsageText) {
  // Copied, because the Parsed it comes from is a temporary that ends with this statement.
  const Stop usage = *parse({"-?"}).outcome.stop;
  EXPECT_EQ(usage.stream, ConsoleStream::Out);
  CapturedConsole captured;
  writeStopMessage(captured.console(), usage);
  EXPECT_EQ(captured.out(),
            "Usage:TLZ (logfilename) [RankFilename]\n"
            " 注意:TLZ.EXE と同じディレクトリに TLZ.DEF を置いて実行して下さい.\n\n"_sj);
}

}  // namespace
