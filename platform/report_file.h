// Writes the report as a DOS text-mode stream does: every LF stored as CR LF, an error indicator.
//
// Text is gathered in a large buffer and written in blocks; a failed write sets the error indicator,
// which stays set, as a C stream's does, so that the run can test it at its checkpoints.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pending_file.h"

struct ReportFile {
  // Open file descriptor, or -1.
  int fd = -1;
  // The text is only gathered, to be added to another report (reportAppendReport): nothing is
  // written and a flush keeps what is pending.
  bool inMemory = false;
  // Bytes formatted but not yet written, LFs already stored as CR LF.
  std::string pending;
  // A write (or the close) failed; nothing clears it.
  bool error = false;
  // Bytes written to the file so far.
  std::uint64_t written = 0;
  // The file's blocks are reserved ahead of what is written, up to `reserved` bytes from its
  // start: a temporary file of its own, the run's report, which is renamed over its target at the
  // end. On ext4 a file renamed over another has its blocks not yet allocated allocated and written
  // out first, in the rename; with its blocks reserved it has none. Given back at the close.
  bool reserving = false;
  std::uint64_t reserved = 0;
  // The temporary file that replaces the report's target when the run succeeds
  // (reportCreateReplacing); nothing is pending for a report made by reportCreate.
  PendingFile placement;
};

// Creates (or truncates) path for writing. False when it cannot be created or is a directory.
bool reportCreate(ReportFile& report, const std::string& path);

// Creates the report of a run, to replace name only when the run succeeds: a temporary file beside
// the file name resolves to, or the device or FIFO name stands for (platform/pending_file.h). False,
// with errno set, when it cannot be created. After reportClose, pendingPlace puts it in place.
bool reportCreateReplacing(ReportFile& report, const std::string& name);

// Appends text, storing each LF as CR LF.
void reportWrite(ReportFile& report, std::string_view text);

// Appends a formatted text in the manner of printf, storing each LF as CR LF. The compiler checks
// the arguments against a format written as a literal.
[[gnu::format(printf, 2, 3)]] void reportPrintf(ReportFile& report, const char* format, ...);

// Appends text whose line ends are already stored as CR LF, as reportWrite would store them: the
// caller's text holds no LF that is not the end of a CR LF.
void reportWriteStored(ReportFile& report, std::string_view stored);

// Appends what from has gathered (its LFs already stored as CR LF) and takes its error indicator.
void reportAppendReport(ReportFile& report, const ReportFile& from);

// Writes what is pending to the file. Returns false when the error indicator is set.
bool reportFlush(ReportFile& report);

// Flushes, then tells whether the error indicator is set: the report's checkpoint.
bool reportFailed(ReportFile& report);

// Flushes and closes. Returns false when any write or the close failed.
bool reportClose(ReportFile& report);

// Closes the report as reportClose does and removes its temporary file: its target stays as it was.
void reportDiscard(ReportFile& report);
