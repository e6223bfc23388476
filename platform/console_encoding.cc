// The console encoding rule: TLZ_CONSOLE_ENCODING, else a UTF-8 locale on a terminal.
#include "platform/console_encoding.h"

#include <strings.h>

#include <cstring>
#include <initializer_list>

namespace {

bool isSet(const char* value) { return value != nullptr && value[0] != '\0'; }

bool containsIgnoringCase(const char* text, const char* word) {
  std::size_t length = std::strlen(word);
  for (const char* at = text; *at != '\0'; ++at) {
    if (strncasecmp(at, word, length) == 0) return true;
  }
  return false;
}

}  // namespace

bool localeNamesUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
  const char* locale = isSet(lcAll) ? lcAll : isSet(lcCtype) ? lcCtype : lang;
  if (!isSet(locale)) return false;
  return containsIgnoringCase(locale, "UTF-8") || containsIgnoringCase(locale, "UTF8");
}

bool consoleEncodingKnown(const char* override) {
  if (!isSet(override)) return true;
  for (const char* known : {"cp932", "utf-8", "utf8", "auto"}) {
    if (strcasecmp(override, known) == 0) return true;
  }
  return false;
}

ConsoleEncoding chooseConsoleEncoding(const char* override, bool isTerminal, const char* lcAll,
                                      const char* lcCtype, const char* lang) {
  if (isSet(override)) {
    if (strcasecmp(override, "cp932") == 0) return ConsoleEncoding::Cp932;
    if (strcasecmp(override, "utf-8") == 0 || strcasecmp(override, "utf8") == 0) return ConsoleEncoding::Utf8;
  }
  if (isTerminal && localeNamesUtf8(lcAll, lcCtype, lang)) return ConsoleEncoding::Utf8;
  return ConsoleEncoding::Cp932;
}
