// Subject templates: the [Subject] texts of upload articles, with their '$' escapes expanded.
//
// Escapes ('$' and the letters after it in any ASCII case): $B gives "%d", a slot for the board
// number of a board-by-board article; $N a line end; $SD, $SM, $SY the day, month and year of the
// period's start and $ED, $EM, $EY those of its end, at least two digits each. Any other character
// after '$' is dropped with it; after $S or $E it is read as template text of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "settings/profile_file.h"
#include "settings/settings.h"

// The longest subject text; the expansion stops once the text holds SUBJECT_TEXT_MAX - 1 bytes.
inline constexpr std::size_t SUBJECT_TEXT_MAX = 80;

// The text of a template, with the date escapes taken from start and end.
std::string expandTemplateText(std::string_view subjectTemplate, const DateTime& start, const DateTime& end);

// The text of the template of key in section, read whole from the open profile, with the date
// escapes taken from the period in settings; empty when the key gives no value of one byte or more.
std::string expandTemplate(ProfileFile& profile, const Settings& settings, const char* section, const char* key);
