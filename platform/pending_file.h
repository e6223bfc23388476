// An output file that replaces its target only when the run succeeds.
//
// The file is written under a temporary name beside the file its name resolves to and renamed over
// it at the end of a successful run, so that a failed or interrupted run leaves the target as it
// was: a previous file byte for byte, a name that named nothing still naming nothing. A device or a
// FIFO is written directly. The temporary names are kept ready for the handler of SIGINT, SIGTERM
// and SIGHUP, which removes every one of them before the process ends with status 128 + the signal.
#pragma once

#include <span>
#include <string>

// How many output files a run may hold pending at once.
inline constexpr int PENDING_FILES_MAX = 4;

struct PendingFile {
  // What the name resolves to, symbolic links followed: the file a successful run replaces.
  std::string target;
  // The temporary file written in the target's place, in its folder; empty when the target is
  // written directly (a device, a FIFO) or nothing is pending.
  std::string temporary;
  // The entry that keeps the temporary name ready for the signal handler, or -1.
  int slot = -1;
};

// Installs the handler of SIGINT, SIGTERM and SIGHUP (a hangup stays ignored when the process was
// started ignoring it, as nohup does). Call once, before any file is opened.
void catchStopSignals();

// Opens name for writing and returns the descriptor, or -1 with errno set. A name that resolves to
// an existing file that is not a regular file is opened as it stands (a directory fails with
// EISDIR). Otherwise a new temporary file is created exclusively beside the target, with the
// target's permission bits or, for a new target, 0666 less the umask; a target that cannot be
// written fails as opening it would.
int pendingOpen(PendingFile& file, const std::string& name);

// Renames every temporary file over its target, the signals held off meanwhile so that an
// interruption cannot leave some files replaced and others not. The descriptors must be closed.
// Returns false, with errno set, at the first rename that fails; that file and the ones after it are
// removed.
bool pendingPlace(std::span<PendingFile* const> files);

// Removes the temporary file, if any; the target stays as it was. The descriptor must be closed.
void pendingDiscard(PendingFile& file);
