// Splitting a path into directory, base name and extension, and joining them again.
//
// On POSIX only "/" parts the components. On Windows "\" and "/" both do, and the directory holds
// the path's root as well: a drive ("C:" or "C:\") or a UNC share ("\\server\share\"). Names are
// UTF-8 inside the program on Windows (platform/path_encoding.h), where a 0x5C byte is always a
// "\": the trail byte 0x5C of a CP932 character (ソ, 表, 能) never reaches the split.
#pragma once

#include <string>

struct PathParts {
  // The root and everything up to and including the last separator; empty when there is none.
  std::string directory;
  // The last component up to its last dot (all of it when it has no dot).
  std::string baseName;
  // The last component from its last dot on, the dot included; empty when it has no dot.
  std::string extension;
};

// Where the last component of path starts: after its last separator and after its root.
std::size_t lastComponentStart(const std::string& path);

PathParts splitPath(const std::string& path);
std::string joinPath(const PathParts& parts);
