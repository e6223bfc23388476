// File names on POSIX: the system's bytes, as they are everywhere.
#include "platform/path_encoding.h"

std::vector<std::string> programArguments(int argc, char** argv) { return {argv, argv + argc}; }

std::filesystem::path pathOfName(const std::string& name) { return name; }

std::string nameOfPath(const std::filesystem::path& path) { return path.string(); }

std::string nameForConsole(const std::string& name, bool) { return name; }
