// Texts and numbers as a page shows them: escaped for HTML, and formatted as the report formats them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// UTF-8 text escaped for HTML text and attribute values: & < > " ' as references, and every control
// character but tab and line feed, which a page may not hold, as U+FFFD.
std::string escapeHtml(std::string_view utf8);

// A CP932 text from the log (a handle, a board name), in UTF-8 and escaped.
std::string logText(std::string_view cp932);

// A number of at least two digits, zero-padded, as "%02d" prints it (hours, months, days).
std::string twoDigits(std::int64_t value);

// A number with the given decimals, as "%.*f" prints it (std::to_chars converts alike, faster).
std::string decimals(double value, int places);
