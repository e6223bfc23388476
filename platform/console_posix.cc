// The console of a POSIX process: its C streams, the encoding chosen by the locale of a terminal.
#include <unistd.h>

#include <cstdlib>

#include "platform/console.h"
#include "platform/console_device.h"
#include "platform/console_encoding.h"

Console processConsole() {
  Console console;
  console.outIsTerminal = isatty(STDOUT_FILENO) == 1;
  const char* override = std::getenv("TLZ_CONSOLE_ENCODING");
  const char* lcAll = std::getenv("LC_ALL");
  const char* lcCtype = std::getenv("LC_CTYPE");
  const char* lang = std::getenv("LANG");
  console.outUtf8 = chooseConsoleEncoding(override, console.outIsTerminal, lcAll, lcCtype, lang) ==
                    ConsoleEncoding::Utf8;
  console.errUtf8 = chooseConsoleEncoding(override, isatty(STDERR_FILENO) == 1, lcAll, lcCtype, lang) ==
                    ConsoleEncoding::Utf8;
  return console;
}

void consoleWrite(Console& console, ConsoleStream stream, std::string_view bytes) {
  std::FILE* file = console.out;
  if (stream == ConsoleStream::Err) {
    std::fflush(console.out);
    file = console.err;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), file);
}
