// The console of a Windows process: UTF-16 through WriteConsoleW on a real console, the bytes as
// they are (in binary mode) when a stream is redirected.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdlib>

#include "platform/console.h"
#include "platform/console_device.h"
#include "platform/console_encoding.h"
#include "platform/wide_text.h"

namespace {

// The console behind a standard handle, or null when the handle is redirected. GetConsoleMode
// tells a real console from a file, a pipe or NUL (which _isatty takes for a terminal).
void* consoleHandleOf(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return nullptr;
  return handle;
}

}  // namespace

Console processConsole() {
  Console console;
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  console.outConsoleHandle = consoleHandleOf(STD_OUTPUT_HANDLE);
  console.errConsoleHandle = consoleHandleOf(STD_ERROR_HANDLE);
  console.outIsTerminal = console.outConsoleHandle != nullptr;
  // The locale variables say nothing of a Windows console (wine passes the LANG of its own host on),
  // and a console shows UTF-16 whatever its code page: only TLZ_CONSOLE_ENCODING chooses.
  const char* override = std::getenv("TLZ_CONSOLE_ENCODING");
  console.outUtf8 = chooseConsoleEncoding(override, console.outIsTerminal, nullptr, nullptr, nullptr) ==
                    ConsoleEncoding::Utf8;
  console.errUtf8 = chooseConsoleEncoding(override, console.errConsoleHandle != nullptr, nullptr, nullptr,
                                          nullptr) == ConsoleEncoding::Utf8;
  return console;
}

void consoleWrite(Console& console, ConsoleStream stream, std::string_view bytes) {
  const bool out = stream == ConsoleStream::Out;
  if (!out) std::fflush(console.out);
  void* handle = out ? console.outConsoleHandle : console.errConsoleHandle;
  if (handle == nullptr) {
    std::fwrite(bytes.data(), 1, bytes.size(), out ? console.out : console.err);
    return;
  }
  const std::wstring wide = wideFromBytes(bytes, (out ? console.outUtf8 : console.errUtf8) ? CP_UTF8 : 932);
  const wchar_t* at = wide.data();
  std::size_t left = wide.size();
  while (left > 0) {
    DWORD written = 0;
    if (!WriteConsoleW(handle, at, static_cast<DWORD>(left), &written, nullptr) || written == 0) return;
    at += written;
    left -= written;
  }
}
