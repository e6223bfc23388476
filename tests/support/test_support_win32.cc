// The Windows side of the test helpers: temporary folders, CreateProcessW with the streams in
// files, CP932 through the system's tables.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>

#include "platform/path_encoding.h"
#include "platform/wide_text.h"
#include "support/test_support.h"

TempDir::TempDir() {
  static std::atomic<unsigned> made{0};
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string name = "tlz-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(made++) +
                             "-" + std::to_string(GetTickCount64() % 100000);
    std::error_code error;
    if (std::filesystem::create_directory(base / name, error)) {
      path_ = nameOfPath(base / name);
      return;
    }
  }
  throw std::runtime_error("no temporary folder");
}

namespace {

// One argument as the C runtime's split reads it back: quoted when it holds a blank or a quote (or
// is empty), with the backslashes before a quote, or before the closing one, doubled.
std::string quoted(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  return out + "\"";
}

bool sameNameIgnoringCase(const std::wstring& a, const std::string& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), wideFromUtf8(b).c_str(), -1, TRUE) ==
         CSTR_EQUAL;
}

// The environment block of a child: this process's, with the options' variables set or removed.
std::wstring childEnvironment(const ProgramOptions& options) {
  std::wstring block;
  wchar_t* strings = GetEnvironmentStringsW();
  for (const wchar_t* at = strings; *at != L'\0'; at += wcslen(at) + 1) {
    const std::wstring entry = at;
    // Entries such as "=C:=C:\work" keep the current folder of each drive; their name starts with "=".
    const std::wstring name = entry.substr(0, entry.find(L'=', 1));
    bool replaced = false;
    for (const auto& [key, value] : options.environment) replaced = replaced || sameNameIgnoringCase(name, key);
    if (!replaced) block += entry + L'\0';
  }
  FreeEnvironmentStringsW(strings);
  for (const auto& [key, value] : options.environment) {
    if (!value.empty()) block += wideFromUtf8(key + "=" + value) + L'\0';
  }
  return block + L'\0';
}

HANDLE inheritable(const std::string& name, DWORD access, DWORD creation) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE handle = CreateFileW(wideFromUtf8(name).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              creation, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + name);
  return handle;
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                      const ProgramOptions& options) {
  if (options.stdoutTerminal || options.stderrTerminal) throw std::runtime_error("no pseudo-terminals on Windows");
  TempDir capture;
  const std::string outPath = capture / "out";
  const std::string errPath = capture / "err";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inheritable("NUL", GENERIC_READ, OPEN_EXISTING);
  startup.hStdOutput = inheritable(outPath, GENERIC_WRITE, CREATE_ALWAYS);
  startup.hStdError = inheritable(errPath, GENERIC_WRITE, CREATE_ALWAYS);
  // The program's own name is read up to its closing quote, backslashes never special.
  std::string line = "\"" + (args.empty() ? program : args[0]) + "\"";
  for (std::size_t i = 1; i < args.size(); ++i) line += " " + quoted(args[i]);
  std::wstring commandLine = wideFromUtf8(line);
  std::wstring environment = childEnvironment(options);
  PROCESS_INFORMATION process{};
  // Under wine on a busy machine a process now and then fails to start at all: it is tried again,
  // a few times, before the run counts as one that did not start.
  constexpr int STARTS_TRIED = 4;
  BOOL started = FALSE;
  for (int attempt = 0; attempt < STARTS_TRIED && !started; ++attempt) {
    if (attempt > 0) Sleep(250);
    started = CreateProcessW(wideFromUtf8(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                             CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(),
                             wideFromUtf8(cwd).c_str(), &startup, &process);
  }
  CloseHandle(startup.hStdInput);
  CloseHandle(startup.hStdOutput);
  CloseHandle(startup.hStdError);
  ProgramRun run;
  if (started) {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    run.status = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  run.out = readFile(outPath);
  run.err = readFile(errPath);
  return run;
}

int openFolderAsFile(const std::string& path) {
  HANDLE folder = CreateFileW(wideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return -1;
  return _open_osfhandle(reinterpret_cast<intptr_t>(folder), _O_RDONLY | _O_BINARY);
}

std::string toCp932(const std::string& utf8) {
  const std::wstring wide = wideFromUtf8(utf8);
  BOOL lost = FALSE;
  const int length = WideCharToMultiByte(932, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, &lost);
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(932, 0, wide.data(), static_cast<int>(wide.size()), out.data(), length, nullptr, &lost);
  if (lost) throw std::runtime_error("text without a CP932 form");
  return out;
}
