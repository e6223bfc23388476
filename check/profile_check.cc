// Findings about a profile: its headers and key lines as the reader's searches meet them, the
// lookups that the loader made, and the bytes of the file.
#include "check/profile_check.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "check/check_texts.h"
#include "check/profile_keys.h"
#include "check/text_bytes.h"
#include "settings/period_date.h"
#include "settings/profile_file.h"
#include "settings/settings_loader.h"

namespace {

// What the diagnosis of one profile works from.
struct ProfileFacts {
  // The file as it lies on disk, CRs and all. The offsets in trace and outline are used as places
  // in these bytes, so they must not be changed or trimmed.
  std::string bytes;
  // Where the reader's text ends: a Ctrl-Z, or the end of the file.
  std::size_t textEnd = 0;
  // Each lookup the loader made, with its result. A key that has no entry here was not asked for
  // under these settings.
  ProfileTrace trace;
  // The headers and key lines, whether or not the loader asked for them; a key line names its
  // header by index.
  ProfileOutline outline;
  TextBytes text;
};

std::uint64_t lineAt(const ProfileFacts& facts, std::uint64_t offset) {
  return lineOfOffset(facts.bytes.data(), facts.bytes.size(), offset);
}

// Null means that the loader did not ask for the key, which differs from a lookup that found
// nothing. The pointer leads into facts.trace and holds as long as that list is left alone.
const ProfileLookup* lookupOf(const ProfileFacts& facts, std::string_view section, std::string_view key) {
  for (const ProfileLookup& lookup : facts.trace.lookups) {
    if (lookup.section == section && lookup.key == key) return &lookup;
  }
  return nullptr;
}

std::string keyName(std::string_view section, std::string_view key) {
  return "[" + std::string(section) + "] " + std::string(key);
}

// The value as the line spells it, for the texts: key=value.
std::string keyValue(const ProfileLookup& lookup) { return keyName(lookup.section, lookup.key) + "=" + lookup.value; }

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The sizes are compared first because std::equal is given no end for b and would read past a
// shorter one.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return lowerAscii(x) == lowerAscii(y);
         });
}

// One byte inserted, dropped or changed turns a into b.
bool oneEditApart(std::string_view a, std::string_view b) {
  // With the shorter one in a, an inserted and a dropped byte become the same case. The views are
  // copies, so the caller's are not swapped.
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return false;
  // Moves to the first byte that differs; what follows it decides.
  std::size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  // At equal length one byte may differ: 'Sart' and 'Sort' part at 1, and "rt" equals "rt". Equal
  // strings run i to the end and give false, as they need no edit.
  if (a.size() == b.size()) return i < a.size() && a.substr(i + 1) == b.substr(i + 1);
  // The longer one has a byte more at i: 'Sot' and 'Sort' part at 2, and "t" equals what follows
  // the 'r'.
  return a.substr(i) == b.substr(i + 1);
}

// " (names are case-sensitive: 'Sort')" or " (did you mean 'Sort'?)" for the nearest of names,
// or nothing; open and close wrap each name.
template <typename Names>
std::string nearName(std::string_view name, const Names& names, std::string_view open, std::string_view close) {
  // All names are tried for a difference in case before any is tried for an edit. 'sort' is also
  // one edit from 'Sort', and a single loop could settle for a weaker hint from an earlier name.
  for (std::string_view known : names) {
    if (sameIgnoringCase(name, known)) return " (names are case-sensitive: " + std::string(open) + std::string(known) + std::string(close) + ")";
  }
  for (std::string_view known : names) {
    if (oneEditApart(name, known)) return " (did you mean " + std::string(open) + std::string(known) + std::string(close) + "?)";
  }
  return {};
}

// Board keys are left out, so that a wrong board number is not answered with a similar one;
// notABoard deals with those.
std::vector<std::string_view> keysOfSection(std::string_view section) {
  std::vector<std::string_view> keys;
  for (const ProfileKey& entry : profileKeys()) {
    if (entry.section == section && entry.kind != KeyKind::Board) keys.push_back(entry.key);
  }
  return keys;
}

// The table has an entry for each key, so a section comes up many times; it is kept once, where it
// first appears.
std::vector<std::string_view> sectionNames() {
  std::vector<std::string_view> sections;
  for (const ProfileKey& entry : profileKeys()) {
    if (std::find(sections.begin(), sections.end(), entry.section) == sections.end()) sections.push_back(entry.section);
  }
  return sections;
}

// CR counts as a blank because these are the raw bytes, which still hold the CRs that the reader
// drops.
bool isBlankByte(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// What stands after the character that ends a header's name, up to the line end, and that the
// reader never reads: anything but blanks, a comment or a further header.
std::string afterHeader(const ProfileFacts& facts, const ProfileHeader& header) {
  // Steps over '[', the name and the character that ended it: for [Sort] at offset 100 this is 100
  // + 1 + 4 + 1 = 106.
  std::size_t at = static_cast<std::size_t>(header.at) + 1 + header.name.size() + 1;
  // Taking the smaller value turns a missing LF (npos) into textEnd and keeps the search from
  // going past a Ctrl-Z.
  const std::size_t end = std::min(facts.bytes.find('\n', std::min(at, facts.textEnd)), facts.textEnd);
  // A header that ends its line or the text leaves nothing to look at, and the place can even lie
  // past the end.
  if (at >= end) return {};
  while (at < end && (isBlankByte(facts.bytes[at]) || facts.bytes[at] == ']')) ++at;
  // A '[' ends the check because a further header on the line is one the reader does see, and
  // checkHeaders takes it up by itself.
  if (at == end || facts.bytes[at] == ';' || facts.bytes[at] == '[') return {};
  std::size_t last = end;
  while (last > at && isBlankByte(facts.bytes[last - 1])) --last;
  return facts.bytes.substr(at, last - at);
}

// Judges a header in steps: text after it, then whether it is a repeat, then whether its name is
// known. A repeat or a name that runs on ends the steps early, so one cause does not give several
// findings.
void checkHeaders(const ProfileFacts& facts, Findings& findings) {
  const std::vector<ProfileHeader>& headers = facts.outline.headers;
  for (const ProfileHeader& header : headers) {
    const std::uint64_t line = lineAt(facts, header.at);
    // A name that holds a LF has run past its own line, so there is nothing after it on that line
    // to report.
    const std::string after = header.name.find('\n') == std::string::npos ? afterHeader(facts, header) : "";
    if (!after.empty()) {
      addFinding(findings, FindingLevel::Warning, line,
                 "'" + shown(after) + "' after the header [" + shown(header.name) +
                     "] is never read: a key stands on a line of its own");
    }
    if (!header.first) {
      // This search ends at the header itself at the latest, so first can be used without a test
      // against end().
      auto first = std::find_if(headers.begin(), headers.end(), [&](const ProfileHeader& h) { return h.name == header.name; });
      addFinding(findings, FindingLevel::Warning, line,
                 "[" + shown(header.name) + "] stands again (first at line " + std::to_string(lineAt(facts, first->at)) +
                     "): a run reads only the lines below the first one");
      // An unknown section that stands twice is thus called unknown once, at its first header, and
      // repeated at the second.
      continue;
    }
    if (isProfileSection(header.name)) continue;
    if (header.name.find('\n') != std::string::npos) {
      // The offset of the character that ended the name gives the line on which it stopped, often
      // well below the '['.
      addFinding(findings, FindingLevel::Warning, line,
                 "the header has no ']': its name runs on to line " +
                     std::to_string(lineAt(facts, header.at + 1 + header.name.size())) + ", and no key below it is read");
      continue;
    }
    const std::size_t start = header.name.find_first_not_of(' ');
    // The order of the tests matters: for a name that is empty or all blanks start is npos, and
    // substr would throw.
    const bool blankInFront = start != 0 && start != std::string::npos && isProfileSection(header.name.substr(start));
    const std::string hint = blankInFront ? " (a blank after '[' belongs to the name: [" + header.name.substr(start) + "])"
                                          : nearName(header.name, sectionNames(), "[", "]");
    addFinding(findings, FindingLevel::Warning, line,
               "[" + shown(header.name) + "] is not a section that tlz reads" + hint + ": no key below it is read");
  }
}

// A key of a board section that names no board.
std::string notABoard(std::string_view section, std::string_view key) {
  // An empty key does not count as digits, although all_of alone would say so. This also makes
  // key[0] below valid.
  const bool digits = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (digits && key[0] == '0') {
    // Drops the leading zeros to see which board was meant: '007' leaves '7'. For '00' nothing but
    // zeros is found, and taking the smaller value makes start the size, so substr gives an empty
    // key instead of throwing.
    const std::size_t start = std::min(key.find_first_not_of('0'), key.size());
    const int board = boardOfKey(key.substr(start));
    if (board != 0) {
      return keyName(section, key) + " is not the key of board " + std::to_string(board) + ": write '" +
             std::to_string(board) + "=' (no leading zeros)";
    }
  }
  // Digits that fit no board end here, such as '100'. Other keys give an empty text, and
  // checkUnknownKey goes on with its usual hints.
  if (digits) return keyName(section, key) + " names no board: boards are 1 to 99";
  return {};
}

void checkUnknownKey(std::string_view section, const ProfileKeyLine& keyLine, std::uint64_t line, Findings& findings) {
  const bool boardSection = section == "UnSymmetrical_Board" || section == "Symmetrical_Board";
  if (boardSection) {
    std::string text = notABoard(section, keyLine.name);
    if (!text.empty()) {
      addFinding(findings, FindingLevel::Warning, line, std::move(text));
      return;
    }
  }
  // A similar name in the key's own section goes before the same name in another section, which is
  // looked for when there is no such hint.
  std::string hint = nearName(keyLine.name, keysOfSection(section), "'", "'");
  if (hint.empty()) {
    for (const ProfileKey& entry : profileKeys()) {
      // Board keys are passed over, as a bare number is no sign that the line belongs to another
      // section. The first section that fits is the one named.
      if (entry.kind != KeyKind::Board && entry.key == keyLine.name) {
        hint = " (it is a key of [" + std::string(entry.section) + "])";
        break;
      }
    }
  }
  addFinding(findings, FindingLevel::Warning, line,
             "[" + std::string(section) + "] has no key '" + shown(keyLine.name) + "'" + hint + ": the line is not read");
}

// The reader takes whatever byte follows the key as the separator, so a missing '=' does not stop
// a value from being read, and the finding says what was read instead.
void checkSeparator(const ProfileLookup& lookup, std::uint64_t line, Findings& findings) {
  const std::string key = keyName(lookup.section, lookup.key);
  if (lookup.separator == '=') return;
  std::string text;
  // The line end itself became the separator, which moves the reading on to the next line; that
  // value is quoted if there was one.
  if (lookup.separator == '\n') {
    text = key + " has no '=' and nothing after it on its line: its value is read from the next line";
    if (lookup.result.hasValue()) text += " ('" + shown(lookup.value) + "')";
  } else if (lookup.separator < 0) {
    text = key + " has no '=' and the file ends after it";
  } else {
    // The byte goes through shown, as it may be a tab or another control character that would
    // spoil the finding's single line.
    text = key + " has no '=': '" + shown(std::string(1, static_cast<char>(lookup.separator))) +
           "' is taken as the separator, so the value reads '" + shown(lookup.value) + "'";
  }
  addFinding(findings, FindingLevel::Warning, line, std::move(text));
}

void checkNumber(const ProfileLookup& lookup, std::uint64_t line, Findings& findings) {
  if (!lookup.result.hasBytes()) return;
  const ProfileNumber number = profileNumber(lookup.value.c_str());
  const std::string value = "'" + shown(keyValue(lookup)) + "'";
  // At most one of the three is reported, the gravest first: a number that was clamped is not also
  // reported for what trails it.
  if (number.noDigits) {
    addFinding(findings, FindingLevel::Warning, line, value + " holds no number: it reads as 0");
  } else if (number.clamped) {
    addFinding(findings, FindingLevel::Warning, line,
               value + " is out of range (-32768 to 32767): it reads as " + std::to_string(number.value));
  } else if (number.trailing) {
    addFinding(findings, FindingLevel::Warning, line,
               value + ": only the leading number is read, " + std::to_string(number.value));
  }
}

bool isCalendarDay(long long year, long long month, long long day) {
  static constexpr int DAYS[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is tested before it is used as an index. February has 29 in the table, and the last
  // line takes that day back in a common year.
  if (month < 1 || month > 12 || day < 1 || day > DAYS[month - 1]) return false;
  // 2000 is a leap year because 400 divides it; 1900 is not, as 100 divides it and 400 does not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month != 2 || day <= 28 || leap;
}

// Expects the settings as the loader left them, since for a date that was ignored it names the one
// still in force.
void checkDate(const ProfileLookup& lookup, const Settings& settings, std::uint64_t line, Findings& findings) {
  if (!lookup.result.hasBytes()) return;
  long long numbers[3];
  const std::string value = "'" + shown(keyValue(lookup)) + "'";
  // With fewer than three numbers the array may be filled in part, so the function returns before
  // it reads from it.
  if (scanPeriodDate(lookup.value.c_str(), numbers) < 3) {
    const DateTime& kept = lookup.key == "StartDay" ? settings.periodStart : settings.periodEnd;
    addFinding(findings, FindingLevel::Warning, line,
               value + " is not three numbers with one byte between each two: it is ignored, and the date stays " +
                   shownDate(kept));
    return;
  }
  const long long year = completeYear(numbers[0]);
  // Looks at the year as written, not at the completed one, to tell the user how a short year was
  // understood.
  if (numbers[0] < 100) {
    addFinding(findings, FindingLevel::Note, line,
               value + ": the two-digit year " + std::to_string(numbers[0]) + " is taken as " + std::to_string(year));
  }
  // Uses the completed year, since whether February 29 exists depends on it.
  if (!isCalendarDay(year, numbers[1], numbers[2])) {
    addFinding(findings, FindingLevel::Warning, line,
               value + " names no calendar day: a run compares its year, month and day as they stand");
  }
}

// Applies the test that fits the kind of the key. It is called for the line that the loader read,
// so the value in lookup is the value on this line.
void checkKind(const ProfileKey& entry, const ProfileLookup& lookup, const Settings& settings, std::uint64_t line,
               Findings& findings) {
  const std::string value = "'" + shown(keyValue(lookup)) + "'";
  switch (entry.kind) {
    case KeyKind::Flag:
      // A value without bytes gives no finding; one that is neither true nor false does, since a
      // user who writes 'yes' or '1' most likely means on.
      if (lookup.result.hasBytes() && !profileEqualsIgnoringCase(lookup.value.c_str(), "true") &&
          !profileEqualsIgnoringCase(lookup.value.c_str(), "false")) {
        addFinding(findings, FindingLevel::Warning, line, value + " is off: only 'true' turns a flag on");
      }
      break;
    case KeyKind::Integer:
    case KeyKind::NonEmptyInteger:
      checkNumber(lookup, line, findings);
      break;
    case KeyKind::Text:
      if (lookup.value.size() > ID_NAM_MAX) {
        addFinding(findings, FindingLevel::Warning, line,
                   value + " is longer than " + std::to_string(ID_NAM_MAX) + " bytes: only '" +
                       shown(lookup.value.substr(0, ID_NAM_MAX)) + "' is used");
      }
      break;
    case KeyKind::TypeWord:
      if (lookup.result.hasBytes() && !profileEqualsIgnoringCase(lookup.value.c_str(), "text") &&
          !profileEqualsIgnoringCase(lookup.value.c_str(), "uptext") &&
          !profileEqualsIgnoringCase(lookup.value.c_str(), "pad")) {
        addFinding(findings, FindingLevel::Warning, line, value + " is not text, uptext or pad: a text report is written");
      }
      break;
    case KeyKind::Date:
      checkDate(lookup, settings, line, findings);
      break;
    case KeyKind::Board:
      // A value that is there but has length 0 comes from empty quotes. A plain 'key=' has no such
      // value and is the form the text recommends.
      if (lookup.result.hasValue() && lookup.result.length == 0) {
        addFinding(findings, FindingLevel::Warning, line,
                   keyName(lookup.section, lookup.key) + " with an empty quoted value names no board: write '" +
                       lookup.key + "=' alone");
      }
      break;
    case KeyKind::NoEffect:
      addFinding(findings, FindingLevel::Note, line,
                 keyName(lookup.section, lookup.key) + " has no effect: board-by-board subjects come from [Subject]");
      break;
    // Any text will do for a template; whether it was cut is checked for every kind in checkCut.
    case KeyKind::Template:
      break;
  }
}

// A value longer than the loader's buffer is cut to it.
void checkCut(ProfileFile& profile, const ProfileLookup& lookup, std::uint64_t line, Findings& findings) {
  // A value that fills the buffer may have been cut or may just fit, so the whole is read again in
  // that case alone. With a limit of 255, a value of 255 bytes passes the test below, while one of
  // 300 is reported.
  if (!lookup.result.hasValue() || lookup.result.length < lookup.limit) return;
  std::string whole;
  const ProfileResult wholeRead = profileFindWhole(profile, lookup.section.c_str(), lookup.key.c_str(), whole);
  if (wholeRead.length <= lookup.result.length) return;
  addFinding(findings, FindingLevel::Warning, line,
             keyName(lookup.section, lookup.key) + " is " + std::to_string(whole.size()) + " bytes long: only its first " +
                 std::to_string(lookup.limit) + " are read");
}

// Takes each key line through tests that go from not read at all to read but odd. The first reason
// for a line not being read ends its tests, so the value checks at the end meet lines that the
// loader did use.
void checkKeyLines(ProfileFacts& facts, ProfileFile& profile, const Settings& settings, Findings& findings) {
  for (const ProfileKeyLine& keyLine : facts.outline.keyLines) {
    const std::string& section = facts.outline.headers[keyLine.header].name;
    // checkHeaders has already said that no key below an unknown section is read, so its lines are
    // not reported one by one.
    if (!isProfileSection(section)) continue;
    const std::uint64_t line = lineAt(facts, keyLine.at);
    const std::string key = keyName(section, shown(keyLine.name));
    if (keyLine.nameOnly) {
      addFinding(findings, FindingLevel::Warning, line,
                 key + " stands alone on its line: a key without '=' is never read (write '" + shown(keyLine.name) + "=')");
      continue;
    }
    const ProfileKey* entry = findProfileKey(section, keyLine.name);
    if (entry == nullptr) {
      checkUnknownKey(section, keyLine, line, findings);
      continue;
    }
    // The key is known, so a missing lookup means that the settings gave the loader no reason to
    // ask for it.
    const ProfileLookup* lookup = lookupOf(facts, section, keyLine.name);
    if (lookup == nullptr) {
      addFinding(findings, FindingLevel::Note, line, key + " is not read: it is read only " + std::string(entry->readWhen));
      continue;
    }
    if (!lookup->result.keyFound()) continue;
    // The loader read this key from another line. Without the continue, the checks below would
    // judge this line by the value of that one.
    if (lookup->keyAt != keyLine.at) {
      addFinding(findings, FindingLevel::Warning, line,
                 key + " stands again in its section: only line " + std::to_string(lineAt(facts, lookup->keyAt)) + " is read");
      continue;
    }
    // These three do not exclude each other: a line can lack its '=', hold an odd value and be cut
    // as well.
    checkSeparator(*lookup, line, findings);
    checkKind(*entry, *lookup, settings, line, findings);
    checkCut(profile, *lookup, line, findings);
  }
}

// The lines that hold something and that neither search meets: what a run never reads.
void checkUnreadLines(const ProfileFacts& facts, Findings& findings) {
  // Works with line numbers, not offsets, so a line counts as met when a header or key stands
  // anywhere on it, also after blanks.
  std::set<std::uint64_t> met;
  for (const ProfileHeader& header : facts.outline.headers) met.insert(lineAt(facts, header.at));
  for (const ProfileKeyLine& keyLine : facts.outline.keyLines) met.insert(lineAt(facts, keyLine.at));
  const std::vector<ProfileHeader>& headers = facts.outline.headers;
  std::uint64_t line = 1;
  // The line number grows with each turn, in step with start moving past one LF; a continue added
  // here would have to keep start moving too.
  for (std::size_t start = 0; start < facts.textEnd; ++line) {
    std::size_t end = facts.bytes.find('\n', start);
    // A last line without a LF, or one cut by a Ctrl-Z, ends at textEnd.
    if (end == std::string::npos || end > facts.textEnd) end = facts.textEnd;
    std::size_t content = start;
    while (content < end && isBlankByte(facts.bytes[content])) ++content;
    const bool empty = content == end || facts.bytes[content] == ';';
    const bool byteOrderMarkLine = line == 1 && facts.text.byteOrderMark;
    if (!empty && !met.contains(line) && !byteOrderMarkLine) {
      // Searching from the back finds the nearest header above the line, which relies on the
      // outline listing the headers in file order.
      auto above = std::find_if(headers.rbegin(), headers.rend(), [&](const ProfileHeader& h) { return h.at < start; });
      if (above == headers.rend()) {
        addFinding(findings, FindingLevel::Warning, line, "the line stands before any section header: it is never read");
      } else if (!above->first) {
        addFinding(findings, FindingLevel::Warning, line,
                   "the line stands below a repeated [" + shown(above->name) + "] header: it is never read");
      } else if (isProfileSection(above->name)) {
        // Below an unknown section nothing is added, because the finding on its header already
        // covers the lines under it.
        addFinding(findings, FindingLevel::Warning, line, "the line is not a key line as the reader sees one: it is never read");
      }
    }
    start = end + 1;
  }
}

// Gives 0 when the key was not asked for or not found. A finding takes 0 as the file as a whole,
// so callers can pass the result on as it is.
std::uint64_t keyLineOf(const ProfileFacts& facts, std::string_view section, std::string_view key) {
  const ProfileLookup* lookup = lookupOf(facts, section, key);
  return lookup != nullptr && lookup->result.keyFound() ? lineAt(facts, lookup->keyAt) : 0;
}

// Looks at what the settings amount to once all keys are read, and at faults of the file's bytes.
// Neither belongs to a single key line.
void checkOutcome(const ProfileFacts& facts, const Settings& settings, Findings& findings) {
  // A start and an end that are equal pass.
  if (settings.periodEnd < settings.periodStart) {
    std::uint64_t line = keyLineOf(facts, "Period", "EndDay");
    if (line == 0) line = keyLineOf(facts, "Period", "StartDay");
    addFinding(findings, FindingLevel::Warning, line,
               "the period ends (" + shownDate(settings.periodEnd) + ") before it starts (" +
                   shownDate(settings.periodStart) + "): no message can be counted");
  }
  if (!selectsAnyBoard(settings)) {
    // The UnSym setting decides which of the two board sections is meant, so that is the line to
    // fall back on when the section has no enable key.
    const char* section = settings.output.unSym != 0 ? "UnSymmetrical_Board" : "Symmetrical_Board";
    std::uint64_t line = keyLineOf(facts, section, "enable");
    if (line == 0) line = keyLineOf(facts, "Output", "UnSym");
    addFinding(findings, FindingLevel::Warning, line,
               std::string("the board set selects no board ([") + section + "]): a run stops with status 10");
  }
  if (facts.text.byteOrderMark) {
    addFinding(findings, FindingLevel::Warning, 1,
               "the profile begins with a UTF-8 byte order mark: the first line is never read (save it as CP932 without one)");
  }
  if (facts.text.utf8Lines.count > 0) {
    addFinding(findings, FindingLevel::Warning, facts.text.utf8Lines.firstLine,
               "UTF-8 text, not CP932, on " + counted(facts.text.utf8Lines.count, "line") +
                   " (the first here): convert the profile with iconv -f UTF-8 -t CP932");
  }
  if (facts.text.crOnly.count > 0) {
    addFinding(findings, FindingLevel::Warning, facts.text.crOnly.firstLine,
               counted(facts.text.crOnly.count, "CR") +
                   " without a LF after it (the first here): the reader drops every CR, so the lines it ends run on "
                   "as one");
  }
  // The search starts at the Ctrl-Z itself, which is why 0x1A is among the skipped bytes: a tail
  // of blanks, line ends or further Ctrl-Z bytes hides nothing and gives no finding.
  if (facts.text.ctrlZ && facts.bytes.find_first_not_of(" \t\r\n\x1A", facts.textEnd) != std::string::npos) {
    addFinding(findings, FindingLevel::Warning, facts.text.ctrlZLine,
               "a Ctrl-Z byte ends the profile here: the text after it is never read");
  }
}

}  // namespace

// Loads the profile into settings through the same loader, with a trace, and then compares the
// trace with the file. If the loader cannot read the file, the check comes back with read still
// false and no findings.
ProfileCheck checkProfile(const std::string& path, Settings& settings) {
  ProfileCheck check;
  ProfileFacts facts;
  if (!readSettingsFile(settings, path, &facts.trace)) return check;
  check.read = true;
  // Reads the file again as raw bytes, in binary mode so that no platform changes the line ends:
  // the reader drops CRs and stops at a Ctrl-Z, and both have to be visible here.
  std::ifstream file(path, std::ios::binary);
  facts.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  textBytesFeed(facts.text, facts.bytes.data(), facts.bytes.size());
  textBytesEnd(facts.text);
  // Has to be set before the checks run, as afterHeader, checkUnreadLines and checkOutcome all
  // measure against it.
  facts.textEnd = facts.text.ctrlZ ? static_cast<std::size_t>(facts.text.ctrlZAt) : facts.bytes.size();

  ProfileFile profile;
  if (profileOpen(profile, path)) {
    facts.outline = profileOutline(profile);
    checkHeaders(facts, check.findings);
    // Has to come before profileClose, since checkCut searches the open profile again for long
    // values.
    checkKeyLines(facts, profile, settings, check.findings);
    profileClose(profile);
  }
  // Needs the outline filled above to know which lines the searches met.
  checkUnreadLines(facts, check.findings);
  checkOutcome(facts, settings, check.findings);
  // The checks go through the file one after another, so their findings are put in line order
  // here. The stable sort keeps those on one line in the order in which they were found.
  std::stable_sort(check.findings.begin(), check.findings.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return check;
}
