// Path splitting at the start of the last component and the last dot in it.
#include "platform/path_parts.h"

PathParts splitPath(const std::string& path) {
  PathParts parts;
  const std::size_t nameStart = lastComponentStart(path);
  parts.directory = path.substr(0, nameStart);
  std::string name = path.substr(nameStart);
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) {
    parts.baseName = name;
  } else {
    parts.baseName = name.substr(0, dot);
    parts.extension = name.substr(dot);
  }
  return parts;
}

std::string joinPath(const PathParts& parts) { return parts.directory + parts.baseName + parts.extension; }
