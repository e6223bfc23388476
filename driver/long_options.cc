// The long options: a table of the names the program knows, read before the banner.
#include "driver/long_options.h"

#include <string_view>

namespace {

// What a long option does; a new option is a new row in longOptions and a case below.
enum class LongOptionKind { Help, Version, Profile, Html, Check };

// The name includes its two leading dashes and is compared whole, without the "=FILE" part.
struct LongOption {
  std::string_view name;
  LongOptionKind kind;
  // The option takes a file: "--name=FILE" or "--name FILE".
  bool takesFile;
};

// Names must match in full and in this letter case, so "--prof" is not taken for "--profile". The
// help text is written separately and needs its own entry for a new row.
constexpr LongOption longOptions[] = {
    {"--help", LongOptionKind::Help, false},
    {"--version", LongOptionKind::Version, false},
    {"--profile", LongOptionKind::Profile, true},
    {"--html", LongOptionKind::Html, true},
    {"--check", LongOptionKind::Check, false},
};

const char tryHelp[] = "Try 'tlz --help' for more information.\n";

// The length test keeps out a bare "--", which ends the options; "-N" fails the prefix test and
// stays a switch group.
bool isLongOption(std::string_view argument) { return argument.size() > 2 && argument.substr(0, 2) == "--"; }

const LongOption* findOption(std::string_view name) {
  for (const LongOption& option : longOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Takes the options read so far by value and hands them back with the refusal, so a caller can
// move its own in and return the result at once.
OptionsRead refuse(OptionsRead read, std::string reason) {
  read.verdict = OptionsVerdict::Refused;
  read.refusal = "tlz: " + reason + "\n" + tryHelp;
  return read;
}

}  // namespace

// Goes through the arguments once, left to right, and the first help, version or refusal ends the
// reading. So "--help --bogus" gives the help, while "--bogus --help" is refused.
OptionsRead readLongOptions(int argc, const char* const* argv) {
  OptionsRead read;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // Leaves i on the "--" itself, which the last loop then steps over.
    if (argument == "--") break;
    // Everything that is not a long option is kept in its order, a lone "-" and an empty argument
    // included; sorting switches from names is left to the later parsing.
    if (!isLongOption(argument)) {
      read.arguments.switchesAndNames.emplace_back(argument);
      continue;
    }
    const std::size_t equals = argument.find('=');
    // Only the first '=' splits, so "--html=a=b" names the file "a=b". Without an '=', equals is
    // npos and substr gives the whole argument.
    const LongOption* option = findOption(argument.substr(0, equals));
    // The null test has to stand before the use of option. A value given to an option that takes
    // none, as in "--check=yes", is refused with the same message as an unknown name.
    if (option == nullptr || (equals != std::string_view::npos && !option->takesFile)) {
      return refuse(std::move(read), "unknown option '" + std::string(argument) + "'");
    }
    std::string file;
    if (option->takesFile) {
      if (equals != std::string_view::npos) {
        file = argument.substr(equals + 1);
      } else if (i + 1 < argc) {
        // The next argument is taken whatever it looks like, so "--html --check" writes to a file
        // called "--check". Moving i on keeps it from being read a second time as an option or a
        // name.
        file = argv[++i];
      }
      // One test covers "--html=", an empty next argument and an option that stands last with
      // nothing after it.
      if (file.empty()) return refuse(std::move(read), "option '" + std::string(option->name) + "' needs a file name");
    }
    switch (option->kind) {
      case LongOptionKind::Help:
        read.verdict = OptionsVerdict::Help;
        return read;
      case LongOptionKind::Version:
        read.verdict = OptionsVerdict::Version;
        return read;
      case LongOptionKind::Profile:
        // A repeated option replaces the earlier file, so the last one given counts.
        read.profile = file;
        break;
      case LongOptionKind::Html:
        read.html = file;
        break;
      case LongOptionKind::Check:
        // Unlike help and version, this does not end the reading: later options and names still
        // count.
        read.check = true;
        break;
    }
  }
  // The step before the loop passes over the "--". When there was none, i is already argc, so the
  // loop does not run. Names kept here are never tested for a leading '-' or '/' in this function.
  for (++i; i < argc; ++i) read.arguments.namesOnly.emplace_back(argv[i]);
  return read;
}

// The adjacent literals join into one string, so each line needs its own "\n".
std::string helpText() {
  return "Usage: tlz [OPTION]... LOGFILE [REPORTFILE]\n"
         "   or: tlz --check [--profile FILE] [-N] [LOGFILE]\n"
         "Tally a BBS host's message log (Shift-JIS) into a ranking report (CP932).\n"
         "REPORTFILE defaults to LOGFILE with the extension .RNK. The report replaces an existing\n"
         "file only when the run succeeds.\n"
         "\n"
         "  -N, /N            count member number 42 as an ordinary number ([Env] Pass42 off)\n"
         "  -?, /?            show the short usage text (status 255)\n"
         "      --profile=FILE, --profile FILE\n"
         "                    read the profile FILE instead of looking for one\n"
         "      --html=FILE, --html FILE\n"
         "                    also write the tally as a web page with charts (UTF-8 HTML) to\n"
         "                    FILE, put in place like the report only when the run succeeds\n"
         "      --check       write no report: tell what a run would do with the profile and the\n"
         "                    log, and why its report would be empty or smaller than expected\n"
         "                    (status 0 nothing to tell, 1 something needs attention, 2 the log\n"
         "                    cannot be opened)\n"
         "      --help        show this help and exit\n"
         "      --version     show the version and exit\n"
         "  --                every later argument is a file name\n"
         "\n"
         "Without --profile, the profile is the executable's base name with .DEF (tlz.DEF):\n"
         "beside the executable (the exact name, then the name in any letter case), else\n"
         "$XDG_CONFIG_HOME/tlz/tlz.DEF ($HOME/.config/tlz/tlz.DEF when XDG_CONFIG_HOME is unset\n"
         "or empty). Without a profile every default applies.\n"
         "\n"
         "Environment:\n"
         "  TLZ_CONSOLE_ENCODING  cp932, utf-8 or auto (the default): the console's texts\n"
         "  TLZ_THREADS           threads that read the log, 1 to 64\n"
         "\n"
         "Exit status: 0 report written; 1 bad command line or option; 2 log cannot be opened;\n"
         "3 report cannot be created; 4 log could not be read; 5 report could not be written;\n"
         "6 board-by-board report failed; 7 no message in the period and boards; 10 no board\n"
         "selected; 42, 100 out of memory; 255 usage text shown or memory damaged;\n"
         "128 + N ended by signal N (SIGINT, SIGTERM, SIGHUP).\n"
         "\n"
         "Full manual: man tlz\n";
}

// Starting from a std::string makes each + a string join, which two plain character arrays would
// not allow.
std::string versionLine() { return std::string("tlz ") + TLZ_VERSION_TEXT + "\n"; }
