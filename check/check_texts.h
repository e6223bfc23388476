// How a diagnosis writes numbers, dates and bytes from the files into its English lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/settings.h"

// Bytes from a profile or a log as they stand, but for control characters, which are written as
// \n, \t or \xNN so that a finding stays one line.
std::string shown(std::string_view bytes);

// A whole number with a comma between each three digits: 20,000.
std::string withCommas(std::uint64_t number);

// "1 line", "6,776 lines".
std::string counted(std::uint64_t number, std::string_view noun);

// A date as yyyy/mm/dd, and a date-time as yyyy/mm/dd hh:mm:ss.
std::string shownDate(const DateTime& date);
std::string shownDateTime(const DateTime& time);
