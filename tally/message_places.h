// Where a few of a board's counted messages stand in the log, kept by the scan, so that the board
// stage can have the scan's messages of a board from any of them on: reading the log as the scan
// read it, from the kept place at or before the message, gives them again.
//
// The board stage wants the board's last messages (those after where a rereading of the board
// stops), as many as the rereading gained around hazards. So the places lie densest near the
// board's last message and further apart before it: between two kept places lie no more messages
// than MESSAGE_PLACE_REACH times those from the later one to the board's end, or
// MESSAGE_PLACE_SPACING where that is more. The message d messages before the end thus has a kept
// place at most max(MESSAGE_PLACE_SPACING, MESSAGE_PLACE_REACH * d) messages before it, and its
// reading costs about as much as the messages it gives; a board keeps two dozen places at most,
// whatever the log's length.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Message `index` (from 0) of a board, as the scan counted them, has its header line at `offset`.
struct MessagePlace {
  std::uint64_t offset = 0;
  std::uint32_t index = 0;
  bool operator==(const MessagePlace&) const = default;
};

// A place is kept at every message whose index is a multiple of this.
inline constexpr std::uint32_t MESSAGE_PLACE_SPACING = 64;
// Between two kept places lie at most this many times the messages from the later one to the
// board's end (or MESSAGE_PLACE_SPACING, where that is more).
inline constexpr std::uint64_t MESSAGE_PLACE_REACH = 2;
// For n messages the rule keeps fewer than 2 log3(n / 65) + 4 places, and two dozen are room for
// boards of 85 million messages. Past that, the earliest places but the first go first, which
// only makes readings far from the board's end longer.
inline constexpr std::size_t MESSAGE_PLACES_KEPT = 24;

struct MessagePlaces {
  // In log order; once a message is counted, places[0] is the board's first message.
  std::array<MessagePlace, MESSAGE_PLACES_KEPT> places{};
  // The places kept, at the front of places.
  std::size_t count = 0;
  bool operator==(const MessagePlaces&) const = default;
};

// Keeps place, the board's latest message so far (posts messages counted, place.index the last),
// letting go the places that the rule no longer needs when there is no room left.
void keepPlace(MessagePlaces& places, const MessagePlace& place, std::uint64_t posts);

// Adds the places of a later stretch of the log, whose messages of the board follow the earlier
// ones; posts is the board's messages of both.
void addLaterPlaces(MessagePlaces& places, const MessagePlaces& later, std::uint32_t earlier, std::uint64_t posts);

// The last kept place at or before message index; the first message's when there is none before.
// places must hold at least that one.
MessagePlace placeAtOrBefore(const MessagePlaces& places, std::uint64_t index);
