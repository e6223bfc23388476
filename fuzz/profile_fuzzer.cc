// Fuzz target: the settings loader (and through it the profile reader, the subject templates and
// the summary) over a profile of arbitrary bytes.
#include <cstdint>
#include <memory>

#include "fuzz_files.h"
#include "settings/settings.h"
#include "settings/settings_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  writeFuzzFile(fuzzFolder() + "/tlz.DEF", data, size);
  auto settings = std::make_unique<Settings>();
  Console console = silentConsole();
  loadSettings(*settings, fuzzFolder() + "/tlz.DEF", console);
  return 0;
}
