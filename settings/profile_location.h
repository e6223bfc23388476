// Where the profile of an executable lies: its base name with ".DEF", in the executable's directory,
// else in the user's configuration folder.
#pragma once

#include <string>

// The profile path for the executable at executablePath. The exact name beside it wins; when no
// file has it, a file whose name matches it ignoring ASCII case is taken (DOS names are case-blind,
// so TLZ.DEF serves tlz), the first in byte order. Next comes the exact name in the folder "tlz" of
// the user's configuration folder: xdgConfigHome (XDG_CONFIG_HOME), or home's ".config" (HOME) when
// that is null or empty. Directories are never taken. With no match the exact path beside the
// executable is given, and opening it fails.
std::string locateProfile(const std::string& executablePath, const char* xdgConfigHome, const char* home);

// The places that locateProfile looks at, in its order: the exact path beside the executable, the
// folder in which a name matching it ignoring case is looked for, and the user's profile (empty
// when neither variable names a folder).
struct ProfilePlaces {
  std::string exact;
  std::string folder;
  std::string user;
};

ProfilePlaces profilePlaces(const std::string& executablePath, const char* xdgConfigHome, const char* home);
