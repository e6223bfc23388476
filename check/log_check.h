// The log part of a diagnosis: the log read through the scan of a run, with its notes on every
// message it did not count, and the log's bytes looked at beside it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "check/text_bytes.h"
#include "settings/settings.h"
#include "tally/scan_notes.h"
#include "tally/tally_tables.h"

struct LogCheck {
  // The tables as the scan of a run fills them: the lines, the messages counted, the boards that
  // the board-by-board stage reads again.
  std::unique_ptr<TallyTables> tables;
  ScanNotes notes;
  // The log could not be read to its end.
  bool readError = false;
  // The byte statistics, lines counted as the scan counts them; absent when the log is not a
  // regular file (a pipe cannot be read twice).
  std::optional<TextBytes> bytes;
  // The bytes of the file, for what lies after a Ctrl-Z.
  std::uint64_t fileSize = 0;
};

// Reads the log at path as a run with settings reads it, in stretches read by up to `threads`
// threads as a run's scan reads them (dots and the ID-by-hour table left out, which change no
// count), and its bytes at the same time in up to `threads` other threads. Nothing when the log
// cannot be opened.
std::optional<LogCheck> checkLog(const std::string& path, const Settings& settings, unsigned threads);
