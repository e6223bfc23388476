// Passing over the lines that cannot open a record; reading a record is inline (log_records.h).
#include "tally/log_records.h"

std::uint64_t skipNonHeaderLines(DosTextReader& log) { return dosSkipLinesNotStartingWith(log, HEADER_LINE_START[0]); }
