// The fixed sizes of the tally: member ID numbers, boards and hours of the day.
#pragma once

// ID numbers run from 0 (the operator, "SYSOP") to MAX_IDS - 1.
inline constexpr int MAX_IDS = 2000;
// Boards carry the numbers 1 to MAX_BOARDS and are stored at index number - 1.
inline constexpr int MAX_BOARDS = 99;
// Hour slots 0 to 23, from the hour of a message's time stamp.
inline constexpr int MAX_HOURS = 24;
