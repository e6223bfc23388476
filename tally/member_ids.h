// Member IDs: the ID text of a log record to an ID number, and an ID number to its printed form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/settings.h"
#include "tally/limits.h"

// The ID number of an ID text: 0 for "SYSOP", -1 for "GUEST" and for any text that yields no
// number with a slot in the tables (it is then skipped like a guest's). Member numbers above 42
// move one down when [Env] Pass42 is on. A lookup only: what keeps the highest number seen raises it.
int idNoFromId(std::string_view idText, const Settings& settings);

// The member number of an ID text as "%*[^0123456789]%d" reads it, before the Pass42 shift: a run of
// at least one non-digit, then the digits that follow it. False when the text yields none (it
// begins with a digit or holds none) or its digit run is too long for a 32-bit number.
bool memberNumberOf(std::string_view idText, std::int64_t& number);

// The printed ID of an ID number (0 to MAX_IDS - 1): "SYSOP" for 0, else the [Env] ID_NAM prefix
// and the member number zero-padded to [Env] ID_000 digits, the digits standing at position
// [Env] ID_ENG + [Env] ID_000 - (number of digits).
std::string formatId(int idNo, const Settings& settings);
