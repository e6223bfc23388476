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

#include "platform/dos_text_reader.h"

// Results; a lookup that finds its key gives the value's length (0 or more) instead.
inline constexpr int PROFILE_OPEN_FAILED = -1;  // profileOpen: the file cannot be opened
inline constexpr int PROFILE_BAD_STATE = -2;    // profileOpen: one is open already; profileClose: none is
inline constexpr int PROFILE_NO_SECTION = -2;   // no header of the section in the file
inline constexpr int PROFILE_NO_KEY = -3;       // the section has no matching key line
inline constexpr int PROFILE_EMPTY = -4;        // the key's separator is followed by its line end or ';'

// Section and key names are kept, and compared, on this many characters.
inline constexpr std::size_t PROFILE_NAME_MAX = 32;

// Value buffers of the typed reads, terminator included.
inline constexpr std::size_t PROFILE_INT_BUFFER = 29 + 1;
inline constexpr std::size_t PROFILE_TEXT_BUFFER = 79 + 1;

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
};

// Opens the profile at path: 0, PROFILE_BAD_STATE when one is open (it stays open), or
// PROFILE_OPEN_FAILED.
int profileOpen(ProfileFile& profile, const std::string& path);

// Closes the open profile: 0, or PROFILE_BAD_STATE when none is open.
int profileClose(ProfileFile& profile);

// Looks up key in section and copies its value, terminated, into out (outSize bytes, terminator
// included; a longer value is cut to fit). Gives the number of bytes copied or a negative result, in
// which case out is not written. outSize must be at least 1 and a profile must be open.
int profileFind(ProfileFile& profile, const char* section, const char* key, char* out, std::size_t outSize);

// As profileFind, but reads the value whole into out.
int profileFindWhole(ProfileFile& profile, const char* section, const char* key, std::string& out);

// Reads the value's leading decimal number (at most PROFILE_INT_BUFFER - 1 bytes of the value are
// read) into out, clamped to the 16-bit range, and gives it. On a negative lookup result out is left
// alone and that result is given; since a number may be negative too, callers see success in out.
int profileGetInt(ProfileFile& profile, const char* section, const char* key, std::int16_t& out);

// When the value has at least one byte, out becomes 1 if it is "true" in any ASCII case and 0
// otherwise; an empty value, a missing key or section leave out alone. Gives the lookup's result.
int profileGetBool(ProfileFile& profile, const char* section, const char* key, std::int16_t& out);

// As profileFind, with the ASCII letters a to z of the value turned into capitals.
int profileGetUpper(ProfileFile& profile, const char* section, const char* key, char* out, std::size_t outSize);

// The leading decimal number of text as an integer value reads it: white space skipped, an optional
// sign, digits up to the first other byte (none give 0), clamped to -32768..32767.
std::int16_t profileLeadingNumber(const char* text);

// True when text equals word with ASCII letters compared ignoring case.
bool profileEqualsIgnoringCase(const char* text, const char* word);
