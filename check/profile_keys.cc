// The table of the keys that the settings loader reads, in its order.
#include "check/profile_keys.h"

#include <array>

namespace {

// Shared by the rows that depend on the same switch, so that their wording cannot drift apart. The
// text is only shown: nothing in this file evaluates the condition, so a change in the loader has
// to be carried over by hand.
constexpr std::string_view EASY_OFF = "when [Env] Easy is off";
constexpr std::string_view SPLIT_BOARD = "when [Output_Split] Board is not 0";

// The array takes its length from the rows, so a new row needs no count changed. A lookup gives
// the first row that fits, so a section and key pair must stand only once. The "1..99" of the
// Board rows is a label and is never compared with a key.
constexpr std::array KEYS{
    ProfileKey{"Board", "RankUpper?", KeyKind::Integer, ""},
    ProfileKey{"Display", "Period", KeyKind::Integer, ""},
    ProfileKey{"Env", "ID_000", KeyKind::Integer, ""},
    ProfileKey{"Env", "ID_NAM", KeyKind::Text, ""},
    ProfileKey{"Env", "ID_ENG", KeyKind::Integer, ""},
    ProfileKey{"Output", "UpBoard", KeyKind::Integer, ""},
    ProfileKey{"Output_Split", "Board", KeyKind::Integer, ""},
    ProfileKey{"Output_Split", "Hanrei", KeyKind::Integer, ""},
    ProfileKey{"Env", "Easy", KeyKind::Flag, ""},
    ProfileKey{"Env", "Pass42", KeyKind::Flag, ""},
    ProfileKey{"ID", "Sort", KeyKind::Flag, EASY_OFF},
    ProfileKey{"ID", "Rank", KeyKind::Flag, EASY_OFF},
    ProfileKey{"Board", "Sort", KeyKind::Flag, EASY_OFF},
    ProfileKey{"Board", "Rank", KeyKind::Flag, EASY_OFF},
    ProfileKey{"Board", "Calc", KeyKind::Flag, EASY_OFF},
    ProfileKey{"Output_Split", "Split", KeyKind::Flag, EASY_OFF},
    ProfileKey{"ID_hour", "Calc", KeyKind::Flag, EASY_OFF},
    ProfileKey{"ID_hour", "Sort", KeyKind::Flag, EASY_OFF},
    ProfileKey{"ID_hour", "Rank", KeyKind::Flag, "when [Env] Easy is off and [ID_hour] Calc and [ID_hour] Sort are on"},
    ProfileKey{"ID_hour", "RankUpper?", KeyKind::Integer, "when [ID_hour] Rank is read and on"},
    ProfileKey{"ID", "NewRank", KeyKind::Integer, EASY_OFF},
    ProfileKey{"ID", "ResRank", KeyKind::Integer, EASY_OFF},
    ProfileKey{"Output", "UnSym", KeyKind::Flag, ""},
    ProfileKey{"Display", "Silent", KeyKind::Flag, ""},
    ProfileKey{"Output_Split", "BoardNum", KeyKind::NonEmptyInteger, SPLIT_BOARD},
    ProfileKey{"Output_Split", "Subject", KeyKind::NoEffect, SPLIT_BOARD},
    ProfileKey{"ID", "RankUpper?", KeyKind::NonEmptyInteger, "when [ID] Rank or [Env] Easy is on"},
    ProfileKey{"Output", "Type", KeyKind::TypeWord, ""},
    ProfileKey{"Period", "StartDay", KeyKind::Date, ""},
    ProfileKey{"Period", "EndDay", KeyKind::Date, ""},
    ProfileKey{"Subject", "Sign", KeyKind::Template, ""},
    ProfileKey{"Subject", "All", KeyKind::Template, ""},
    ProfileKey{"Subject", "ID", KeyKind::Template, ""},
    ProfileKey{"Subject", "Time", KeyKind::Template, ""},
    ProfileKey{"Subject", "Board", KeyKind::Template, ""},
    ProfileKey{"Subject", "TimeID", KeyKind::Template, ""},
    ProfileKey{"Subject", "NewRank", KeyKind::Template, ""},
    ProfileKey{"Subject", "ResRank", KeyKind::Template, ""},
    ProfileKey{"Subject", "BoardID", KeyKind::Template, "when [Output_Split] Board is 0"},
    ProfileKey{"Subject", "BoardIDSplit", KeyKind::Template, SPLIT_BOARD},
    ProfileKey{"UnSymmetrical_Board", "enable", KeyKind::Flag, "when [Output] UnSym is on"},
    ProfileKey{"UnSymmetrical_Board", "1..99", KeyKind::Board, "when [Output] UnSym is on and enable is not off"},
    ProfileKey{"Symmetrical_Board", "enable", KeyKind::Flag, "when [Output] UnSym is off"},
    ProfileKey{"Symmetrical_Board", "1..99", KeyKind::Board, "when [Output] UnSym is off and enable is not off"},
};

}  // namespace

// The span points into the constant table, so it stays valid for the whole run and keeps the order
// of the rows.
std::span<const ProfileKey> profileKeys() { return KEYS; }

// Works on the characters alone, so no number can overflow: "7" gives 7 and "42" gives 42, while
// "0", "07", "100" and "4x" give 0.
int boardOfKey(std::string_view key) {
  // The test for an empty key must come first, since key[0] is read right after it.
  if (key.empty() || key.size() > 2 || key[0] < '1' || key[0] > '9') return 0;
  if (key.size() == 2 && (key[1] < '0' || key[1] > '9')) return 0;
  // For "42" this is (4 * 10) + 2.
  return key.size() == 1 ? key[0] - '0' : (key[0] - '0') * 10 + (key[1] - '0');
}

// Sections and keys are compared byte for byte, letter case included. The pointer given leads into
// the constant table, so the caller neither owns nor frees it.
const ProfileKey* findProfileKey(std::string_view section, std::string_view key) {
  for (const ProfileKey& entry : KEYS) {
    if (entry.section != section) continue;
    // A Board row fits on the form of the key: "12" misses the "enable" row before it and is found
    // here.
    if (entry.kind == KeyKind::Board ? boardOfKey(key) != 0 : entry.key == key) return &entry;
  }
  return nullptr;
}

// The known sections come from the rows themselves, so a row with a new section is enough to make
// it known.
bool isProfileSection(std::string_view section) {
  for (const ProfileKey& entry : KEYS) {
    if (entry.section == section) return true;
  }
  return false;
}
