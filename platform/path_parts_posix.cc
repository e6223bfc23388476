// The last component of a POSIX path: after its last "/".
#include "platform/path_parts.h"

std::size_t lastComponentStart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}
