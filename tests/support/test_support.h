// Helpers shared by the tests: temporary folders, files, running the program, capturing the console.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// What the name of a program file ends with on this system, and whether a program's streams can
// be given pseudo-terminals (ProgramOptions).
#ifdef _WIN32
inline constexpr const char* PROGRAM_SUFFIX = ".exe";
inline constexpr bool PSEUDO_TERMINALS = false;
#else
inline constexpr const char* PROGRAM_SUFFIX = "";
inline constexpr bool PSEUDO_TERMINALS = true;
#endif

// Files by their names as the program takes them (UTF-8 on Windows: platform/path_encoding.h).
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

// What one run of a program printed and returned.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

// How a program is started: its environment and which of its streams write to a terminal.
struct ProgramOptions {
  // Variables set (or, with an empty value, removed) on top of this process's environment.
  std::vector<std::pair<std::string, std::string>> environment;
  // The stream goes to a pseudo-terminal (output processing off, so bytes arrive as written); POSIX
  // only.
  bool stdoutTerminal = false;
  bool stderrTerminal = false;
};

// Runs program with args (argv[0] is program) in folder cwd and collects its output and status.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                      const ProgramOptions& options = {});

// A console whose two streams go to files in a folder of its own, read back with out() and err().
class CapturedConsole {
 public:
  CapturedConsole();
  ~CapturedConsole();
  CapturedConsole(const CapturedConsole&) = delete;
  CapturedConsole& operator=(const CapturedConsole&) = delete;
  Console& console() { return console_; }
  std::string out();
  std::string err();

 private:
  TempDir dir_;
  Console console_;
};

// A descriptor of the folder at path, open as a file: every read from it fails.
int openFolderAsFile(const std::string& path);

// The CP932 bytes of a UTF-8 text (for expected texts built at run time in tests).
std::string toCp932(const std::string& utf8);

// A copy of the built tlz in dir/bin (tlz.exe on Windows), with the profile text (when not null) beside it as tlz.DEF,
// and a work folder dir/work for the log and the report. Returns the program's path.
std::string installTlz(const TempDir& dir, const std::string* profile);

// Runs the installed tlz in dir/work with the arguments after the program name, with
// XDG_CONFIG_HOME set to dir/config unless options set it.
ProgramRun runTlz(const TempDir& dir, const std::vector<std::string>& args, const ProgramOptions& options = {});

// Writes dir/MSG.LOG with the project's log generator (tools/make_log) and the given options, and
// returns its path.
std::string makeLogFile(const TempDir& dir, const std::vector<std::string>& options);

// Every window guard slot that is free, taken for as long as it lives: a reader that maps a window
// meanwhile finds none and reads its file instead.
class GuardSlotsTaken {
 public:
  GuardSlotsTaken();
  ~GuardSlotsTaken();
  GuardSlotsTaken(const GuardSlotsTaken&) = delete;
  GuardSlotsTaken& operator=(const GuardSlotsTaken&) = delete;

 private:
  // Stand-ins for windows, one byte each, never touched.
  char stand_[1024] = {};
  std::size_t taken_ = 0;
};

// The text with every LF stored as CR LF, as the report file holds it.
std::string crlf(const std::string& text);

// The console output with the number of every "Available memory N bytes." line written as 0.
std::string maskMemory(const std::string& console);
