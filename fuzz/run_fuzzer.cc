// Fuzz target: a whole run, with the profile, the log and the command line carved from one input.
//
// Input layout: byte 0 holds switches (bit 0: "-N", bit 1: an explicit report name, bit 2: "-?",
// bit 3: the report on /dev/full), bytes 1-2 the profile's length (little-endian, cut to what is
// there), then the profile, then the log.
#include <cstdint>
#include <string>
#include <vector>

#include "driver/run_driver.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::string& folder = fuzzFolder();
  std::uint8_t switches = data[0];
  std::size_t profileLength = static_cast<std::size_t>(data[1]) | static_cast<std::size_t>(data[2]) << 8;
  data += 3;
  size -= 3;
  if (profileLength > size) profileLength = size;
  writeFuzzFile(folder + "/tlz.DEF", data, profileLength);
  writeFuzzFile(folder + "/MSG.LOG", data + profileLength, size - profileLength);

  std::vector<std::string> args = {folder + "/tlz", folder + "/MSG.LOG"};
  if (switches & 1) args.push_back("-N");
  if (switches & 8) {
    args.push_back("/dev/full");
  } else if (switches & 2) {
    args.push_back(folder + "/OUT.TXT");
  }
  if (switches & 4) args.push_back("/?");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());

  Console console = silentConsole();
  runDriver(static_cast<int>(argv.size()), argv.data(), console);
  return 0;
}
