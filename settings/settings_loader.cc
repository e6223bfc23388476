// The settings loader: locates the profile; reading its keys comes with the profile reader.
#include "settings/settings_loader.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/path_parts.h"

std::optional<Stop> loadSettings(Settings& settings, const std::string& executablePath, Console& console) {
  PathParts parts = splitPath(executablePath);
  parts.extension = ".DEF";
  settings.profilePath = joinPath(parts);
  int fd = ::open(settings.profilePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    consoleText(console, ConsoleStream::Err, "設定ファイルがありません。\n"_con);
    return std::nullopt;
  }
  ::close(fd);
  return std::nullopt;
}
