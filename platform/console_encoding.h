// Which encoding a console stream's fixed texts take: CP932, as the host's files are, or UTF-8 for a
// terminal whose locale is UTF-8, where CP932 would show as garbage.
#pragma once

enum class ConsoleEncoding { Cp932, Utf8 };

// The locale in force (LC_ALL, else LC_CTYPE, else LANG; the first that is set and not empty)
// names UTF-8, as "ja_JP.UTF-8" or "C.utf8" do.
bool localeNamesUtf8(const char* lcAll, const char* lcCtype, const char* lang);

// override (TLZ_CONSOLE_ENCODING) is unset, empty, or one of the values chooseConsoleEncoding knows.
bool consoleEncodingKnown(const char* override);

// The encoding of one stream. override is TLZ_CONSOLE_ENCODING: "cp932" or "utf-8" (also "utf8")
// force one, case ignored; "auto", unset or anything else choose UTF-8 only for a terminal whose
// locale names UTF-8.
ConsoleEncoding chooseConsoleEncoding(const char* override, bool isTerminal, const char* lcAll,
                                      const char* lcCtype, const char* lang);
