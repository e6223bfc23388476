// The profile reader: the value of one key in one section of an INI-like profile, one lookup at a time.
//
// This is not a general INI parser. Its quirks are behaviour that operators' profiles rely on: the
// first non-blank character after a key name is its separator whatever it is, a separator followed by
// nothing gives PROFILE_EMPTY, names are compared on 32 characters, and what follows a header's ']'
// never forms a key line. Every lookup reads the file again from its beginning, so the order of
// sections and keys does not matter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_text_reader.h"

// What a lookup met: the key with a value, or why no value was read.
enum class ProfileFound : std::uint8_t {
  VALUE,               // the key and its value, of 0 bytes or more ("" has none)
  PROFILE_EMPTY,       // the key's separator is followed by its line end or ';'
  PROFILE_NO_KEY,      // the section has no matching key line
  PROFILE_NO_SECTION,  // no header of the section in the file, or no profile open
};

// What a lookup gives: what it met and, for a value, the number of bytes of it that were read.
struct ProfileResult {
  ProfileFound found = ProfileFound::PROFILE_NO_SECTION;
  std::size_t length = 0;

  // A value was read, perhaps an empty one.
  bool hasValue() const { return found == ProfileFound::VALUE; }
  // A value of one byte or more was read.
  bool hasBytes() const { return hasValue() && length >= 1; }
  // The key stands in its section with a separator, whether a value follows or not.
  bool keyFound() const { return found == ProfileFound::VALUE || found == ProfileFound::PROFILE_EMPTY; }

  bool operator==(const ProfileResult&) const = default;
};

// Section and key names are kept, and compared, on this many characters.
inline constexpr std::size_t PROFILE_NAME_MAX = 32;

// Value buffers of the typed reads, terminator included.
inline constexpr std::size_t PROFILE_INT_BUFFER = 29 + 1;
inline constexpr std::size_t PROFILE_TEXT_BUFFER = 79 + 1;

// One lookup as the reader made it, kept for a diagnosis of the profile.
struct ProfileLookup {
  std::string section;
  std::string key;
  // What the lookup gave.
  ProfileResult result;
  // Where the matched key line's name begins (raw offset); meaningful when the key was found.
  std::uint64_t keyAt = 0;
  // The character taken as the separator, -1 for the end of the file; when the key was found.
  int separator = 0;
  // The most bytes of the value that the caller's buffer takes.
  std::size_t limit = 0;
  // The value as copied (at most limit bytes).
  std::string value;
};

// The lookups made while a trace was attached, in order.
struct ProfileTrace {
  std::vector<ProfileLookup> lookups;
};

// The state of the reader.
struct ProfileFile {
  // A profile is open.
  bool isOpen = false;
  // The open profile, read as a DOS text file (CR dropped, Ctrl-Z ends it).
  DosTextReader reader;
  // The section or key name just read from the file.
  char name[PROFILE_NAME_MAX + 1] = {};
  // Where the value of the key just matched is read from: after the character that ended its name,
  // or at the '=' when that ended it.
  std::uint64_t valuePosition = 0;
  // Where the name of the key just matched begins, and the separator its value was read after.
  std::uint64_t keyPosition = 0;
  int separator = 0;
  // When set, every lookup is added to it.
  ProfileTrace* trace = nullptr;
};

// A section header or a key line as the reader's searches meet them, for a diagnosis.
struct ProfileHeader {
  std::string name;
  // Raw offset of its '['.
  std::uint64_t at = 0;
  // No header of the same name stands before it: a lookup in the section searches below this one.
  bool first = false;
};

struct ProfileKeyLine {
  // The first header of the section whose key search meets the line (index into the headers).
  std::size_t header = 0;
  std::string name;
  // Raw offset where the name begins.
  std::uint64_t at = 0;
  // The name stands alone on its line (or at the end of the file): it never matches.
  bool nameOnly = false;
};

struct ProfileOutline {
  std::vector<ProfileHeader> headers;
  std::vector<ProfileKeyLine> keyLines;
};

// Every section header of the open profile in file order, and the key lines that a lookup in each
// section meets, as profileFind's searches meet them.
ProfileOutline profileOutline(ProfileFile& profile);

// The leading decimal number of a value as an integer value reads it, and what was lost reading it.
struct ProfileNumber {
  std::int16_t value = 0;
  // The value holds no digits after the white space and the sign: it reads as 0.
  bool noDigits = false;
  // The number lies outside -32768..32767 and was clamped.
  bool clamped = false;
  // Bytes after the digits, which are not read.
  bool trailing = false;
};

ProfileNumber profileNumber(const char* text);

// Opens the profile at path; false when it cannot be opened, or when one is open (it stays open).
bool profileOpen(ProfileFile& profile, const std::string& path);

// Closes the open profile; false when none is open.
bool profileClose(ProfileFile& profile);

// Looks up key in section and copies its value, terminated, into out (outSize bytes, terminator
// included; a longer value is cut to fit). Gives what the lookup met and the number of bytes copied;
// out is written only when a value was read. outSize must be at least 1.
ProfileResult profileFind(ProfileFile& profile, const char* section, const char* key, char* out, std::size_t outSize);

// As profileFind, but reads the value whole into out.
ProfileResult profileFindWhole(ProfileFile& profile, const char* section, const char* key, std::string& out);

// Reads the value's leading decimal number (at most PROFILE_INT_BUFFER - 1 bytes of the value are
// read) into out, clamped to the 16-bit range; when no value was read out is left alone. Gives the
// lookup's result.
ProfileResult profileGetInt(ProfileFile& profile, const char* section, const char* key, std::int16_t& out);

// When the value has at least one byte, out becomes 1 if it is "true" in any ASCII case and 0
// otherwise; an empty value, a missing key or section leave out alone. Gives the lookup's result.
ProfileResult profileGetBool(ProfileFile& profile, const char* section, const char* key, std::int16_t& out);

// As profileFind, with the ASCII letters a to z of the value turned into capitals.
ProfileResult profileGetUpper(ProfileFile& profile, const char* section, const char* key, char* out,
                              std::size_t outSize);

// The leading decimal number of text as an integer value reads it: white space skipped, an optional
// sign, digits up to the first other byte (none give 0), clamped to -32768..32767.
std::int16_t profileLeadingNumber(const char* text);

// True when text equals word with ASCII letters compared ignoring case.
bool profileEqualsIgnoringCase(const char* text, const char* word);
