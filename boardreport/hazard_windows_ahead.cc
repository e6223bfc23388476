// The windows around the hazards, read by several threads before the boards are recounted.
#include "boardreport/hazard_windows_ahead.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <span>
#include <system_error>
#include <thread>

#include "boardreport/hazard_windows.h"

namespace {

// The fewest hazards a thread reads the windows of: a thread more costs more than reading fewer.
constexpr std::size_t HAZARDS_PER_THREAD_AT_LEAST = 256;

// One thread's share of the windows, read through a reader of its own.
struct WindowsPart {
  std::size_t first = 0;
  std::span<HazardWindow> windows;
  DosTextReader log;
  bool read = false;
};

void readPart(WindowsPart& part, const Settings& settings, const TallyTables& tally) {
  try {
    part.read = readHazardWindows(part.log, settings, tally, part.first, part.windows);
  } catch (const std::bad_alloc&) {
    part.read = false;
  }
}

// Reads the parts, the first on this thread and each other on a thread of its own, or on this one
// where its thread cannot be started.
void readParts(std::vector<WindowsPart>& parts, const Settings& settings, const TallyTables& tally) {
  std::vector<std::jthread> helpers;
  helpers.reserve(parts.size());
  for (std::size_t k = 1; k < parts.size(); ++k) {
    try {
      helpers.emplace_back(readPart, std::ref(parts[k]), std::cref(settings), std::cref(tally));
    } catch (const std::system_error&) {
      readPart(parts[k], settings, tally);
    }
  }
  readPart(parts[0], settings, tally);
}

// Closes the parts' readers however the reading ends.
struct PartsClosed {
  std::vector<WindowsPart>& parts;
  ~PartsClosed() {
    for (WindowsPart& part : parts) {
      if (part.log.fd >= 0) dosClose(part.log);
    }
  }
};

}  // namespace

std::shared_ptr<const std::vector<HazardWindow>> readHazardWindowsAhead(const DosTextReader& log,
                                                                       const Settings& settings,
                                                                       const TallyTables& tally, unsigned threads) {
  const std::size_t hazards = tally.boardRecounts.hazardList.size();
  if (!tally.boardRecounts.hazardsListed || hazards == 0) return nullptr;
  try {
    auto windows = std::make_shared<std::vector<HazardWindow>>(hazards);
    const std::size_t count = std::clamp<std::size_t>(hazards / HAZARDS_PER_THREAD_AT_LEAST, 1, std::max(threads, 1u));
    // Made whole before any thread starts, and never moved after: each thread reads through its own.
    std::vector<WindowsPart> parts(count);
    const PartsClosed closed{parts};
    for (std::size_t k = 0; k < count; ++k) {
      parts[k].first = hazards * k / count;
      parts[k].windows = std::span(*windows).subspan(parts[k].first, hazards * (k + 1) / count - parts[k].first);
      if (!dosOpenSharing(parts[k].log, log)) return nullptr;
    }
    readParts(parts, settings, tally);
    const bool read = std::all_of(parts.begin(), parts.end(), [](const WindowsPart& part) { return part.read; });
    if (!read) return nullptr;
    return windows;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
