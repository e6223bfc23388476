// The settings loader: each setting from the profile by its kind, the rules that tie settings
// together, the board set, the no-board stop and where the profile is found.
#include "settings/settings_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "platform/cp932.h"
#include "platform/path_encoding.h"
#include "settings/profile_location.h"
#include "support/test_support.h"

// A failed comparison shows the settings by their profile names rather than as bytes.
static void PrintTo(const Settings& s, std::ostream* os) {
  // The numbers are printed as they stand, without padding or range check, so a month of 13 taken
  // from a profile shows as 13.
  const auto date = [](const DateTime& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day) + " " +
           std::to_string(d.hour) + ":" + std::to_string(d.minute) + ":" + std::to_string(d.second);
  };
  *os << "\n[Board] RankUpper?=" << s.board.rankUpper << " Sort=" << s.board.sort << " Rank=" << s.board.rank
      << " Calc=" << s.board.calc << "\n[Display] Period=" << s.display.period << " Silent=" << s.display.silent
      << "\n[Env] ID_000=" << s.env.id000 << " ID_NAM=" << s.env.idNam << " ID_ENG=" << s.env.idEng
      << " Easy=" << s.env.easy << " Pass42=" << s.env.pass42 << "\n[Output] UpBoard=" << s.output.upBoard
      << " UnSym=" << s.output.unSym << " Type=" << int{s.output.type} << "\n[Output_Split] Board="
      << s.outputSplit.board << " Hanrei=" << s.outputSplit.hanrei << " Split=" << s.outputSplit.split
      << "\n[ID] Sort=" << s.id.sort << " Rank=" << s.id.rank << " NewRank=" << s.id.newRank
      << " ResRank=" << s.id.resRank << "\n[ID_hour] Calc=" << s.idHour.calc << " Sort=" << s.idHour.sort
      << " Rank=" << s.idHour.rank << "\nprofile " << s.profilePath << "\nperiod " << date(s.periodStart)
      << " to " << date(s.periodEnd) << "\nboards ";
  // Boards count from 1 and boardEnabled from 0, so board 99 is element 98. Only enabled boards
  // are listed.
  for (int board = 1; board <= MAX_BOARDS; ++board) {
    if (s.boardEnabled[board - 1] != 0) *os << board << " ";
  }
  *os << "\nsubjects";
  // The brackets keep an empty text visible, and blanks at either end of a text.
  for (const std::string& text : s.subjectTexts) *os << " [" << text << "]";
  *os << " board [" << s.boardSubject << "]\n";
}

namespace {

// Both texts are compared byte for byte in CP932: noProfile with what reached err, noBoard with
// the cp932 bytes of the stop's message.
const std::string noProfile = "設定ファイルがありません。\n"_sj;
const std::string noBoard = "集計すべきボードを設定して下さい。\n\n"_sj;

// What one load gave.
struct Load {
  Settings settings;
  // When ok() is false, stop carries the exit status, the stream and the message.
  StageOutcome outcome;
  std::string out;
  std::string err;
};

// Loads the settings of an executable dir/program, whatever profile files dir holds.
Load loadFor(const TempDir& dir, const std::string& program = "tlz") {
  CapturedConsole captured;
  Load load;
  // The program path needs no file behind it: locateProfile derives the profile name from it, so
  // "tlz" leads to tlz.DEF and "rank" to rank.DEF in the same folder.
  load.outcome = loadSettings(load.settings, locateProfile(dir / program, nullptr, nullptr), captured.console());
  load.out = captured.out();
  load.err = captured.err();
  return load;
}

// Loads the settings from a profile tlz.DEF beside the executable tlz.
Load loadFrom(const std::string& profile) {
  // The folder object ends with this call, so afterwards the profile path in the result serves
  // only as text to compare.
  TempDir dir;
  writeFile(dir / "tlz.DEF", profile);
  Load load = loadFor(dir);
  // This has to be an EXPECT: the ASSERT macros of GoogleTest return without a value and so do not
  // compile in a function that returns a Load.
  EXPECT_EQ(load.settings.profilePath, dir / "tlz.DEF");
  return load;
}

// The built-in defaults, with the profile path of a load.
Settings defaultsOf(const Load& load) {
  // A fresh Settings supplies the defaults. The path is copied over because it lies in a temporary
  // folder and would otherwise make the comparison fail.
  Settings defaults;
  defaults.profilePath = load.settings.profilePath;
  return defaults;
}

// A missing profile is reported on err but is no stop: the outcome stays ok, the defaults hold and
// no summary is printed.
TEST(SettingsLoader, NoProfileKeepsEveryDefault) {
  TempDir dir;
  Load load = loadFor(dir);
  EXPECT_TRUE(load.outcome.ok());
  EXPECT_EQ(load.err, noProfile);
  EXPECT_EQ(load.out, "");
  EXPECT_EQ(load.settings, defaultsOf(load));
  // The comparison above takes its defaults from Settings itself, so it cannot notice a changed
  // default. These two lines pin the period by value: it starts at midnight and ends in the last
  // second of its day.
  EXPECT_EQ(load.settings.periodStart, (DateTime{1980, 1, 1, 0, 0, 0}));
  EXPECT_EQ(load.settings.periodEnd, (DateTime{2010, 1, 31, 23, 59, 59}));
}

// Each row loads one small profile and names only what it changes. Since whole Settings are
// compared, a row also proves that nothing else moved, for example that the detailed keys are
// ignored once Easy is on.
TEST(SettingsLoader, EachSettingByItsKind) {
  struct Case {
    const char* what;
    std::string profile;
    // Turns the defaults into the settings expected. The lambdas capture nothing, so they convert
    // to this plain function pointer.
    void (*expect)(Settings&);
  };
  // Rules the rows pin down: a flag is 1 for "true" in any case and 0 for other text, while an
  // empty one keeps its default. The integer cut works out as 28 zeros plus "12", of which 29
  // bytes remain, ending in "1". Two-digit years below 70 get 2000 added and those from 70 on
  // 1900, so 69 gives 2069, 70 gives 1970 and -5 gives 1995. A date without three numbers keeps
  // the default. Subjects are expanded after the period is read, even when [Subject] comes first
  // in the profile.
  const Case cases[] = {
      {"empty profile", "", [](Settings&) {}},
      {"integers", "[Board]\nRankUpper?=12\n[Display]\nPeriod=\" 7x\"\n[Env]\nID_000=5\nID_ENG=abc\n"
                   "[Output]\nUpBoard=-3\n[Output_Split]\nHanrei=2\n",
       [](Settings& s) { s.board.rankUpper = 12; s.display.period = 7; s.env.id000 = 5; s.env.idEng = 0;
                         // Reading " 7x" skips the blank and ends at the x, which gives 7; "abc"
                         // has no digits and gives 0.
                         s.output.upBoard = -3; s.outputSplit.hanrei = 2; }},
      {"integers clamped", "[Board]\nRankUpper?=99999\n[Display]\nPeriod=-40000\n",
       [](Settings& s) { s.board.rankUpper = 32767; s.display.period = -32768; }},
      {"integer cut to 29 bytes", "[Board]\nRankUpper?=" + std::string(28, '0') + "12\n",
       [](Settings& s) { s.board.rankUpper = 1; }},
      {"UpBoard empty quoted", "[Output]\nUpBoard=\"\"\n", [](Settings& s) { s.output.upBoard = 0; }},
      {"UpBoard empty", "[Output]\nUpBoard=\n", [](Settings&) {}},
      {"ID_NAM", "[Env]\nID_NAM=ZRV\n", [](Settings& s) { s.env.idNam = "ZRV"; }},
      {"ID_NAM cut to 8 bytes", "[Env]\nID_NAM=ABCDEFGHIJ\n", [](Settings& s) { s.env.idNam = "ABCDEFGH"; }},
      {"ID_NAM empty quoted", "[Env]\nID_NAM=\"\"\n", [](Settings&) {}},
      {"flags", "[Env]\nPass42=false\n[ID]\nSort=TRUE\nRank=yes\n[Board]\nCalc=1\nRank=off\n[Display]\nSilent=True\n",
       [](Settings& s) { s.env.pass42 = 0; s.id.sort = 1; s.board.calc = 0; s.board.rank = 0; s.display.silent = 1; }},
      {"empty flags", "[Board]\nCalc=\nRank=\"\"\n", [](Settings&) {}},
      {"Easy TRUE", "[Env]\nEasy=TRUE\n", [](Settings& s) { s.env.easy = 1; s.id.sort = 1; s.id.rank = 1; }},
      {"Easy yes", "[Env]\nEasy=yes\n", [](Settings&) {}},
      {"Easy 1", "[Env]\nEasy=1\n", [](Settings&) {}},
      {"Easy reads none of the detailed keys",
       "[Env]\nEasy=true\n[ID]\nSort=false\nRank=false\nNewRank=5\nResRank=6\n[Board]\nSort=true\nRank=false\n"
       "Calc=false\n[Output_Split]\nSplit=true\n[ID_hour]\nCalc=true\nSort=true\n",
       [](Settings& s) { s.env.easy = 1; s.id.sort = 1; s.id.rank = 1; }},
      {"Easy in a second [Env] is not seen", "[Env]\nID_NAM=ZRV\n[ID]\nSort=true\n[Env]\nEasy=TRUE\n",
       [](Settings& s) { s.env.idNam = "ZRV"; s.id.sort = 1; }},
      {"detailed keys", "[ID]\nNewRank=3\nResRank=\"\"\n[Board]\nSort=true\n[Output_Split]\nSplit=true\n",
       [](Settings& s) { s.id.newRank = 3; s.id.resRank = 0; s.board.sort = 1; s.outputSplit.split = 1; }},
      {"ID Rank without RankUpper?", "[ID]\nRank=true\n", [](Settings& s) { s.id.rank = 1; }},
      {"ID Rank with RankUpper?", "[ID]\nRank=true\nRankUpper?=12\n", [](Settings& s) { s.id.rank = 12; }},
      {"ID Rank with empty RankUpper?", "[ID]\nRank=true\nRankUpper?=\"\"\n", [](Settings& s) { s.id.rank = 1; }},
      {"ID RankUpper? without Rank", "[ID]\nRankUpper?=12\n", [](Settings&) {}},
      {"Easy and ID RankUpper?", "[Env]\nEasy=true\n[ID]\nRankUpper?=30\n",
       [](Settings& s) { s.env.easy = 1; s.id.sort = 1; s.id.rank = 30; }},
      {"hour rank, no Rank key", "[ID_hour]\nCalc=true\nSort=true\n",
       [](Settings& s) { s.idHour = {1, 1, 32767}; }},
      {"hour rank false", "[ID_hour]\nCalc=true\nSort=true\nRank=false\nRankUpper?=6\n",
       [](Settings& s) { s.idHour = {1, 1, 32767}; }},
      {"hour rank without RankUpper?", "[ID_hour]\nCalc=true\nSort=true\nRank=true\n",
       [](Settings& s) { s.idHour = {1, 1, 1}; }},
      {"hour rank with RankUpper?", "[ID_hour]\nCalc=true\nSort=true\nRank=true\nRankUpper?=6\n",
       [](Settings& s) { s.idHour = {1, 1, 6}; }},
      {"hour RankUpper? empty quoted", "[ID_hour]\nCalc=true\nSort=true\nRank=true\nRankUpper?=\"\"\n",
       [](Settings& s) { s.idHour = {1, 1, 0}; }},
      {"hour rank without Sort", "[ID_hour]\nCalc=true\nRank=true\nRankUpper?=6\n",
       [](Settings& s) { s.idHour.calc = 1; }},
      {"hour rank without Calc", "[ID_hour]\nSort=true\nRank=true\nRankUpper?=6\n",
       [](Settings& s) { s.idHour.sort = 1; }},
      {"split board", "[Output_Split]\nBoard=3\n", [](Settings& s) { s.outputSplit.board = 3; }},
      {"BoardNum replaces Board", "[Output_Split]\nBoard=1\nBoardNum=2\n[Subject]\nBoardID=all\nBoardIDSplit=b$B\n",
       [](Settings& s) { s.outputSplit.board = 2; s.boardSubject = "b%d"; }},
      {"BoardNum 0", "[Output_Split]\nBoard=1\nBoardNum=0\n[Subject]\nBoardID=all\nBoardIDSplit=b$B\n",
       [](Settings& s) { s.boardSubject = "all"; }},
      {"BoardNum empty quoted", "[Output_Split]\nBoard=1\nBoardNum=\"\"\nSubject=x\n",
       [](Settings& s) { s.outputSplit.board = 1; }},
      {"BoardNum without Board", "[Output_Split]\nBoardNum=2\n[Subject]\nBoardID=all\nBoardIDSplit=b$B\n",
       [](Settings& s) { s.boardSubject = "all"; }},
      {"Type UPTEXT", "[Output]\nType=UPTEXT\n", [](Settings& s) { s.output.type = OUTPUT_UPLOAD; }},
      {"Type Pad", "[Output]\nType=Pad\n", [](Settings& s) { s.output.type = OUTPUT_PAD; }},
      {"Type html", "[Output]\nType=html\n", [](Settings&) {}},
      {"Type uptexts", "[Output]\nType=uptexts\n", [](Settings&) {}},
      {"dates", "[Period]\nStartDay=96/4/1\nEndDay=69.12.31\n",
       [](Settings& s) { s.periodStart = {1996, 4, 1, 0, 0, 0}; s.periodEnd = {2069, 12, 31, 23, 59, 59}; }},
      {"dates of four-digit years", "[Period]\nStartDay=70/1/1\nEndDay=2001-1-1\n",
       [](Settings& s) { s.periodStart = {1970, 1, 1, 0, 0, 0}; s.periodEnd = {2001, 1, 1, 23, 59, 59}; }},
      {"blanks before the numbers", "[Period]\nStartDay=\" 1996/ 4/ 1\"\nEndDay=\"1996 4 30\"\n",
       [](Settings& s) { s.periodStart = {1996, 4, 1, 0, 0, 0}; s.periodEnd = {1996, 4, 30, 23, 59, 59}; }},
      {"numbers not checked", "[Period]\nStartDay=1996/13/0x\nEndDay=-5/+1/99\n",
       [](Settings& s) { s.periodStart = {1996, 13, 0, 0, 0, 0}; s.periodEnd = {1995, 1, 99, 23, 59, 59}; }},
      {"year clamped", "[Period]\nStartDay=99999999999/1/1\n",
       [](Settings& s) { s.periodStart = {2147483647, 1, 1, 0, 0, 0}; }},
      {"dates of fewer than three numbers", "[Period]\nStartDay=1996/4\nEndDay=1996//4/1\n", [](Settings&) {}},
      {"empty dates", "[Period]\nStartDay=\nEndDay=\"\"\n", [](Settings&) {}},
      {"subjects", "[Subject]\nSign=s\nAll=a\nID=i\nTime=t\nBoard=b\nTimeID=h\nNewRank=n\nResRank=r\nBoardID=d\n",
       [](Settings& s) { s.subjectTexts = {"s", "a", "i", "t", "b", "h", "n", "r"}; s.boardSubject = "d"; }},
      {"subjects see the period", "[Subject]\nAll=\"$SY/$SM/$SD-$EY/$EM/$ED\"\n[Period]\nStartDay=96/4/1\n",
       [](Settings& s) { s.periodStart = {1996, 4, 1, 0, 0, 0}; s.subjectTexts[SUBJECT_ALL] = "1996/04/01-2010/01/31"; }},
      {"boards left out",
       "[UnSymmetrical_Board]\n3=\n5=x\n7=\"\"\n9\n012=\n15 = ; leave out\n99=1\n[Symmetrical_Board]\n40=\n",
       [](Settings& s) { for (int b : {3, 5, 15, 99}) s.boardEnabled[b - 1] = 0; }},
      {"UnSymmetrical enable no", "[UnSymmetrical_Board]\nenable=no\n3=\n", [](Settings&) {}},
      {"boards selected", "[Output]\nUnSym=false\n[Symmetrical_Board]\n2=\n40=1\n7=\"\"\n[UnSymmetrical_Board]\n3=\n",
       [](Settings& s) { s.output.unSym = 0; s.boardEnabled.fill(0); s.boardEnabled[1] = s.boardEnabled[39] = 1; }},
      {"boards selected, enable true", "[Output]\nUnSym=0\n[Symmetrical_Board]\nenable=TRUE\n1=\n",
       [](Settings& s) { s.output.unSym = 0; s.boardEnabled.fill(0); s.boardEnabled[0] = 1; }},
      {"CR LF line ends", "[Env]\r\nID_NAM=ZRV\r\nID_000=5\r\n[Output]\r\nType=uptext ; upload\r\n",
       [](Settings& s) { s.env.idNam = "ZRV"; s.env.id000 = 5; s.output.type = OUTPUT_UPLOAD; }},
  };
  // Each row gets its own temporary folder through loadFrom, so no profile is left over for the
  // next row.
  for (const Case& c : cases) {
    Load load = loadFrom(c.profile);
    // The expected settings are built after the load because they need its profile path.
    Settings expected = defaultsOf(load);
    // Order matters within a row too: the rows for selected boards first clear the whole set and
    // then enable single boards, as UnSym=false starts from no board and [Symmetrical_Board] adds
    // to it.
    c.expect(expected);
    EXPECT_EQ(load.settings, expected) << c.what;
    EXPECT_TRUE(load.outcome.ok()) << c.what;
    // An empty err also shows that the profile was found, as a missing one would have been
    // reported here.
    EXPECT_EQ(load.err, "") << c.what;
  }
}

// A load that leaves no board enabled must stop, whether no board was selected or all were left
// out.
TEST(SettingsLoader, NoBoardSelectedStopsWithStatus10) {
  // With UnSym=false boards come from [Symmetrical_Board] alone. The profiles have that section
  // missing, empty, disabled by enable=false, or holding only 3="" and a bare 4, neither of which
  // selects a board. The last one keeps UnSym at its default and leaves out all the boards.
  const std::string profiles[] = {
      "[Output]\nUnSym=false\n",
      "[Output]\nUnSym=false\n[Symmetrical_Board]\n",
      "[Output]\nUnSym=false\n[Symmetrical_Board]\nenable=false\n3=\n",
      "[Output]\nUnSym=false\n[Symmetrical_Board]\n3=\"\"\n4\n[UnSymmetrical_Board]\n5=\n",
      "[UnSymmetrical_Board]\n" + [] {
        // Builds "1=", "2=" and so on up to "99=", one to a line. With a single number missing,
        // that board would stay enabled and the load would not stop.
        std::string all;
        for (int board = 1; board <= 99; ++board) all += std::to_string(board) + "=\n";
        return all;
      }(),
  };
  for (const std::string& profile : profiles) {
    Load load = loadFrom(profile);
    // ASSERT ends the test here, because the lines below dereference stop, which is there only
    // when the outcome is not ok.
    ASSERT_FALSE(load.outcome.ok()) << profile;
    EXPECT_EQ(load.outcome.stop->status, 10);
    EXPECT_EQ(load.outcome.stop->stream, ConsoleStream::Out);
    // Checked before message is dereferenced on the next line.
    ASSERT_NE(load.outcome.stop->message, nullptr);
    EXPECT_EQ(load.outcome.stop->message->cp932, noBoard);
    // loadSettings hands the message back in the outcome and does not print it, so out stays empty
    // as well.
    EXPECT_EQ(load.out, "") << "no summary";
    EXPECT_EQ(load.err, "");
  }
}

TEST(SettingsLoader, SummaryUnlessSilent) {
  Load shown = loadFrom("[Env]\nID_NAM=ZRV\n");
  // A position of 0 means that the output starts with this text, so nothing is printed ahead of
  // the summary.
  EXPECT_EQ(shown.out.find("【設定状況(一部)】\n設定ファイル名 : "_sj + shown.settings.profilePath + "\n"), 0u);
  // The letters of ID_NAM are followed by zeros in the number given by ID_000, three by default.
  EXPECT_NE(shown.out.find("ID形式    : ZRV000\n"_sj), std::string::npos);
  Load silent = loadFrom("[Display]\nSilent=true\n");
  EXPECT_EQ(silent.out, "");
}

// The example profile has to spell out the built-in defaults, so a default changed in only one of
// the two places fails here.
TEST(SettingsLoader, SampleProfileChangesNothing) {
  TempDir dir;
  // TLZ_SOURCE_DIR must be a string literal, since it is joined to the path by literal
  // concatenation.
  std::filesystem::copy_file(TLZ_SOURCE_DIR "/examples/tlz.DEF", dir / "tlz.DEF");
  Load sample = loadFor(dir);
  EXPECT_EQ(sample.err, "");
  EXPECT_TRUE(sample.outcome.ok());
  EXPECT_EQ(sample.settings, defaultsOf(sample));

  // The summary to compare with comes from an empty profile, because a load without any profile
  // prints none.
  TempDir empty;
  writeFile(empty / "tlz.DEF", "");
  Load none = loadFor(empty);
  // The inner find gives the end of the heading line and the outer one the end of the path line.
  // The comparison starts there, since the two paths lie in different temporary folders.
  EXPECT_EQ(sample.out.substr(sample.out.find('\n', sample.out.find('\n') + 1)),
            none.out.substr(none.out.find('\n', none.out.find('\n') + 1)))
      << "the same summary but for the path";
}

// The name of the file that a profile name found reaches among files: the name itself, or on
// Windows, where the file system matches names ignoring case, the one that differs in case only.
std::string fileNameOf(const std::string& found, const std::vector<std::string>& files) {
#ifdef _WIN32
  for (const std::string& file : files) {
    const auto lower = [](std::string name) {
      // Only A to Z are changed; both names go through the same folding before they are compared.
      for (char& c : name) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      return name;
    };
    // Gives the spelling used when the file was written: "tlz.DEF" looked up among {"TLZ.DEF"}
    // returns "TLZ.DEF", which is also the ID_NAM inside that file.
    if (lower(file) == lower(found)) return file;
  }
#else
  (void)files;
#endif
  return found;
}

// Each file holds its own name as ID_NAM, so a load shows both which path was chosen and which
// file was really read.
TEST(SettingsLoader, ProfileFoundBesideTheExecutable) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    // Created as directories before the files are written, either to hold a file or to occupy a
    // profile name.
    std::vector<std::string> folders;
    const char* program;
    const char* found;  // null: no profile
  };
  // On Windows the file system itself matches names ignoring case, so no two names in a folder
  // differ in case only, and the exact name reaches a profile in any case: the name found is the
  // exact one.
#ifdef _WIN32
  const char* const PROFILE_IN_SOFT = "ソフト/tlz.DEF";
#else
  // No file has the exact name tlz.DEF here, so the search settles on the other spelling and
  // reports it as it is on disk.
  const char* const PROFILE_IN_SOFT = "ソフト/TLZ.DEF";
#endif
  // In byte order capitals come before small letters: "TLZ.def" precedes "Tlz.Def" because L sorts
  // before l, and both precede "tlz.def". The exact name wins over that order, but only if it is a
  // file.
  const Case cases[] = {
#ifdef _WIN32
      {"another case", {"TLZ.DEF"}, {}, "tlz", "tlz.DEF"},
#else
      {"exact name", {"tlz.DEF", "TLZ.DEF"}, {}, "tlz", "tlz.DEF"},
      {"another case", {"TLZ.DEF"}, {}, "tlz", "TLZ.DEF"},
      {"first in byte order", {"tlz.def", "Tlz.Def", "TLZ.def"}, {}, "tlz", "TLZ.def"},
      {"a directory is passed over", {"TLZ.DEF"}, {"tlz.DEF", "Tlz.DEF"}, "tlz", "TLZ.DEF"},
#endif
      {"extension of the executable replaced", {"TLZ.DEF"}, {}, "TLZ.EXE", "TLZ.DEF"},
      {"named after the executable", {"tlz.DEF", "rank.DEF"}, {}, "rank", "rank.DEF"},
      {"other names do not match", {"tlz.DEF.bak", "tlzz.DEF", "tlz.DE"}, {}, "tlz", nullptr},
      {"a directory is no profile", {}, {"tlz.DEF"}, "tlz", nullptr},
      {"in a folder whose name is not ASCII", {"ソフト/TLZ.DEF"}, {"ソフト"}, "ソフト/tlz", PROFILE_IN_SOFT},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // create_directory makes one level only, and pathOfName turns the name into a path, which
    // matters for the folder that is not ASCII.
    for (const std::string& folder : c.folders) std::filesystem::create_directory(pathOfName(dir / folder));
    for (const std::string& file : c.files) writeFile(dir / file, "[Env]\nID_NAM=" + file + "\n");
    Load load = loadFor(dir, c.program);
    if (c.found == nullptr) {
      EXPECT_EQ(load.err, noProfile) << c.what;
      // Even without a profile the path is filled in, with the name that was looked for.
      EXPECT_EQ(load.settings.profilePath, dir / "tlz.DEF") << c.what;
    } else {
      EXPECT_EQ(load.err, "") << c.what;
      EXPECT_EQ(load.settings.profilePath, dir / c.found) << c.what;
      // ID_NAM holds at most 8 bytes, so the expected name is cut likewise: "rank.DEF" just fits,
      // while the name with a folder is compared by its first 8 bytes.
      EXPECT_EQ(load.settings.env.idNam, fileNameOf(c.found, c.files).substr(0, 8)) << c.what;
    }
  }
}

}  // namespace
