// Console writing with per-stream encoding of fixed texts and stdout-before-stderr ordering.
#include "platform/console.h"

#include <chrono>
#include <cstdarg>
#include <vector>

#include "platform/console_device.h"
#include "platform/path_encoding.h"

namespace {

// Dots are flushed at most this often on a terminal.
constexpr long long DOT_FLUSH_INTERVAL_NS = 50'000'000;

bool streamUtf8(const Console& console, ConsoleStream stream) {
  return stream == ConsoleStream::Out ? console.outUtf8 : console.errUtf8;
}

const char* encoded(const Console& console, ConsoleStream stream, const FixedText& text) {
  return streamUtf8(console, stream) ? text.utf8 : text.cp932;
}

long long monotonicNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void consoleText(Console& console, ConsoleStream stream, const FixedText& text) {
  consoleWrite(console, stream, encoded(console, stream, text));
}

void console_format::write(Console& console, ConsoleStream stream, FixedText format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(small, sizeof small, encoded(console, stream, format), args);
  va_end(args);
  if (length < 0) {
    va_end(again);
    return;
  }
  if (static_cast<std::size_t>(length) < sizeof small) {
    va_end(again);
    consoleWrite(console, stream, std::string_view(small, static_cast<std::size_t>(length)));
    return;
  }
  std::vector<char> large(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(large.data(), large.size(), encoded(console, stream, format), again);
  va_end(again);
  consoleWrite(console, stream, std::string_view(large.data(), static_cast<std::size_t>(length)));
}

void consoleBytes(Console& console, ConsoleStream stream, std::string_view bytes) {
  consoleWrite(console, stream, bytes);
}

void consoleName(Console& console, ConsoleStream stream, const std::string& name) {
  consoleWrite(console, stream, nameForConsole(name, streamUtf8(console, stream)));
}

void consoleDot(Console& console) {
  if (console.dotsCounted != nullptr) {
    ++*console.dotsCounted;
    return;
  }
  consoleWrite(console, ConsoleStream::Out, ".");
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
