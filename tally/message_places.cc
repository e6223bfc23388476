// The kept places of a board's messages: one every MESSAGE_PLACE_SPACING, thinned as they grow old.
#include "tally/message_places.h"

#include <algorithm>

namespace {

// Lets go the places the rule does not need for posts messages: from the latest back, each kept
// place is followed by the earliest one that still lies within its reach, and the first message's
// place stays. Reaches only grow as messages are counted, so what is let go is never needed again.
void thin(MessagePlaces& places, std::uint64_t posts) {
  std::array<MessagePlace, MESSAGE_PLACES_KEPT> kept;
  std::size_t keptCount = 0;
  std::size_t at = places.count - 1;
  kept[keptCount++] = places.places[at];
  while (at > 0) {
    const std::uint64_t from = places.places[at].index;
    const std::uint64_t reach = std::max<std::uint64_t>(MESSAGE_PLACE_SPACING, MESSAGE_PLACE_REACH * (posts - from));
    std::size_t next = at - 1;
    while (next > 0 && from - places.places[next - 1].index <= reach) --next;
    kept[keptCount++] = places.places[next];
    at = next;
  }
  std::reverse_copy(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(keptCount), places.places.begin());
  places.count = keptCount;
}

}  // namespace

void keepPlace(MessagePlaces& places, const MessagePlace& place, std::uint64_t posts) {
  if (places.count == MESSAGE_PLACES_KEPT) thin(places, posts);
  // Only a board of more messages than the room is made for gets here.
  if (places.count == MESSAGE_PLACES_KEPT) {
    std::copy(places.places.begin() + 2, places.places.end(), places.places.begin() + 1);
    --places.count;
  }
  places.places[places.count++] = place;
}

void addLaterPlaces(MessagePlaces& places, const MessagePlaces& later, std::uint32_t earlier, std::uint64_t posts) {
  for (std::size_t i = 0; i < later.count; ++i) {
    const MessagePlace& place = later.places[i];
    keepPlace(places, {place.offset, earlier + place.index}, posts);
  }
}

MessagePlace placeAtOrBefore(const MessagePlaces& places, std::uint64_t index) {
  const auto end = places.places.begin() + static_cast<std::ptrdiff_t>(places.count);
  const auto after =
      std::upper_bound(places.places.begin(), end, index, [](std::uint64_t i, const MessagePlace& p) { return i < p.index; });
  return after == places.places.begin() ? places.places[0] : *(after - 1);
}
