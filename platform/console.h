// The console: standard output and standard error, with the fixed texts in the encoding each wants.
//
// Fixed texts come in CP932 and UTF-8 (platform/cp932.h); each stream writes one of the two. Bytes
// from outside (the log, the profile) are written as they are; file names as they are on POSIX, and
// on Windows, where they are UTF-8 inside (platform/path_encoding.h), in the stream's encoding.
// Standard output is flushed before anything goes to standard error, so that a terminal shows both
// in the order they were written. On a Windows console the text goes out as UTF-16, which shows
// whatever the console's code page; redirected, the bytes are written as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/cp932.h"

enum class ConsoleStream { Out, Err };

struct Console {
  // Where each stream goes.
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  // Write the fixed texts of standard output / standard error in UTF-8 rather than CP932.
  bool outUtf8 = false;
  bool errUtf8 = false;
  // Standard output is a terminal: progress dots are flushed as they come.
  bool outIsTerminal = false;
  // The Windows console that standard output / standard error shows on, written through
  // WriteConsoleW; null when the stream is redirected, and always on POSIX.
  void* outConsoleHandle = nullptr;
  void* errConsoleHandle = nullptr;
  // Monotonic time of the last flush of a progress dot, in nanoseconds.
  long long lastDotFlush = 0;
  // When set, progress dots are counted here instead of written: the console of work done on
  // another thread, whose dots are printed in turn later.
  std::uint64_t* dotsCounted = nullptr;
};

// The console of this process: stdout and stderr, each writing its fixed texts in the encoding that
// TLZ_CONSOLE_ENCODING and, on POSIX, the locale choose for it (platform/console_encoding.h). On
// Windows both streams are put in binary mode, so that a line end stays one LF as on Linux.
Console processConsole();

// Writes a fixed text.
void consoleText(Console& console, ConsoleStream stream, const FixedText& text);

namespace console_format {

// What a printf conversion takes, as far as the console's formats go.
enum class Kind { Int, UnsignedLongLong, Text, Other };

template <typename T>
constexpr Kind kindOf() {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
    return Kind::Text;
  } else if constexpr (std::is_same_v<U, unsigned long long>) {
    return Kind::UnsignedLongLong;
  } else if constexpr (std::is_integral_v<U> && !std::is_same_v<U, bool> &&
                       (sizeof(U) < sizeof(int) || (sizeof(U) == sizeof(int) && std::is_signed_v<U>))) {
    // Promoted to int on its way through the arguments.
    return Kind::Int;
  } else {
    return Kind::Other;
  }
}

// Whether the conversions of format take exactly the arguments of these kinds, in order: %d (with
// flags, a width and a precision, each of the two given or '*'), %llu, %s and %%. Any other
// conversion does not fit, so that a format the check cannot read is refused, never let through.
consteval bool fits(const char* format, const Kind* kinds, std::size_t count) {
  std::size_t next = 0;
  const auto take = [&](Kind kind) { return next < count && kinds[next++] == kind; };
  for (const char* at = format; *at != '\0'; ++at) {
    if (*at != '%') continue;
    ++at;
    if (*at == '%') continue;
    while (*at == '-' || *at == '+' || *at == ' ' || *at == '#' || *at == '0') ++at;
    if (*at == '*') {
      if (!take(Kind::Int)) return false;
      ++at;
    }
    while (*at >= '0' && *at <= '9') ++at;
    if (*at == '.') {
      ++at;
      if (*at == '*') {
        if (!take(Kind::Int)) return false;
        ++at;
      }
      while (*at >= '0' && *at <= '9') ++at;
    }
    bool longLong = false;
    if (at[0] == 'l' && at[1] == 'l') {
      longLong = true;
      at += 2;
    }
    Kind wanted = Kind::Other;
    if (!longLong && (*at == 'd' || *at == 'i')) wanted = Kind::Int;
    if (longLong && *at == 'u') wanted = Kind::UnsignedLongLong;
    if (!longLong && *at == 's') wanted = Kind::Text;
    if (wanted == Kind::Other || !take(wanted)) return false;
  }
  return next == count;
}

template <cp932::Utf8Literal Text, typename... Args>
consteval bool fitsArguments() {
  if constexpr (sizeof...(Args) == 0) {
    return fits(Text.bytes, nullptr, 0);
  } else {
    const Kind kinds[] = {kindOf<Args>()...};
    return fits(Text.bytes, kinds, sizeof...(Args));
  }
}

// Writes the fixed text format, in the stream's encoding, as a printf format with the arguments.
void write(Console& console, ConsoleStream stream, FixedText format, ...);

}  // namespace console_format

// Writes a fixed text used as a printf format with the arguments given. The compiler checks the
// arguments against the format's conversions.
template <cp932::Utf8Literal Text, typename... Args>
void consolePrintf(Console& console, ConsoleStream stream, const cp932::FixedFormat<Text>& format, Args... args) {
  static_assert(console_format::fitsArguments<Text, Args...>(), "the arguments do not fit the format's conversions");
  console_format::write(console, stream, format, args...);
}

// Writes bytes as they are (texts that come from the log or the profile).
void consoleBytes(Console& console, ConsoleStream stream, std::string_view bytes);

// Writes a file name in the stream's encoding (platform/path_encoding.h).
void consoleName(Console& console, ConsoleStream stream, const std::string& name);

// Writes one progress dot to standard output, flushed now and then when it is a terminal, so that
// the dots grow while a long stage runs without a system call for every one of them; or only
// counts it (Console::dotsCounted).
void consoleDot(Console& console);

// Flushes both streams.
void consoleFlush(Console& console);
