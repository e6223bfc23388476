// The profile reader: section search, key search and value reading over a DOS text-mode stream.
#include "settings/profile_file.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/ascii_text.h"

namespace {

// What dosGetChar gives at the end of the file.
constexpr int END = -1;

bool isBlank(int c) { return c == ' ' || c == '\t'; }

// Skips the rest of the current line, its LF included. Most of a profile is skipped this way, so it
// goes by whole line pieces, each found with one memchr, rather than by characters.
void skipLine(DosTextReader& reader) {
  Piece piece;
  while (dosReadPiece(reader, piece) && !piece.endsWithLf) {
  }
}

// Gives the first character that is not a blank, consumed (END at the end of the file).
int skipBlanks(DosTextReader& reader) {
  int c;
  do {
    c = dosGetChar(reader);
  } while (isBlank(c));
  return c;
}

// Gives the first character that is not a blank, a line end or part of a comment, consumed.
int skipToContent(DosTextReader& reader) {
  for (;;) {
    int c = dosGetChar(reader);
    if (isBlank(c) || c == '\n') continue;
    if (c != ';') return c;
    skipLine(reader);
  }
}

bool endsSectionName(int c) { return c == ']' || c == '\t'; }
bool endsKeyName(int c) { return isBlank(c) || c == '\n' || c == '='; }

// Reads a name that begins with c into profile.name, up to the first character for which ends holds
// or the end of the file, keeping PROFILE_NAME_MAX characters; the character after those ends a
// longer name and is dropped. Gives the character that ended the name, consumed, or END.
template <typename Ends>
int readName(ProfileFile& profile, int c, Ends ends) {
  std::size_t kept = 0;
  for (; c != END && !ends(c) && kept < PROFILE_NAME_MAX; c = dosGetChar(profile.reader)) {
    profile.name[kept++] = static_cast<char>(c);
  }
  profile.name[kept] = '\0';
  return c;
}

bool nameIs(const ProfileFile& profile, const char* wanted) {
  return std::strncmp(profile.name, wanted, PROFILE_NAME_MAX) == 0;
}

// Reads the section headers from where the reader stands, as the section search meets them: each
// name goes into profile.name and visit is given the raw offset of its '['. Stops when visit gives
// true, the reader standing after the character that ended that name, and gives true; gives false
// at the end of the file.
template <typename Visit>
bool walkHeaders(ProfileFile& profile, Visit visit) {
  DosTextReader& reader = profile.reader;
  for (;;) {
    int c = skipToContent(reader);
    if (c == END) return false;
    if (c != '[') {
      skipLine(reader);
      continue;
    }
    const std::uint64_t at = dosTell(reader) - 1;
    // A line end does not end a section name; the search goes on right after what ended it, so a
    // further '[' on a header line is read as another header.
    readName(profile, dosGetChar(reader), endsSectionName);
    if (visit(at)) return true;
  }
}

// Positions the reader just after the header line of section. False when the file has none.
bool findSection(ProfileFile& profile, const char* section) {
  const bool found = walkHeaders(profile, [&](std::uint64_t) { return nameIs(profile, section); });
  if (found) skipLine(profile.reader);
  return found;
}

// Reads the key lines of the section the reader stands in, as the key search meets them: each name
// goes into profile.name and visit is given the raw offset where it begins and whether it stands
// alone on its line. A line with a value has been skipped, its value position noted, when visit is
// called. Stops when visit gives true and gives true; gives false at the section's end.
template <typename Visit>
bool walkKeyLines(ProfileFile& profile, Visit visit) {
  DosTextReader& reader = profile.reader;
  for (;;) {
    int c = skipToContent(reader);
    if (c == END || c == '[') return false;
    const std::uint64_t at = dosTell(reader) - 1;
    int ender = readName(profile, c, endsKeyName);
    const bool nameOnly = ender == '\n' || ender == END;
    if (!nameOnly) {
      // The '=' is read again as the separator; any other ender is passed over.
      profile.valuePosition = dosTell(reader) - (ender == '=' ? 1 : 0);
      skipLine(reader);
    }
    if (visit(at, nameOnly)) return true;
  }
}

// Within the section the reader stands in, finds the first key line of key and notes where its
// value is read from. False when the section has none.
bool findKeyInSection(ProfileFile& profile, const char* key) {
  return walkKeyLines(profile, [&](std::uint64_t at, bool nameOnly) {
    // A name alone on its line has no value and never matches.
    if (nameOnly || !nameIs(profile, key)) return false;
    profile.keyPosition = at;
    return true;
  });
}

// Reads the value of the key found last, at most limit bytes of it, into value. Gives its length, or
// PROFILE_EMPTY.
ProfileResult readValue(ProfileFile& profile, std::string& value, std::size_t limit) {
  DosTextReader& reader = profile.reader;
  dosSeek(reader, profile.valuePosition);
  // The first non-blank character is the separator, whatever it is.
  int c = skipBlanks(reader);
  profile.separator = c;
  if (c != END) c = skipBlanks(reader);
  // The reader drops every CR, so a CR never stands here.
  if (c == '\n' || c == ';') return {ProfileFound::PROFILE_EMPTY};
  value.clear();
  if (c == '"' || c == '\'') {
    const int quote = c;
    while (value.size() < limit && (c = dosGetChar(reader)) != END && c != quote) {
      value.push_back(static_cast<char>(c));
    }
  } else {
    for (; c != END && !isBlank(c) && c != '\n' && c != ';' && value.size() < limit; c = dosGetChar(reader)) {
      value.push_back(static_cast<char>(c));
    }
  }
  return {ProfileFound::VALUE, value.size()};
}

ProfileResult lookUp(ProfileFile& profile, const char* section, const char* key, std::string& value,
                     std::size_t limit) {
  // A profile that is not open has no section.
  ProfileResult result{ProfileFound::PROFILE_NO_SECTION};
  if (profile.isOpen && dosSeek(profile.reader, 0) && findSection(profile, section)) {
    result = findKeyInSection(profile, key) ? readValue(profile, value, limit)
                                            : ProfileResult{ProfileFound::PROFILE_NO_KEY};
  }
  if (profile.trace != nullptr) {
    const bool found = result.keyFound();
    profile.trace->lookups.push_back({section, key, result, found ? profile.keyPosition : 0,
                                      found ? profile.separator : 0, limit, result.hasValue() ? value : std::string{}});
  }
  return result;
}

}  // namespace

bool profileOpen(ProfileFile& profile, const std::string& path) {
  if (profile.isOpen || !dosOpen(profile.reader, path)) return false;
  profile.isOpen = true;
  return true;
}

bool profileClose(ProfileFile& profile) {
  if (!profile.isOpen) return false;
  dosClose(profile.reader);
  profile.isOpen = false;
  return true;
}

ProfileResult profileFind(ProfileFile& profile, const char* section, const char* key, char* out, std::size_t outSize) {
  std::string value;
  const ProfileResult result = lookUp(profile, section, key, value, outSize - 1);
  if (result.hasValue()) {
    std::memcpy(out, value.data(), value.size());
    out[value.size()] = '\0';
  }
  return result;
}

ProfileResult profileFindWhole(ProfileFile& profile, const char* section, const char* key, std::string& out) {
  std::string value;
  const ProfileResult result = lookUp(profile, section, key, value, INT_MAX);
  if (result.hasValue()) out = std::move(value);
  return result;
}

ProfileResult profileGetInt(ProfileFile& profile, const char* section, const char* key, std::int16_t& out) {
  char value[PROFILE_INT_BUFFER];
  const ProfileResult result = profileFind(profile, section, key, value, sizeof value);
  if (result.hasValue()) out = profileLeadingNumber(value);
  return result;
}

ProfileResult profileGetBool(ProfileFile& profile, const char* section, const char* key, std::int16_t& out) {
  char value[PROFILE_TEXT_BUFFER];
  const ProfileResult result = profileFind(profile, section, key, value, sizeof value);
  if (result.hasBytes()) out = profileEqualsIgnoringCase(value, "true") ? 1 : 0;
  return result;
}

ProfileResult profileGetUpper(ProfileFile& profile, const char* section, const char* key, char* out,
                              std::size_t outSize) {
  const ProfileResult result = profileFind(profile, section, key, out, outSize);
  for (std::size_t i = 0; i < result.length; ++i) out[i] = ascii::upperAscii(out[i]);
  return result;
}

ProfileNumber profileNumber(const char* text) {
  // Past this magnitude the number is clamped whatever digits follow.
  const ascii::Decimal decimal = ascii::readDecimal(text, 32768);
  ProfileNumber number;
  number.noDigits = !decimal.hasDigits;
  number.trailing = *decimal.end != '\0';
  number.clamped = decimal.value > INT16_MAX || decimal.value < INT16_MIN;
  number.value = static_cast<std::int16_t>(std::clamp<long long>(decimal.value, INT16_MIN, INT16_MAX));
  return number;
}

std::int16_t profileLeadingNumber(const char* text) { return profileNumber(text).value; }

ProfileOutline profileOutline(ProfileFile& profile) {
  ProfileOutline outline;
  if (!profile.isOpen || !dosSeek(profile.reader, 0)) return outline;
  // Where the search goes on after each header's name: a lookup in its section reads the key
  // lines from the line after.
  std::vector<std::uint64_t> afterNames;
  walkHeaders(profile, [&](std::uint64_t at) {
    bool first = true;
    for (const ProfileHeader& before : outline.headers) first = first && before.name != profile.name;
    outline.headers.push_back({profile.name, at, first});
    afterNames.push_back(dosTell(profile.reader));
    return false;
  });
  for (std::size_t header = 0; header < outline.headers.size(); ++header) {
    if (!outline.headers[header].first || !dosSeek(profile.reader, afterNames[header])) continue;
    skipLine(profile.reader);
    walkKeyLines(profile, [&](std::uint64_t at, bool nameOnly) {
      outline.keyLines.push_back({header, profile.name, at, nameOnly});
      return false;
    });
  }
  return outline;
}

bool profileEqualsIgnoringCase(const char* text, const char* word) {
  for (; *text != '\0' && *word != '\0'; ++text, ++word) {
    if (ascii::upperAscii(*text) != ascii::upperAscii(*word)) return false;
  }
  return *text == *word;
}
