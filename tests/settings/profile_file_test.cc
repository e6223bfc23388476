// The profile reader: what one lookup gives for the forms operators write, quirks included.
#include "settings/profile_file.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/test_support.h"

// How a failed expectation shows a lookup's result.
void PrintTo(const ProfileResult& result, std::ostream* out) {
  // The names are indexed by the numeric value of ProfileFound, so their order must follow its
  // enumerators. PrintTo stands outside the unnamed namespace because GoogleTest finds it by
  // looking in the namespace of ProfileResult.
  static const char* const names[] = {"VALUE", "PROFILE_EMPTY", "PROFILE_NO_KEY", "PROFILE_NO_SECTION"};
  *out << names[static_cast<int>(result.found)] << " of " << result.length << " bytes";
}

namespace {

// The results of lookups, as the cases write them.
ProfileResult valueOf(std::size_t length) { return {ProfileFound::VALUE, length}; }
const ProfileResult EMPTY{ProfileFound::PROFILE_EMPTY};
const ProfileResult NO_KEY{ProfileFound::PROFILE_NO_KEY};
const ProfileResult NO_SECTION{ProfileFound::PROFILE_NO_SECTION};

// Writes text as a profile, opens it and looks key up in section with a buffer of outSize bytes.
ProfileResult lookUpIn(const std::string& text, const char* section, const char* key, std::string& value,
                       std::size_t outSize = PROFILE_TEXT_BUFFER) {
  TempDir dir;
  writeFile(dir / "tlz.DEF", text);
  ProfileFile profile;
  EXPECT_TRUE(profileOpen(profile, dir / "tlz.DEF"));
  // The '#' filling makes bytes that the reader did not touch visible to the caller.
  std::vector<char> out(outSize, '#');
  const ProfileResult result = profileFind(profile, section, key, out.data(), out.size());
  // With a value the text ends at its terminating zero. Without one the whole buffer is handed
  // back, so a test can check that it is still all '#'.
  value = result.hasValue() ? std::string(out.data()) : std::string(out.data(), out.size());
  profileClose(profile);
  return result;
}

// A profile with the reader's last lookup open on it.
class OpenProfile {
 public:
  explicit OpenProfile(const std::string& text) {
    // The file has to be written before profileOpen, and dir_ already exists by then because
    // members are constructed before the body runs.
    writeFile(dir_ / "tlz.DEF", text);
    EXPECT_TRUE(profileOpen(profile, dir_ / "tlz.DEF"));
  }
  // The destructor body runs before the members are destroyed, so the profile is closed before
  // dir_ goes.
  ~OpenProfile() { profileClose(profile); }
  ProfileFile profile;

 private:
  TempDir dir_;
};

// A lookup takes the first matching header and searches up to the next header. A second [Env]
// further down is therefore not searched, and its Calc gives NO_KEY.
TEST(ProfileFile, FindsValuesAsTheReaderReadsThem) {
  struct Case {
    const char* what;
    std::string profile;
    const char* section;
    const char* key;
    ProfileResult result;
    // Compared just for results that have a value; in the other cases it is left empty.
    std::string value;
  };
  // Exactly 32 characters, the longest name that is compared in full.
  const std::string name32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
  // The character after a name and its blanks is skipped as the separator, whatever it is: "Calc
  // true" loses its t and gives "rue", and a line end there makes the next line the value. An
  // unquoted value ends at a blank, a tab, a semicolon, a line end or Ctrl-Z. Nothing before a
  // line end is EMPTY, but nothing before the end of the file, or between quotes, is a value of
  // length 0. In a 34-character key the 33rd character is dropped and the 34th becomes the
  // separator, which leaves "=7" as the value.
  const Case cases[] = {
      {"empty file", "", "Env", "Calc", NO_SECTION, ""},
      {"key only in the next section", "[Env]\nSort=true\n[ID]\nCalc=true\n", "Env", "Calc", NO_KEY, ""},
      {"key only in a later section", "[Env]\nSort=true\n\n[ID]\nCalc=true\n", "Env", "Calc", NO_KEY, ""},
      {"indented key after another", "[Env]\nSort=true\n   Calc=yes\n", "Env", "Calc", valueOf(3), "yes"},
      {"[ID] is not [ID_hour]", "[ID_hour]\nCalc=true\n", "ID", "Calc", NO_SECTION, ""},
      {"[ID_hour] is not [ID]", "[ID]\nCalc=true\n", "ID_hour", "Calc", NO_SECTION, ""},
      {"blank inside the brackets", "[ Env]\nCalc=true\n", "Env", "Calc", NO_SECTION, ""},
      {"section name with its blank", "[ Env]\nCalc=true\n", " Env", "Calc", valueOf(4), "true"},
      {"comment after the header", "[Env] ; comment\nCalc=true\n", "Env", "Calc", valueOf(4), "true"},
      {"key on the header line", "[Env] Calc=true\n", "Env", "Calc", NO_KEY, ""},
      {"header after a header", "[ID] [Env]\nCalc=true\n", "Env", "Calc", valueOf(4), "true"},
      {"header after text on a header line", "[ID] x [Env]\nCalc=true\n", "Env", "Calc", NO_SECTION, ""},
      {"tab ends a section name", "[Env\tnote]\nCalc=true\n", "Env", "Calc", valueOf(4), "true"},
      {"line end inside a section name", "[Env\nCalc=1]\nCalc=2\n", "Env", "Calc", NO_SECTION, ""},
      {"second header of a section", "[Env]\nSort=1\n[ID]\n[Env]\nCalc=2\n", "Env", "Calc", NO_KEY, ""},
      {"first of a key written twice", "[Env]\nCalc=1\nCalc=2\n", "Env", "Calc", valueOf(1), "1"},
      {"comment line", "[Env]\n ; Calc=1\nCalc=2\n", "Env", "Calc", valueOf(1), "2"},
      {"names are case-sensitive", "[env]\nCalc=1\n[Env]\ncalc=2\n", "Env", "Calc", NO_KEY, ""},
      {"Calc=true", "[Env]\nCalc=true\n", "Env", "Calc", valueOf(4), "true"},
      {"Calc = true", "[Env]\nCalc = true\n", "Env", "Calc", valueOf(4), "true"},
      {"Calc=true ; note", "[Env]\nCalc=true ; note\n", "Env", "Calc", valueOf(4), "true"},
      {"Calc=true;note", "[Env]\nCalc=true;note\n", "Env", "Calc", valueOf(4), "true"},
      {"Calc = 'true'", "[Env]\nCalc = 'true'\n", "Env", "Calc", valueOf(4), "true"},
      {"tabs around the separator", "[Env]\nCalc\t=\ttrue\tx\n", "Env", "Calc", valueOf(4), "true"},
      {"quoted ; and blank", "[Env]\nCalc = \"a;b c\"\n", "Env", "Calc", valueOf(5), "a;b c"},
      {"the other quote inside", "[Env]\nCalc='say \"hi\"' x\n", "Env", "Calc", valueOf(8), "say \"hi\""},
      {"quoted across a line end", "[Env]\nCalc=\"a\nb\"\n", "Env", "Calc", valueOf(3), "a\nb"},
      {"quote without its end", "[Env]\nCalc=\"a b\nc", "Env", "Calc", valueOf(5), "a b\nc"},
      {"empty quotes", "[Env]\nCalc=\"\"\n", "Env", "Calc", valueOf(0), ""},
      {"Calc = and nothing", "[Env]\nCalc =\n", "Env", "Calc", EMPTY, ""},
      {"Calc= and blanks", "[Env]\nCalc=   \n", "Env", "Calc", EMPTY, ""},
      {"Calc = ; note", "[Env]\nCalc = ; note\n", "Env", "Calc", EMPTY, ""},
      {"Calc= at the end of the file", "[Env]\nCalc=", "Env", "Calc", valueOf(0), ""},
      {"a name alone", "[Env]\nCalc\n", "Env", "Calc", NO_KEY, ""},
      {"a name alone at the end", "[Env]\nCalc", "Env", "Calc", NO_KEY, ""},
      {"a name alone, then the key", "[Env]\nCalc\nCalc=5\n", "Env", "Calc", valueOf(1), "5"},
      {"no equals sign", "[Env]\nCalc true\n", "Env", "Calc", valueOf(3), "rue"},
      {"another separator", "[Env]\nCalc :5\n", "Env", "Calc", valueOf(1), "5"},
      {"a name and blanks, then the value line", "[Env]\nCalc  \nvalue x\n", "Env", "Calc", valueOf(5), "value"},
      {"a name and blanks, then an empty line", "[Env]\nCalc  \n\nx\n", "Env", "Calc", EMPTY, ""},
      {"value on the last line", "[Env]\nCalc=last", "Env", "Calc", valueOf(4), "last"},
      {"Ctrl-Z after the value", "[Env]\nCalc=last\x1a" "junk\n", "Env", "Calc", valueOf(4), "last"},
      {"Ctrl-Z ends the file", "[Env]\nSort=1\n\x1a\nCalc=2\n", "Env", "Calc", NO_KEY, ""},
      {"CR LF line ends", "[Env]\r\nSort=1\r\nCalc = true ; x\r\n", "Env", "Calc", valueOf(4), "true"},
      {"CR LF inside quotes", "[Env]\r\nCalc=\"a\r\nb\"\r\n", "Env", "Calc", valueOf(3), "a\nb"},
      {"CR LF before an empty value", "[Env]\r\nCalc=\r\nx=1\r\n", "Env", "Calc", EMPTY, ""},
      {"double-byte value", "[Env]\nCalc=\x8f\x57\x8c\x76 x\n", "Env", "Calc", valueOf(4), "\x8f\x57\x8c\x76"},
      {"32-character key", "[Env]\n" + name32 + "=7\n", "Env", name32.c_str(), valueOf(1), "7"},
      {"33rd character of a key dropped", "[Env]\n" + name32 + "X=7\n", "Env", name32.c_str(), valueOf(1), "7"},
      {"34th character is the separator", "[Env]\n" + name32 + "XY=7\n", "Env", name32.c_str(), valueOf(2), "=7"},
      {"33-character section name", "[" + name32 + "X]\nCalc=1\n", name32.c_str(), "Calc", valueOf(1), "1"},
  };
  for (const Case& c : cases) {
    std::string value;
    EXPECT_EQ(lookUpIn(c.profile, c.section, c.key, value), c.result) << c.what;
    // Without a value the string holds the '#' filling, which says nothing about the case.
    if (c.result.hasValue()) {
      EXPECT_EQ(value, c.value) << c.what;
    }
  }
}

// Callers can put a default in the buffer first and keep it when the key is empty.
TEST(ProfileFile, NoValueLeavesTheBufferAlone) {
  std::string value;
  EXPECT_EQ(lookUpIn("[Env]\nCalc=\n", "Env", "Calc", value, 4), EMPTY);
  EXPECT_EQ(value, "####");
}

TEST(ProfileFile, LongValuesAreCutToTheBuffer) {
  std::string value;
  // One byte of the buffer goes to the terminating zero, so a size of 4 leaves room for "abc". The
  // quoted value below fits its 7 bytes exactly, and nothing is lost.
  EXPECT_EQ(lookUpIn("[Env]\nCalc=abcdef\n", "Env", "Calc", value, 4), valueOf(3));
  EXPECT_EQ(value, "abc");
  EXPECT_EQ(lookUpIn("[Env]\nCalc=\"abcdef\"\n", "Env", "Calc", value, 7), valueOf(6));
  EXPECT_EQ(value, "abcdef");

  // A value of 1,048,576 bytes, given to the default buffer, comes back as its first 79.
  const std::string huge(1 << 20, 'v');
  EXPECT_EQ(lookUpIn("[Env]\nCalc=" + huge + "\nNext=1\n", "Env", "Calc", value), valueOf(79));
  EXPECT_EQ(value, huge.substr(0, 79));
  // The uncut rest of the long line must be passed over, or the key on the following line would
  // not be found.
  EXPECT_EQ(lookUpIn("[Env]\nCalc=" + huge + "\nNext=1\n", "Env", "Next", value), valueOf(1));
}

// profileFindWhole returns the value in a string and so has no buffer size to cut it to. Like
// profileFind, it leaves the target as it was when the key is empty.
TEST(ProfileFile, WholeValues) {
  const std::string huge(1 << 20, 'v');
  OpenProfile open("[Subject]\nAll=\"" + huge + "\"\nSign=\n");
  std::string value = "unchanged";
  EXPECT_EQ(profileFindWhole(open.profile, "Subject", "All", value), valueOf(1 << 20));
  EXPECT_EQ(value, huge);
  // Set back to a known text, so that the check below can tell an untouched string from a cleared
  // one.
  value = "unchanged";
  EXPECT_EQ(profileFindWhole(open.profile, "Subject", "Sign", value), EMPTY);
  EXPECT_EQ(value, "unchanged");
}

// The calls form one sequence on the same object. A failed open, on a missing file or on a folder,
// leaves the profile closed, so the valid open after it still succeeds.
TEST(ProfileFile, OpenAndCloseOnce) {
  TempDir dir;
  writeFile(dir / "tlz.DEF", "[Env]\nCalc=1\n");
  ProfileFile profile;
  EXPECT_FALSE(profileClose(profile));
  EXPECT_FALSE(profileOpen(profile, dir / "none.DEF"));
  EXPECT_FALSE(profileOpen(profile, dir.path()));
  EXPECT_TRUE(profileOpen(profile, dir / "tlz.DEF"));
  // A second open is refused while the profile is open, and the lookup that follows shows that the
  // first file is still readable.
  EXPECT_FALSE(profileOpen(profile, dir / "tlz.DEF"));
  char value[PROFILE_TEXT_BUFFER];
  EXPECT_EQ(profileFind(profile, "Env", "Calc", value, sizeof value), valueOf(1));
  EXPECT_TRUE(profileClose(profile));
  EXPECT_FALSE(profileClose(profile));
  // A closed profile has no section.
  EXPECT_EQ(profileFind(profile, "Env", "Calc", value, sizeof value), NO_SECTION);
}

// The number is read from the start of the value up to the first character that does not fit. A
// value without digits counts as 0 and is still found, and numbers outside 16 bits are held at the
// nearest limit, so 99999 gives 32767.
TEST(ProfileFile, GetIntReadsTheLeadingNumber) {
  struct Case {
    std::string line;
    ProfileFound found;
    std::int16_t out;
  };
  const ProfileFound value = ProfileFound::VALUE;
  // The cut comes before the conversion: 28 zeros followed by 12 are 30 bytes, of which the 2 is
  // lost, and the result is 1. Leading blanks reach the conversion only inside quotes.
  const Case cases[] = {
      {"N=42", value, 42},
      {"N=\"  -12abc\"", value, -12},
      {"N=+7", value, 7},
      {"N=abc", value, 0},
      {"N=\"\"", value, 0},
      {"N=99999", value, 32767},
      {"N=-99999", value, -32768},
      {"N=123456789012345678901234567890", value, 32767},
      // Only 29 bytes of the value are read: the 1 after the zeros is cut off.
      {"N=" + std::string(29, '0') + "1", value, 0},
      {"N=" + std::string(28, '0') + "12", value, 1},
      {"N=", ProfileFound::PROFILE_EMPTY, -5},
      {"M=1", ProfileFound::PROFILE_NO_KEY, -5},
  };
  for (const Case& c : cases) {
    OpenProfile open("[Env]\n" + c.line + "\n");
    // None of the found numbers is -5, so an unchanged -5 shows that out was not written.
    std::int16_t out = -5;
    EXPECT_EQ(profileGetInt(open.profile, "Env", "N", out).found, c.found) << c.line;
    EXPECT_EQ(out, c.out) << c.line;
  }
}

// The whole value must be "true" in any mix of case; "tru" and "truer" are false, as are "yes" and
// "1". An empty value, even a quoted one, leaves out alone, whereas profileGetInt turns empty
// quotes into 0.
TEST(ProfileFile, GetBoolIsTrueOnlyForTrue) {
  struct Case {
    const char* line;
    std::int16_t out;
  };
  const Case cases[] = {
      {"B=true", 1}, {"B=TRUE", 1}, {"B='TrUe'", 1}, {"B=yes", 0},     {"B=1", 0},
      {"B=truer", 0}, {"B=tru", 0},   {"B=\"\"", 7},  {"B=", 7},        {"C=true", 7},
  };
  for (const Case& c : cases) {
    OpenProfile open(std::string("[Env]\n") + c.line + "\n");
    // 7 is neither true nor false, so it reveals whether the call wrote a result.
    std::int16_t out = 7;
    profileGetBool(open.profile, "Env", "B", out);
    EXPECT_EQ(out, c.out) << c.line;
  }
  // A missing section also leaves out as it was, and the return value names the reason.
  OpenProfile open("[Env]\nB=true\n");
  std::int16_t out = 7;
  EXPECT_EQ(profileGetBool(open.profile, "ID", "B", out), NO_SECTION);
  EXPECT_EQ(out, 7);
}

// The length of 6 is four ASCII characters and one double-byte character, whose bytes must come
// through unchanged. The x after the blank is no longer part of the value.
TEST(ProfileFile, GetUpperCapitalisesAsciiLetters) {
  OpenProfile open("[Env]\nU=ab9z\x8f\x57 x\nE=\n");
  char out[PROFILE_TEXT_BUFFER];
  EXPECT_EQ(profileGetUpper(open.profile, "Env", "U", out, sizeof out), valueOf(6));
  EXPECT_STREQ(out, "AB9Z\x8f\x57");
  EXPECT_EQ(profileGetUpper(open.profile, "Env", "E", out, sizeof out), EMPTY);
}

// [B] stands before [A], so looking up A, then B, then A again makes the reader go back in the
// file. Both sections use the key x, and a search that continued from the last position would miss
// it or return the wrong one.
TEST(ProfileFile, EveryLookupStartsFromTheBeginning) {
  OpenProfile open("[B]\nx=2\n[A]\nx=1\n");
  char out[PROFILE_TEXT_BUFFER];
  EXPECT_EQ(profileFind(open.profile, "A", "x", out, sizeof out), valueOf(1));
  EXPECT_STREQ(out, "1");
  EXPECT_EQ(profileFind(open.profile, "B", "x", out, sizeof out), valueOf(1));
  EXPECT_STREQ(out, "2");
  EXPECT_EQ(profileFind(open.profile, "A", "x", out, sizeof out), valueOf(1));
  EXPECT_STREQ(out, "1");
}

TEST(ProfileFile, LookupsBeyondTheReadBuffer) {
  // Far more than one buffer of the reader lies before the section, so going back to the beginning
  // and to the remembered value reads the file again.
  std::string text = "[Junk]\n";
  // Each of these lines has at least 21 bytes, which puts [Env] more than 800,000 bytes into the
  // file.
  for (int i = 0; i < 40000; ++i) text += "key" + std::to_string(i) + "=value ; comment\n";
  text += "[Env]\nCalc = far\n";
  // The second block separates Calc from Last within the same section, so the two lookups lie far
  // apart as well.
  for (int i = 0; i < 40000; ++i) text += "k" + std::to_string(i) + "=v\n";
  text += "Last=end\n";
  OpenProfile open(text);
  char out[PROFILE_TEXT_BUFFER];
  // The second round begins after a lookup at the very end of the file, so Calc has to be found
  // again by going back, with the same result.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(profileFind(open.profile, "Env", "Calc", out, sizeof out), valueOf(3));
    EXPECT_STREQ(out, "far");
    EXPECT_EQ(profileFind(open.profile, "Env", "Last", out, sizeof out), valueOf(3));
    EXPECT_STREQ(out, "end");
  }
}

}  // namespace
