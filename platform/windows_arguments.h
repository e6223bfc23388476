// The arguments of a Windows command line, split as the C runtime splits them for argv.
//
// Windows hands a program one command line; the program splits it. Reading the wide command line
// (so that every name survives) means doing that split here, by the runtime's rules: spaces and
// tabs part arguments outside double quotes; 2n backslashes before a quote give n backslashes and
// the quote opens or closes a quoted stretch; 2n + 1 give n backslashes and a literal quote; other
// backslashes stand as they are; "" inside a quoted stretch is a literal quote. The program's own
// name is read apart: up to the closing quote when it opens with one, else up to a space or a tab,
// backslashes never special (it is a path).
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> splitWindowsCommandLine(std::string_view line);
