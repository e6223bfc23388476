// Windows text conversions: the UTF-16 of the system's wide calls to and from the bytes of a code
// page (UTF-8 for names inside the program, CP932 for the console and the host's files).
#pragma once

#include <string>
#include <string_view>

// The UTF-16 of bytes in a code page (CP_UTF8 or 932); bytes that are not valid in it become U+FFFD.
std::wstring wideFromBytes(std::string_view bytes, unsigned codePage);

// The bytes of UTF-16 text in a code page; a character that the code page lacks becomes '?'.
std::string bytesFromWide(std::wstring_view wide, unsigned codePage);

// The two conversions that names take: UTF-8 inside, UTF-16 at the system's wide calls.
std::wstring wideFromUtf8(std::string_view utf8);
std::string utf8FromWide(std::wstring_view wide);
