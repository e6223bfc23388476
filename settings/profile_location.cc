// Finding the profile beside the executable, its name matched ignoring ASCII case when need be.
#include "settings/profile_location.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/path_encoding.h"
#include "platform/path_parts.h"

namespace {

// Something of that name that can be read as a file: it exists and is not a directory.
bool isFile(const std::string& path) {
  std::error_code error;
  std::filesystem::file_status status = std::filesystem::status(pathOfName(path), error);
  return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

// The profile of that name in the user's configuration folder, or empty when neither variable
// names a folder.
std::string userProfile(const std::string& name, const char* xdgConfigHome, const char* home) {
  if (xdgConfigHome != nullptr && xdgConfigHome[0] != '\0') return std::string(xdgConfigHome) + "/tlz/" + name;
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/tlz/" + name;
  return "";
}

}  // namespace

ProfilePlaces profilePlaces(const std::string& executablePath, const char* xdgConfigHome, const char* home) {
  PathParts parts = splitPath(executablePath);
  parts.extension = ".DEF";
  return {joinPath(parts), parts.directory.empty() ? "." : parts.directory,
          userProfile(parts.baseName + parts.extension, xdgConfigHome, home)};
}

std::string locateProfile(const std::string& executablePath, const char* xdgConfigHome, const char* home) {
  const ProfilePlaces places = profilePlaces(executablePath, xdgConfigHome, home);
  const std::string& exact = places.exact;
  if (isFile(exact)) return exact;

  PathParts parts = splitPath(executablePath);
  parts.extension = ".DEF";
  const std::string wanted = parts.baseName + parts.extension;
  const std::string& folder = places.folder;
  std::optional<std::string> first;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(pathOfName(folder), error), end; !error && entry != end;
       entry.increment(error)) {
    std::string name = nameOfPath(entry->path().filename());
    // std::string orders by unsigned bytes.
    if (!sameIgnoringAsciiCase(name, wanted) || (first && !(name < *first))) continue;
    if (isFile(parts.directory + name)) first = name;
  }
  if (first) return parts.directory + *first;
  return !places.user.empty() && isFile(places.user) ? places.user : exact;
}
