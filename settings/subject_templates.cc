// Expanding subject templates: board slots, line ends and the dates of the tally period.
#include "settings/subject_templates.h"

#include <cstdio>

#include "platform/ascii_text.h"

namespace {

// The field of date that a date escape letter names, or null for any other letter.
const std::int64_t* dateField(const DateTime& date, char letter) {
  switch (ascii::upperAscii(letter)) {
    case 'D': return &date.day;
    case 'M': return &date.month;
    case 'Y': return &date.year;
    default: return nullptr;
  }
}

}  // namespace

std::string expandTemplateText(std::string_view subjectTemplate, const DateTime& start, const DateTime& end) {
  std::string text;
  std::size_t at = 0;
  while (at < subjectTemplate.size() && text.size() < SUBJECT_TEXT_MAX - 1) {
    char c = subjectTemplate[at++];
    if (c != '$') {
      text.push_back(c);
      continue;
    }
    if (at == subjectTemplate.size()) break;
    char escape = ascii::upperAscii(subjectTemplate[at++]);
    if (escape == 'B') {
      text += "%d";
    } else if (escape == 'N') {
      text.push_back('\n');
    } else if ((escape == 'S' || escape == 'E') && at < subjectTemplate.size()) {
      const std::int64_t* field = dateField(escape == 'S' ? start : end, subjectTemplate[at]);
      // Any other letter stays in the template, to be read as text in its own right.
      if (field == nullptr) continue;
      ++at;
      char digits[24];
      std::snprintf(digits, sizeof digits, "%02lld", static_cast<long long>(*field));
      text += digits;
    }
  }
  // A date printed by the last step may carry the text past its room.
  if (text.size() > SUBJECT_TEXT_MAX) text.resize(SUBJECT_TEXT_MAX);
  return text;
}

std::string expandTemplate(ProfileFile& profile, const Settings& settings, const char* section, const char* key) {
  std::string subjectTemplate;
  if (!profileFindWhole(profile, section, key, subjectTemplate).hasBytes()) return {};
  return expandTemplateText(subjectTemplate, settings.periodStart, settings.periodEnd);
}
