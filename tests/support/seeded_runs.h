// Generated logs and settings that vary with a seed, for the tests that read one log two ways and
// compare (one pass against threads, the kept counts against reading every board again).
#pragma once

#include <string>
#include <vector>

#include "settings/settings.h"
#include "support/test_support.h"

// The size of a generated log.
struct LogSize {
  int messages;
  int boards;
  int ids;
};

// dir/MSG.LOG made by tools/make_log with that size, the seed and the further options; returns its
// path.
std::string makeLog(const TempDir& dir, const LogSize& size, int seed, const std::vector<std::string>& options = {});

// The settings of the seed (1 to 8), which vary the scan (ID form, period, board set, Pass42,
// [ID_hour] Calc, dots) and the per-board tables (sorting, ranks, row limit, silence, framing).
Settings settingsFor(int seed);
