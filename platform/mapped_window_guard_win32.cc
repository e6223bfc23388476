// On Windows a mapped window needs no guard: a file cannot be cut short while a view of it is
// mapped (SetEndOfFile fails with ERROR_USER_MAPPED_FILE), so no window is ever lost.
#include "platform/mapped_window_guard.h"

bool guardWindow(const void*, std::size_t) { return true; }

bool windowLost(const void*) { return false; }

bool unguardWindow(const void*) { return false; }
