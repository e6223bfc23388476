// What the fuzz targets share: a private folder for the files an input becomes, and a silent console.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console.h"

// A folder of this process's own, made once.
inline const std::string& fuzzFolder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/tlz-fuzz-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    return std::string(pattern);
  }();
  return folder;
}

inline void writeFuzzFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

// A console whose two streams go nowhere.
inline Console silentConsole() {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  Console console;
  console.out = sink;
  console.err = sink;
  return console;
}
