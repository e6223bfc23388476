// tlz: tallies a BBS host's message log into a ranking report.
#include "driver/run_driver.h"
#include "platform/console.h"

int main(int argc, char** argv) {
  Console console = processConsole();
  int status = runDriver(argc, argv, console);
  consoleFlush(console);
  return status;
}
