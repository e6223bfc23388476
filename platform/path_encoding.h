// How file names travel through the program.
//
// On POSIX a name is the bytes that the system gives and takes. On Windows a name is UTF-8 inside
// the program: the arguments are read with GetCommandLineW and turned into UTF-8, and every call of
// the system that takes a name is a wide one, given the name in UTF-16. So a name is never narrowed
// to the ANSI code page, which cannot hold every name, and any code page works. A name printed on
// the console takes the stream's encoding: CP932, or UTF-8 when the stream writes UTF-8.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The program's arguments, the program's own name first.
std::vector<std::string> programArguments(int argc, char** argv);

// A name as the filesystem library takes it, and back.
std::filesystem::path pathOfName(const std::string& name);
std::string nameOfPath(const std::filesystem::path& path);

// A name in the encoding of a console stream (utf8: the stream writes UTF-8, else CP932).
std::string nameForConsole(const std::string& name, bool utf8);
