// File helpers, console capture and runs of the installed program for the tests; the system's side
// (temporary folders, running a program, CP932) is in test_support_posix.cc and test_support_win32.cc.
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/path_encoding.h"
#include "platform/mapped_window_guard.h"

// Gives each test its own folder, installs and runs the program inside it, and reads back what was
// written. A test calls installTlz before runTlz on the same folder, since the run expects the
// program in bin and starts in work. Files are handled as raw bytes, so line ends compare exactly.
// Cleanup ignores errors, because a destructor must not throw.
TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(pathOfName(path), std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file that did not open also fails the write, so this one check covers both.
  if (!file) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened reads as an empty string, with no error.
std::string readFile(const std::string& path) {
  std::ifstream file(pathOfName(path), std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

bool fileExists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(pathOfName(path), ignored);
}

// Files in a folder of the console's own: std::tmpfile fails when many tests run at once, and on
// Windows it writes to the root of the drive.
CapturedConsole::CapturedConsole() {
  console_.out = std::fopen((dir_ / "out").c_str(), "w+b");
  console_.err = std::fopen((dir_ / "err").c_str(), "w+b");
  if (console_.out == nullptr || console_.err == nullptr) throw std::runtime_error("cannot capture the console");
}

// The streams are closed before the member dir_ removes its folder; Windows would refuse to delete
// open files.
CapturedConsole::~CapturedConsole() {
  std::fclose(console_.out);
  std::fclose(console_.err);
}

namespace {
std::string contentsOf(std::FILE* file) {
  std::fflush(file);
  // The position after the last write is the size, so the stream must stand at its end on entry.
  long end = std::ftell(file);
  std::string bytes(static_cast<std::size_t>(end), '\0');
  std::rewind(file);
  std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  bytes.resize(got);
  // Back to the end, so that later output is appended and the next call returns everything from
  // the start again. C also requires a seek between reading and writing one stream.
  std::fseek(file, 0, SEEK_END);
  return bytes;
}
}  // namespace

std::string CapturedConsole::out() { return contentsOf(console_.out); }
std::string CapturedConsole::err() { return contentsOf(console_.err); }

std::string installTlz(const TempDir& dir, const std::string* profile) {
  std::filesystem::create_directories(dir / "bin");
  std::filesystem::create_directories(dir / "work");
  std::string program = dir / ("bin/tlz" + std::string(PROGRAM_SUFFIX));
  std::filesystem::copy_file(TLZ_BINARY, program, std::filesystem::copy_options::overwrite_existing);
  // With a null profile, a tlz.DEF left by an earlier install in this folder stays.
  if (profile != nullptr) writeFile(dir / "bin/tlz.DEF", *profile);
  return program;
}

ProgramRun runTlz(const TempDir& dir, const std::vector<std::string>& args, const ProgramOptions& options) {
  std::vector<std::string> argv = {dir / ("bin/tlz" + std::string(PROGRAM_SUFFIX))};
  argv.insert(argv.end(), args.begin(), args.end());
  // A profile in the user's configuration folder of the machine must not reach the run.
  ProgramOptions hermetic = options;
  // A variable given with an empty value counts as given, so a test can run with it removed.
  bool given = false;
  for (const auto& [key, value] : options.environment) given = given || key == "XDG_CONFIG_HOME";
  if (!given) hermetic.environment.emplace_back("XDG_CONFIG_HOME", dir / "config");
  return runProgram(argv[0], argv, dir / "work", hermetic);
}

// "Available memory 5120 bytes." becomes "Available memory 0 bytes.": the text up to the digits is
// copied, a 0 replaces them, and the search resumes after them.
std::string maskMemory(const std::string& console) {
  static const std::string label = "Available memory ";
  std::string masked;
  std::size_t at = 0;
  for (std::size_t found; (found = console.find(label, at)) != std::string::npos;) {
    std::size_t digits = found + label.size();
    std::size_t end = digits;
    while (end < console.size() && console[end] >= '0' && console[end] <= '9') ++end;
    masked += console.substr(at, digits - at) + "0";
    at = end;
  }
  return masked + console.substr(at);
}

// Expects bare LF: a CR LF already in the text would become CR CR LF.
std::string crlf(const std::string& text) {
  std::string stored;
  for (char c : text) {
    if (c == '\n') stored += '\r';
    stored += c;
  }
  return stored;
}

std::string makeLogFile(const TempDir& dir, const std::vector<std::string>& options) {
  const std::string path = dir / "MSG.LOG";
  std::vector<std::string> args = {TLZ_MAKE_LOG, "--output", path};
  args.insert(args.end(), options.begin(), options.end());
  ProgramRun run = runProgram(TLZ_MAKE_LOG, args, dir.path());
  // Not fatal: the test is marked failed but goes on with the path.
  EXPECT_EQ(run.status, 0) << run.err;
  return path;
}

GuardSlotsTaken::GuardSlotsTaken() {
  while (taken_ < sizeof(stand_) && guardWindow(&stand_[taken_], 1)) ++taken_;
}

// Frees exactly the addresses the constructor registered, which are the first taken_ bytes.
GuardSlotsTaken::~GuardSlotsTaken() {
  for (std::size_t i = 0; i < taken_; ++i) unguardWindow(&stand_[i]);
}
