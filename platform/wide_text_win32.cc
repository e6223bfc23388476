// Conversions between UTF-16 and the bytes of a code page through the system's own tables.
#include "platform/wide_text.h"

#include <windows.h>

// The first call, given no buffer, only measures; the second fills a string of exactly that
// length. Empty input returns early because the system call rejects a size of zero.
std::wstring wideFromBytes(std::string_view bytes, unsigned codePage) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  // The size is passed explicitly, so the count includes no terminating null and the string ends
  // with the text.
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), length);
  return wide;
}

std::string bytesFromWide(std::wstring_view wide, unsigned codePage) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // The last two arguments must stay null for CP_UTF8.
  const int length = WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

std::wstring wideFromUtf8(std::string_view utf8) { return wideFromBytes(utf8, CP_UTF8); }

std::string utf8FromWide(std::wstring_view wide) { return bytesFromWide(wide, CP_UTF8); }
