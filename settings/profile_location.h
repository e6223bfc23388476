// Where the profile of an executable lies: its base name with ".DEF", in the executable's directory.
#pragma once

#include <string>

// The profile path for the executable at executablePath. The exact name wins; when no file has it,
// a file whose name matches it ignoring ASCII case is taken (DOS names are case-blind, so TLZ.DEF
// serves tlz), the first in byte order. Directories are never taken. With no match the exact path
// is given, and opening it fails.
std::string locateProfile(const std::string& executablePath);
