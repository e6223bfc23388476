// The bounded hazard list: added to one by one by the scan, and stretch after stretch.
#include "tally/hazard_list.h"

#include <new>

namespace {

// Once given up, a list stays so here: listHazard returns at once while hazardsListed is false.
void giveUp(BoardRecounts& recounts) {
  recounts.hazardsListed = false;
  recounts.hazardList.clear();
  recounts.hazardList.shrink_to_fit();
}

}  // namespace

void listHazard(BoardRecounts& recounts, const HazardAt& hazard, std::atomic<std::size_t>* listedInAll) {
  if (!recounts.hazardsListed) return;
  // fetch_add returns the count before this hazard, so the first to find HAZARDS_LISTED_AT_MOST
  // already there is one too many.
  const bool pastTogether =
      listedInAll != nullptr && listedInAll->fetch_add(1, std::memory_order_relaxed) >= HAZARDS_LISTED_AT_MOST;
  if (recounts.hazardList.size() >= HAZARDS_LISTED_AT_MOST || pastTogether) {
    giveUp(recounts);
    return;
  }
  try {
    recounts.hazardList.push_back(hazard);
  } catch (const std::bad_alloc&) {
    giveUp(recounts);
  }
}

void listLaterHazards(BoardRecounts& recounts, const BoardRecounts& later) {
  // A list given up is empty, and adding it as it stands would pass for a stretch without hazards.
  if (!later.hazardsListed) {
    giveUp(recounts);
    return;
  }
  for (const HazardAt& hazard : later.hazardList) listHazard(recounts, hazard);
}
