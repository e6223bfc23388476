// tlz: tallies a BBS host's message log into a ranking report.
#include <string>
#include <vector>

#include "driver/run_driver.h"
#include "platform/console.h"
#include "platform/path_encoding.h"
#include "platform/pending_file.h"

int main(int argc, char** argv) {
  catchStopSignals();
  Console console = processConsole();
  const std::vector<std::string> arguments = programArguments(argc, argv);
  std::vector<const char*> pointers;
  // The pointers borrow the strings in arguments, which stays unchanged until main returns. No
  // null pointer ends the list, so runDriver has to go by the count it is given.
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  int status = runDriver(static_cast<int>(pointers.size()), pointers.data(), console);
  consoleFlush(console);
  return status;
}
