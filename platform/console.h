// The console: standard output and standard error, with the fixed texts in the encoding each wants.
//
// Fixed texts come in CP932 and UTF-8 (platform/cp932.h); each stream writes one of the two. Bytes
// from outside (the log, the profile) are written as they are; file names as they are on POSIX, and
// on Windows, where they are UTF-8 inside (platform/path_encoding.h), in the stream's encoding.
// Standard output is flushed before anything goes to standard error, so that a terminal shows both
// in the order they were written. On a Windows console the text goes out as UTF-16, which shows
// whatever the console's code page; redirected, the bytes are written as they are.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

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
};

// The console of this process: stdout and stderr, each writing its fixed texts in the encoding that
// TLZ_CONSOLE_ENCODING and, on POSIX, the locale choose for it (platform/console_encoding.h). On
// Windows both streams are put in binary mode, so that a line end stays one LF as on Linux.
Console processConsole();

// Writes a fixed text.
void consoleText(Console& console, ConsoleStream stream, const FixedText& text);

// Writes a fixed text used as a printf format with the arguments given.
void consolePrintf(Console& console, ConsoleStream stream, FixedText format, ...);

// Writes bytes as they are (texts that come from the log or the profile).
void consoleBytes(Console& console, ConsoleStream stream, std::string_view bytes);

// Writes a file name in the stream's encoding (platform/path_encoding.h).
void consoleName(Console& console, ConsoleStream stream, const std::string& name);

// Writes one progress dot to standard output, flushed now and then when it is a terminal, so that
// the dots grow while a long stage runs without a system call for every one of them.
void consoleDot(Console& console);

// Flushes both streams.
void consoleFlush(Console& console);
