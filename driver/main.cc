// tlz: tallies a BBS host's message log into a ranking report.
#include "driver/run_driver.h"
#include "platform/console.h"
#include "platform/pending_file.h"

int main(int argc, char** argv) {
  catchStopSignals();
  Console console = processConsole();
  int status = runDriver(argc, argv, console);
  consoleFlush(console);
  return status;
}
