// Values as the report's formats print them: names that may be absent, full counts, whole averages.
#pragma once

#include <cstdint>

#include "tally/tally_tables.h"

// Totals and sums are 64-bit; the formats print them with "%llu" (an unsigned long is 32 bits on
// Windows).
inline unsigned long long fullCount(std::uint64_t count) { return static_cast<unsigned long long>(count); }

// The handle of an ID number; every listed ID has one, but a missing one prints as an empty text.
inline const char* handleText(const TallyTables& tables, int idNo) {
  const auto& handle = tables.idHandle[idNo];
  return handle ? handle->c_str() : "";
}

// The name of the board at index board (number - 1); empty when none was recorded.
inline const char* boardNameText(const TallyTables& tables, int board) {
  const auto& name = tables.boardName[board];
  return name ? name->c_str() : "";
}

// An average as a whole number, the fraction dropped; 0 for an empty group rather than a division
// by zero.
inline unsigned long long wholeQuotient(std::uint64_t sum, int count) {
  return count > 0 ? fullCount(sum / static_cast<std::uint64_t>(count)) : 0;
}
