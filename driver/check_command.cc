// From the arguments of tlz --check to the diagnosis: the profile, the log and the switch N.
#include "driver/check_command.h"

#include <cstdlib>

#include "check/check_run.h"
#include "driver/command_line.h"
#include "driver/scan_threads.h"
#include "settings/profile_location.h"

int runCheckCommand(const OptionsRead& options, const std::string& executablePath, Console& console) {
  CheckRequest request;
  std::vector<std::string> names;
  for (const std::string& argument : options.arguments.switchesAndNames) {
    if (argument.empty()) continue;
    if (!isSwitchGroup(argument)) {
      names.push_back(argument);
    } else if (argument.find_first_of("Nn", 1) != std::string::npos) {
      request.pass42Off = true;
    }
  }
  for (const std::string& name : options.arguments.namesOnly) {
    if (!name.empty()) names.push_back(name);
  }
  if (names.size() > 1) {
    consoleBytes(console, ConsoleStream::Err,
                 "tlz: --check reads one log and writes no report: '" + names[1] +
                     "' is one name too many\nTry 'tlz --help' for more information.\n");
    return 1;
  }
  if (!names.empty()) request.logName = names.front();

  const char* xdgConfigHome = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  if (options.profile) {
    request.profilePath = *options.profile;
    request.profilePlaces = {*options.profile};
  } else {
    request.profilePath = locateProfile(executablePath, xdgConfigHome, home);
    const ProfilePlaces places = profilePlaces(executablePath, xdgConfigHome, home);
    request.profilePlaces = {places.exact, "a name like it in any letter case in " + places.folder};
    if (!places.user.empty()) request.profilePlaces.push_back(places.user);
  }
  // The log is not open yet; the check's scan and byte pass cut it into parts by its size.
  request.threads = scanPlanFor(std::getenv("TLZ_THREADS"), machineScanThreads(DOS_SIZE_UNKNOWN)).threads;
  return runCheck(request, console);
}
