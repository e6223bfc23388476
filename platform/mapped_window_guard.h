// Keeps a file that is cut short under a mapped window from ending the process.
//
// Touching the bytes of a mapped file that has since been truncated (a log rotated with
// copytruncate while it is tallied) raises SIGBUS. A guarded window instead gets zero bytes in
// place of those that are gone and is marked as lost, so that its reader can end with a read error
// as it would on a failing disk.
#pragma once

#include <cstddef>

// Guards a mapped window of length bytes; at most a few windows are guarded at a time (one per
// open reader), from any thread. Installs the SIGBUS handler the first time. False when no slot is
// free.
bool guardWindow(const void* start, std::size_t length);

// True when the file was cut short under the guarded window.
bool windowLost(const void* start);

// Stops guarding the window, before it is unmapped; true when the file was cut short under it.
bool unguardWindow(const void* start);
