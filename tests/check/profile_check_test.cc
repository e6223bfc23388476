// The findings about a profile: one row of the table for each kind of finding, with every line of
// text it gives; and the loader's lookups against the table of the keys it reads.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "check/profile_check.h"
#include "check/profile_keys.h"
#include "settings/settings_loader.h"
#include "support/test_support.h"

namespace {

// Writes short profiles to a temporary tlz.DEF and compares what checkProfile reports with a table
// that gives line, level and full text for every finding. findingsOf does the writing and checking
// for one row and turns the result into values that can be compared and printed. Further tests
// hold the checker against the real loader, readSettingsFile: both must arrive at the same
// settings from one profile, and the table of known keys must match the lookups that the loader
// records in a ProfileTrace.
constexpr FindingLevel W = FindingLevel::Warning;
constexpr FindingLevel N = FindingLevel::Note;

// The three parts of a Finding that the table pins down, with the comparison and the printer that
// EXPECT_EQ needs for a vector of them.
struct ExpectedFinding {
  std::uint64_t line;
  FindingLevel level;
  std::string text;
  friend bool operator==(const ExpectedFinding&, const ExpectedFinding&) = default;
};

// Has to share a namespace with ExpectedFinding for GoogleTest to find it. The line is printed as
// number, W or N, and text, close to the way a row is written, so the output of a failure can be
// held against the table.
void PrintTo(const ExpectedFinding& finding, std::ostream* out) {
  *out << finding.line << (finding.level == W ? " W " : " N ") << finding.text;
}

struct ProfileCase {
  const char* kind;
  std::string profile;
  std::vector<ExpectedFinding> findings;
};

// Starts from default Settings each time, and those defaults show in some texts: a StartDay that
// is ignored leaves 1980/01/01, and a StartDay in 2011 falls after the default end of 2010/01/31.
std::vector<ExpectedFinding> findingsOf(const std::string& profile) {
  TempDir dir;
  writeFile(dir / "tlz.DEF", profile);
  Settings settings;
  const ProfileCheck check = checkProfile(dir / "tlz.DEF", settings);
  // EXPECT and not ASSERT, because the ASSERT macros return without a value and so do not compile
  // in a function that returns a vector.
  EXPECT_TRUE(check.read);
  std::vector<ExpectedFinding> found;
  // Keeps the order in which the checker gives its findings, so the rows fix that order too.
  for (const Finding& finding : check.findings) found.push_back({finding.line, finding.level, finding.text});
  return found;
}

// 6 + 80 = 86 bytes, more than the 79 that are read of a value. It begins with the valid type
// "uptext" to show that the cut value is compared whole and not by its beginning. PROFILE_CASES
// uses it while being initialised, so it must stay above the table.
const std::string LONG_TYPE = "uptext" + std::string(80, 'x');

const ProfileCase PROFILE_CASES[] = {
    {"a clean profile", "[Period]\r\nStartDay=1996/04/01 ; April\r\nEndDay = '1996.4.30'\r\n[ID]\r\nSort=TRUE\r\nRank=false\r\n", {}},
    {"a key in another letter case",
     "[ID]\nsort=true\n",
     {{2, W, "[ID] has no key 'sort' (names are case-sensitive: 'Sort'): the line is not read"}}},
    {"a key one character off",
     "[Env]\nEasi=true\n",
     {{2, W, "[Env] has no key 'Easi' (did you mean 'Easy'?): the line is not read"}}},
    {"a key of another section",
     "[Env]\nSilent=true\n",
     {{2, W, "[Env] has no key 'Silent' (it is a key of [Display]): the line is not read"}}},
    {"a key unknown anywhere", "[Board]\nColour=red\n", {{2, W, "[Board] has no key 'Colour': the line is not read"}}},
    {"a flag neither true nor false",
     "[ID]\nRank=ture\n",
     {{2, W, "'[ID] Rank=ture' is off: only 'true' turns a flag on"}}},
    {"a separator other than '='",
     "[ID_hour]\nCalc true\n",
     {{2, W, "[ID_hour] Calc has no '=': 't' is taken as the separator, so the value reads 'rue'"},
      {2, W, "'[ID_hour] Calc=rue' is off: only 'true' turns a flag on"}}},
    {"a separator at the line end",
     "[Output]\nType   \nuptext ; the type\n",
     {{2, W, "[Output] Type has no '=' and nothing after it on its line: its value is read from the next line ('uptext')"},
      {3, W, "[Output] has no key 'uptext': the line is not read"}}},
    {"a key alone on its line",
     "[Env]\nPass42\n",
     {{2, W, "[Env] Pass42 stands alone on its line: a key without '=' is never read (write 'Pass42=')"}}},
    {"a number without digits", "[Display]\nPeriod=abc\n", {{2, W, "'[Display] Period=abc' holds no number: it reads as 0"}}},
    {"a number clamped",
     "[Board]\nRankUpper?=99999\n",
     {{2, W, "'[Board] RankUpper?=99999' is out of range (-32768 to 32767): it reads as 32767"}}},
    {"a number with bytes after it",
     "[Display]\nPeriod=40x\n",
     {{2, W, "'[Display] Period=40x': only the leading number is read, 40"}}},
    {"a value cut to its buffer",
     "[Output]\nType=\"" + LONG_TYPE + "\"\n",
     {{2, W, "'[Output] Type=" + LONG_TYPE.substr(0, 79) + "' is not text, uptext or pad: a text report is written"},
      {2, W, "[Output] Type is 86 bytes long: only its first 79 are read"}}},
    {"a prefix longer than its field",
     "[Env]\nID_NAM=ABCDEFGHIJ\n",
     {{2, W, "'[Env] ID_NAM=ABCDEFGHIJ' is longer than 8 bytes: only 'ABCDEFGH' is used"}}},
    {"an unknown report type",
     "[Output]\nType=html\n",
     {{2, W, "'[Output] Type=html' is not text, uptext or pad: a text report is written"}}},
    {"a date of fewer than three numbers",
     "[Period]\nStartDay=1996/04\n",
     {{2, W, "'[Period] StartDay=1996/04' is not three numbers with one byte between each two: it is ignored, and the date stays 1980/01/01"}}},
    {"a date that names no calendar day",
     "[Period]\nStartDay=1996/13/45\nEndDay=96/4/31\n",
     {{2, W, "'[Period] StartDay=1996/13/45' names no calendar day: a run compares its year, month and day as they stand"},
      {3, N, "'[Period] EndDay=96/4/31': the two-digit year 96 is taken as 1996"},
      {3, W, "'[Period] EndDay=96/4/31' names no calendar day: a run compares its year, month and day as they stand"},
      {3, W, "the period ends (1996/04/31) before it starts (1996/13/45): no message can be counted"}}},
    {"a two-digit year",
     "[Period]\nEndDay=69.12.31\n",
     {{2, N, "'[Period] EndDay=69.12.31': the two-digit year 69 is taken as 2069"}}},
    {"an end before the start",
     "[Period]\nStartDay=2011/1/1\n",
     {{2, W, "the period ends (2010/01/31) before it starts (2011/01/01): no message can be counted"}}},
    {"a byte order mark",
     "\xEF\xBB\xBF[Env]\nEasy=true\n",
     {{1, W, "the profile begins with a UTF-8 byte order mark: the first line is never read (save it as CP932 without one)"},
      {2, W, "the line stands before any section header: it is never read"}}},
    {"UTF-8 text",
     "[Subject]\nAll=\xE9\x9B\x86\xE8\xA8\x88\n",
     {{2, W, "UTF-8 text, not CP932, on 1 line (the first here): convert the profile with iconv -f UTF-8 -t CP932"}}},
    {"a board key with a leading zero",
     "[UnSymmetrical_Board]\n012=\n",
     {{2, W, "[UnSymmetrical_Board] 012 is not the key of board 12: write '12=' (no leading zeros)"}}},
    {"a board outside 1 to 99",
     "[UnSymmetrical_Board]\n100=\n",
     {{2, W, "[UnSymmetrical_Board] 100 names no board: boards are 1 to 99"}}},
    {"a board with an empty quoted value",
     "[UnSymmetrical_Board]\n5=\"\"\n",
     {{2, W, "[UnSymmetrical_Board] 5 with an empty quoted value names no board: write '5=' alone"}}},
    {"a board set of no board",
     "[Output]\nUnSym=false\n",
     {{2, W, "the board set selects no board ([Symmetrical_Board]): a run stops with status 10"}}},
    {"a section that is not read",
     "[env]\nEasy=true\n",
     {{1, W, "[env] is not a section that tlz reads (names are case-sensitive: [Env]): no key below it is read"}}},
    {"a section with a blank in front",
     "[ Env]\nEasy=true\n",
     {{1, W, "[ Env] is not a section that tlz reads (a blank after '[' belongs to the name: [Env]): no key below it is read"}}},
    {"a header without ']'",
     "[Env\nEasy=true\n",
     {{1, W, "the header has no ']': its name runs on to line 3, and no key below it is read"}}},
    {"a repeated header",
     "[Env]\nEasy=true\n[Env]\nPass42=false\n",
     {{3, W, "[Env] stands again (first at line 1): a run reads only the lines below the first one"},
      {4, W, "the line stands below a repeated [Env] header: it is never read"}}},
    {"a repeated key",
     "[ID]\nSort=true\nSort=false\n",
     {{3, W, "[ID] Sort stands again in its section: only line 2 is read"}}},
    {"a key that these settings do not read",
     "[ID_hour]\nRank=true\n",
     {{2, N, "[ID_hour] Rank is not read: it is read only when [Env] Easy is off and [ID_hour] Calc and [ID_hour] Sort are on"}}},
    {"a key without effect",
     "[Output_Split]\nBoard=1\nSubject=x\n",
     {{3, N, "[Output_Split] Subject has no effect: board-by-board subjects come from [Subject]"}}},
    {"a key after a header's ']'",
     "[Env] Easy=true ; simple\n[ID]\tSort=true\n[Board] [Display]\n",
     {{1, W, "'Easy=true ; simple' after the header [Env] is never read: a key stands on a line of its own"},
      {2, W, "'Sort=true' after the header [ID] is never read: a key stands on a line of its own"}}},
    {"lines ended by CR alone",
     "[Env]\rEasy=true\r",
     {{1, W, "'Easy=true' after the header [Env] is never read: a key stands on a line of its own"},
      {1, W, "2 CRs without a LF after it (the first here): the reader drops every CR, so the lines it ends run on as one"}}},
    {"a line before any header", "Easy=true\n[Env]\n", {{1, W, "the line stands before any section header: it is never read"}}},
    {"a Ctrl-Z before the end",
     "[Env]\nEasy=true\n\x1A[Env]\nPass42=false\n",
     {{3, W, "a Ctrl-Z byte ends the profile here: the text after it is never read"}}},
};

class ProfileFindings : public testing::TestWithParam<ProfileCase> {};

// The whole lists are compared, so the first row, with its empty list, also proves that comments,
// quotes, capitals and other date separators draw no finding.
TEST_P(ProfileFindings, EachLineOfText) { EXPECT_EQ(findingsOf(GetParam().profile), GetParam().findings); }

// Builds the test name from the kind, with '_' for whatever GoogleTest does not allow in a name.
// Kinds must therefore still differ once blanks and punctuation are replaced.
INSTANTIATE_TEST_SUITE_P(Kinds, ProfileFindings, testing::ValuesIn(PROFILE_CASES),
                         [](const testing::TestParamInfo<ProfileCase>& info) {
                           std::string name;
                           for (const char* c = info.param.kind; *c != '\0'; ++c) name += std::isalnum(*c) ? *c : '_';
                           return name;
                         });

// checkProfile also fills the Settings it is given. Findings that depend on settings would be
// wrong if these differed from what a run loads from the same profile.
TEST(ProfileCheck, ReadsTheSettingsAsARunDoes) {
  TempDir dir;
  // Uses values that need converting: a two-digit year, a flag in capitals, a board key with
  // nothing after its '=', and a number.
  const std::string profile = "[Period]\nStartDay=96/4/1\n[Env]\nEasy=TRUE\n[UnSymmetrical_Board]\n15=\n[ID]\nRankUpper?=30\n";
  writeFile(dir / "tlz.DEF", profile);
  Settings checked;
  // The findings are dropped on purpose; the settings filled in along the way are what is tested.
  checkProfile(dir / "tlz.DEF", checked);
  Settings loaded;
  ASSERT_TRUE(readSettingsFile(loaded, dir / "tlz.DEF"));
  EXPECT_EQ(checked.periodStart, loaded.periodStart);
  EXPECT_EQ(checked.boardEnabled, loaded.boardEnabled);
  // Compared with fixed values, not with the loaded settings: if both readers had skipped the
  // profile, the comparisons above would still hold between two sets of defaults.
  EXPECT_EQ(checked.id.rank, 30);
  EXPECT_EQ(checked.env.easy, 1);
}

// A profile that cannot be read is told apart from one without findings by the read flag, which is
// why findingsOf tests it before using the list.
TEST(ProfileCheck, AMissingProfileIsNotRead) {
  Settings settings;
  EXPECT_FALSE(checkProfile("/nonexistent/tlz.DEF", settings).read);
}

// Every key that the loader looks up stands in the table, and every row of the table is looked up
// under some profile: the diagnosis knows exactly the keys that a run reads.
TEST(ProfileKeys, AreTheKeysTheLoaderLooksUp) {
  // Some keys are looked up only under certain settings, so one profile cannot reach them all.
  // [ID_hour] Rank, for one, needs Easy off and both Calc and Sort on, which the first profile
  // gives; the second turns Easy on and UnSym off. A new key that is read under some condition
  // needs a profile here that meets it, or the last loop fails.
  const char* const profiles[] = {
      "[ID_hour]\nCalc=true\nSort=true\nRank=true\n[Output_Split]\nBoard=1\n[ID]\nRank=true\n",
      "[Env]\nEasy=true\n[Output]\nUnSym=false\n",
  };
  // Gathered over both profiles, since a row of the table has to be reached by at least one of
  // them and not by each.
  std::set<std::string> lookedUp;
  for (const char* text : profiles) {
    TempDir dir;
    writeFile(dir / "tlz.DEF", text);
    Settings settings;
    ProfileTrace trace;
    // The optional trace records the section and key of the loader's lookups, so the test follows
    // what the loader really asks for and needs no second list of keys.
    ASSERT_TRUE(readSettingsFile(settings, dir / "tlz.DEF", &trace));
    for (const ProfileLookup& lookup : trace.lookups) {
      // The first direction: a lookup without a row means that the diagnosis would call a key
      // unknown which a run does read. The test goes on after a failure so that one run names all
      // such keys, which is why the pointer is tested again below.
      EXPECT_NE(findProfileKey(lookup.section, lookup.key), nullptr) << lookup.section << " " << lookup.key;
      const ProfileKey* entry = findProfileKey(lookup.section, lookup.key);
      // Stores the section and key as the row spells them, not as the lookup does, so that the
      // strings equal those built from the table in the last loop.
      if (entry != nullptr) lookedUp.insert(std::string(entry->section) + " " + std::string(entry->key));
    }
  }
  // The other direction: a row that no profile reached is either a key the loader no longer reads
  // or one whose condition is not met above.
  for (const ProfileKey& entry : profileKeys()) {
    EXPECT_TRUE(lookedUp.contains(std::string(entry.section) + " " + std::string(entry.key))) << entry.section << " " << entry.key;
  }
}

}  // namespace
