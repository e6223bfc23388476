// Where the console's bytes go on this system: a C stream, or a Windows console in UTF-16.
#pragma once

#include <string_view>

#include "platform/console.h"

// Writes bytes to one stream of the console, standard output flushed first when they go to
// standard error. The bytes are in the stream's encoding (CP932, or UTF-8 when its fixed texts are
// UTF-8); a Windows console gets them as UTF-16.
void consoleWrite(Console& console, ConsoleStream stream, std::string_view bytes);
