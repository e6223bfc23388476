// The sections and keys that the settings loader reads, with the kind of each value and when it is
// read, so that a diagnosis can tell a key that a run reads from one that it never reads.
#pragma once

#include <span>
#include <string_view>

enum class KeyKind {
  Integer,          // the leading number; an empty quoted value reads as 0
  NonEmptyInteger,  // the leading number, when the value has a byte at least
  Flag,             // on only for "true" in any letter case
  Text,             // the value as it stands
  TypeWord,         // text, uptext or pad
  Date,             // three numbers, one byte between each two
  Template,         // a subject template
  Board,            // a board number 1 to 99: the key counts when it stands with a separator
  NoEffect,         // looked up, and its value used nowhere
};

struct ProfileKey {
  std::string_view section;
  // For KeyKind::Board, the keys 1 to 99.
  std::string_view key;
  KeyKind kind;
  // When the loader reads the key, as a phrase after "it is read only"; empty for always.
  std::string_view readWhen;
};

// Every key that the loader may read.
std::span<const ProfileKey> profileKeys();

// The entry of key in section (a board key of the board sections included), or null.
const ProfileKey* findProfileKey(std::string_view section, std::string_view key);

// The loader reads some key of section.
bool isProfileSection(std::string_view section);

// The board that a key of a board section names: "1" to "99" without leading zeros, else 0.
int boardOfKey(std::string_view key);
