// File names on Windows: UTF-8 inside, UTF-16 at the system's calls, the arguments from the wide
// command line.
#include "platform/path_encoding.h"

#include <windows.h>

#include "platform/wide_text.h"
#include "platform/windows_arguments.h"

std::vector<std::string> programArguments(int, char**) {
  return splitWindowsCommandLine(utf8FromWide(GetCommandLineW()));
}

std::filesystem::path pathOfName(const std::string& name) { return wideFromUtf8(name); }

std::string nameOfPath(const std::filesystem::path& path) { return utf8FromWide(path.native()); }

std::string nameForConsole(const std::string& name, bool utf8) {
  return utf8 ? name : bytesFromWide(wideFromUtf8(name), 932);
}
