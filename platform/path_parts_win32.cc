// The last component of a Windows path: after its last "\" or "/", and after a drive or UNC root.
#include "platform/path_parts.h"

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The length of the path's root: "C:" (a "\" after it is a separator like any other), or
// "\\server\share" of a UNC name; 0 for a path without a root of its own.
std::size_t rootLength(const std::string& path) {
  if (path.size() >= 2 && isLetter(path[0]) && path[1] == ':') return 2;
  if (path.size() < 2 || !isSeparator(path[0]) || !isSeparator(path[1])) return 0;
  std::size_t at = 2;
  while (at < path.size() && !isSeparator(path[at])) ++at;
  if (at < path.size()) ++at;
  while (at < path.size() && !isSeparator(path[at])) ++at;
  return at;
}

}  // namespace

std::size_t lastComponentStart(const std::string& path) {
  std::size_t start = rootLength(path);
  for (std::size_t at = start; at < path.size(); ++at) {
    if (isSeparator(path[at])) start = at + 1;
  }
  return start;
}
