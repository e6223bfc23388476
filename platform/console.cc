// Console writing with per-stream encoding of fixed texts and stdout-before-stderr ordering.
#include "platform/console.h"

#include <time.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>

#include "platform/console_encoding.h"

namespace {

// Dots are flushed at most this often on a terminal.
constexpr long long DOT_FLUSH_INTERVAL_NS = 50'000'000;

std::FILE* streamFile(Console& console, ConsoleStream stream) {
  if (stream == ConsoleStream::Out) return console.out;
  std::fflush(console.out);
  return console.err;
}

const char* encoded(const Console& console, ConsoleStream stream, const FixedText& text) {
  bool utf8 = stream == ConsoleStream::Out ? console.outUtf8 : console.errUtf8;
  return utf8 ? text.utf8 : text.cp932;
}

long long monotonicNow() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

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

void consoleText(Console& console, ConsoleStream stream, const FixedText& text) {
  std::FILE* file = streamFile(console, stream);
  std::fputs(encoded(console, stream, text), file);
}

void consolePrintf(Console& console, ConsoleStream stream, FixedText format, ...) {
  std::FILE* file = streamFile(console, stream);
  va_list args;
  va_start(args, format);
  std::vfprintf(file, encoded(console, stream, format), args);
  va_end(args);
}

void consoleBytes(Console& console, ConsoleStream stream, std::string_view bytes) {
  std::FILE* file = streamFile(console, stream);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
}

void consoleDot(Console& console) {
  std::fputc('.', console.out);
  if (!console.outIsTerminal) return;
  long long now = monotonicNow();
  if (now - console.lastDotFlush >= DOT_FLUSH_INTERVAL_NS) {
    std::fflush(console.out);
    console.lastDotFlush = now;
  }
}

void consoleFlush(Console& console) {
  std::fflush(console.out);
  std::fflush(console.err);
}
