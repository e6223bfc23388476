// The POSIX side of the test helpers: mkdtemp, posix_spawn with pseudo-terminals, iconv.
#include <fcntl.h>
#include <iconv.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "support/test_support.h"

// Creates the temporary folders and runs a child process with its output caught in files or on a
// pseudo-terminal. A run prepares the streams, the folder and the environment as spawn actions,
// starts the child, empties the terminal, and only then waits for the exit status. The captured
// files lie in a folder apart from the child's working folder, so they do not show up among its
// files.
TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tlz-test-XXXXXX").string();
  // mkdtemp writes the final name over the X's, so it needs a writable buffer ending in a null.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = buffer.data();
}

namespace {

// The environment of a child: this process's, with the options' variables set or removed.
std::vector<std::string> childEnvironment(const ProgramOptions& options) {
  std::vector<std::string> variables;
  for (char** at = environ; *at != nullptr; ++at) {
    std::string entry = *at;
    std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& [key, value] : options.environment) replaced = replaced || key == name;
    if (!replaced) variables.push_back(entry);
  }
  // Empty values are skipped here and their old entries were dropped above, which removes the
  // variable.
  for (const auto& [key, value] : options.environment) {
    if (!value.empty()) variables.push_back(key + "=" + value);
  }
  return variables;
}

// Reads until the end or an error, so it blocks while any process still holds the other side open.
std::string drain(int fd) {
  std::string bytes;
  char chunk[4096];
  for (;;) {
    ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // EIO once the terminal's other side is closed
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  return bytes;
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                      const ProgramOptions& options) {
  TempDir capture;
  std::string outPath = capture / "out";
  std::string errPath = capture / "err";
  int terminal = -1;
  int terminalSide = -1;
  if (options.stdoutTerminal || options.stderrTerminal) {
    if (::openpty(&terminal, &terminalSide, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
    struct termios modes;
    ::tcgetattr(terminalSide, &modes);
    // With OPOST on, the terminal could turn each LF into CR LF.
    modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    ::tcsetattr(terminalSide, TCSANOW, &modes);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.stdoutTerminal) {
    posix_spawn_file_actions_adddup2(&actions, terminalSide, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  if (options.stderrTerminal) {
    posix_spawn_file_actions_adddup2(&actions, terminalSide, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  // The actions run in the order added: the duplicates on 1 and 2 exist by now, so the child can
  // drop the original descriptors.
  if (terminal >= 0) {
    posix_spawn_file_actions_addclose(&actions, terminal);
    posix_spawn_file_actions_addclose(&actions, terminalSide);
  }
  // Comes after the opens, so the capture paths are not resolved against cwd.
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> variables = childEnvironment(options);
  std::vector<char*> envp;
  // These pointers borrow from variables, which must stay unchanged until the spawn.
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  pid_t pid;
  ProgramRun run;
  // Returns an error number rather than setting errno. When it is not 0 there is no child, and the
  // status stays -1.
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  std::string terminalBytes;
  // The parent's copy of the terminal side is closed first, or drain would never see the end.
  // Draining comes before the wait because a child that fills the terminal's buffer would block
  // and never exit.
  if (terminal >= 0) {
    ::close(terminalSide);
    if (spawned == 0) terminalBytes = drain(terminal);
    ::close(terminal);
  }
  if (spawned == 0) {
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    // A child ended by signal 9 gives 137, as a shell reports it.
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  }
  run.out = options.stdoutTerminal ? terminalBytes : readFile(outPath);
  // With both streams on the one terminal their bytes arrive mixed; they all go to out and err
  // stays empty.
  run.err = options.stderrTerminal ? (options.stdoutTerminal ? "" : terminalBytes) : readFile(errPath);
  return run;
}

// Returns -1 when the folder cannot be opened; otherwise the caller closes the descriptor.
int openFolderAsFile(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_DIRECTORY); }

std::string toCp932(const std::string& utf8) {
  iconv_t conversion = iconv_open("CP932", "UTF-8");
  if (conversion == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP932 conversion");
  // CP932 needs no more bytes than UTF-8 for a character, so this is room enough.
  std::string out(utf8.size() + 1, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  std::size_t done = iconv(conversion, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(conversion);
  if (done == static_cast<std::size_t>(-1)) throw std::runtime_error("text without a CP932 form");
  // iconv lowered outLeft by the bytes it wrote: for "ボ", 3 bytes in, the buffer of 4 has 2 left
  // and is cut to 2.
  out.resize(out.size() - outLeft);
  return out;
}
