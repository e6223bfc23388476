// CP932 (Windows-31J) text from the log turned into UTF-8, for pages that a browser shows.
#pragma once

#include <string>
#include <string_view>

// The UTF-8 form of cp932 text. A byte or pair that is no CP932 character becomes U+FFFD, never
// dropped: a lead byte at the end, or one whose pair has no character, gives one U+FFFD; an ASCII
// byte after such a lead byte is read again as a character of its own, any other is taken with it.
std::string cp932ToUtf8(std::string_view cp932);
