// Splitting a path into directory, base name and extension, and joining them again (Linux rules).
#pragma once

#include <string>

struct PathParts {
  // Everything up to and including the last '/'; empty when there is none.
  std::string directory;
  // The last component up to its last dot (all of it when it has no dot).
  std::string baseName;
  // The last component from its last dot on, the dot included; empty when it has no dot.
  std::string extension;
};

PathParts splitPath(const std::string& path);
std::string joinPath(const PathParts& parts);
