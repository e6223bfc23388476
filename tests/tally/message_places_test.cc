// The places of a board's messages that the scan keeps: every one a true place, the first message's
// always among them, and dense near the board's end, within their room, as the scan keeps them and
// as stretches are added.
#include "tally/message_places.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Message i of the boards here stands at offset 100 i + 7.
MessagePlace placeOf(std::uint64_t index) { return {100 * index + 7, static_cast<std::uint32_t>(index)}; }

// What the scan keeps after counting posts messages of a board, from message `from` on. Returns the
// most places left after letting some go to make room (0 when room was never made).
std::size_t keepAsTheScan(MessagePlaces& places, std::uint64_t from, std::uint64_t posts) {
  std::size_t mostLeft = 0;
  for (std::uint64_t i = from; i < posts; ++i) {
    if (i % MESSAGE_PLACE_SPACING != 0) continue;
    const bool full = places.count == MESSAGE_PLACES_KEPT;
    keepPlace(places, placeOf(i), i + 1);
    if (full) mostLeft = std::max(mostLeft, places.count);
  }
  return mostLeft;
}

// The places are true places in log order from the first message's, and from the one at or
// before any message to it lie no more than the reach of that message allows.
void expectPlacesFor(const MessagePlaces& places, std::uint64_t posts, const char* label) {
  ASSERT_GT(places.count, 0u) << label;
  EXPECT_EQ(places.places[0], placeOf(0)) << label;
  for (std::size_t i = 0; i < places.count; ++i) {
    EXPECT_EQ(places.places[i], placeOf(places.places[i].index)) << label;
    if (i > 0) {
      EXPECT_LT(places.places[i - 1].index, places.places[i].index) << label;
    }
  }
  EXPECT_GE(places.places[places.count - 1].index + MESSAGE_PLACE_SPACING, posts) << label;
  for (std::uint64_t index = 0; index < posts; index += 997) {
    const MessagePlace place = placeAtOrBefore(places, index);
    EXPECT_LE(place.index, index) << label;
    const std::uint64_t fromEnd = posts - index;
    EXPECT_LE(index - place.index, std::max<std::uint64_t>(MESSAGE_PLACE_SPACING, MESSAGE_PLACE_REACH * fromEnd))
        << label << ", message " << index;
  }
}

TEST(MessagePlaces, TheScanKeepsFewPlacesDenseNearTheEnd) {
  MessagePlaces places;
  std::uint64_t posts = 0;
  for (const std::uint64_t upTo : {1ull, 64ull, 65ull, 2048ull, 2049ull, 100'000ull, 3'000'000ull}) {
    const std::size_t mostLeft = keepAsTheScan(places, posts, upTo);
    posts = upTo;
    expectPlacesFor(places, posts, "one stretch");
    // Letting go what the rule does not need leaves room for the latest place, far fewer than the
    // room on a board of this size.
    const double fromTheRule = 2 * std::log(static_cast<double>(std::max<std::uint64_t>(posts, 65)) / 65) / std::log(3.0) + 5;
    EXPECT_LE(mostLeft, fromTheRule) << posts;
  }
}

// Past the messages the room is made for, the earliest places go first: the first message's place
// and those near the board's end stay as the rule wants them.
TEST(MessagePlaces, ABoardPastTheRoomKeepsItsPlacesNearTheEnd) {
  MessagePlaces places;
  const std::uint64_t posts = 100'000'000;
  keepAsTheScan(places, 0, posts);
  EXPECT_EQ(places.places[0], placeOf(0));
  for (std::uint64_t fromEnd = 1; fromEnd < 1'000'000; fromEnd = fromEnd * 3 + 1) {
    const MessagePlace place = placeAtOrBefore(places, posts - fromEnd);
    EXPECT_LE(posts - fromEnd - place.index, std::max<std::uint64_t>(MESSAGE_PLACE_SPACING, MESSAGE_PLACE_REACH * fromEnd))
        << fromEnd;
  }
}

TEST(MessagePlaces, AStretchAddedAfterAnotherGivesPlacesOfTheWholeBoard) {
  struct Case {
    std::uint64_t earlier;
    std::uint64_t later;
  };
  for (const Case& c : {Case{0, 500}, Case{500, 0}, Case{1, 1}, Case{100, 70}, Case{64, 64}, Case{1'000'000, 3'000},
                        Case{3'000, 1'000'000}, Case{777'777, 555'555}}) {
    MessagePlaces earlier;
    keepAsTheScan(earlier, 0, c.earlier);
    // The later stretch counts its messages from 0; they are the board's from c.earlier on.
    MessagePlaces later;
    for (std::uint64_t i = 0; i < c.later; ++i) {
      if (i % MESSAGE_PLACE_SPACING == 0) {
        keepPlace(later, {placeOf(c.earlier + i).offset, static_cast<std::uint32_t>(i)}, i + 1);
      }
    }
    addLaterPlaces(earlier, later, static_cast<std::uint32_t>(c.earlier), c.earlier + c.later);
    if (c.earlier + c.later > 0) expectPlacesFor(earlier, c.earlier + c.later, "two stretches");
  }
}

TEST(MessagePlaces, ThePlaceAtOrBeforeAMessage) {
  MessagePlaces places;
  keepAsTheScan(places, 0, 200);
  EXPECT_EQ(placeAtOrBefore(places, 0), placeOf(0));
  EXPECT_EQ(placeAtOrBefore(places, 63), placeOf(0));
  EXPECT_EQ(placeAtOrBefore(places, 64), placeOf(64));
  EXPECT_EQ(placeAtOrBefore(places, 199), placeOf(192));
  EXPECT_EQ(placeAtOrBefore(places, 5000), placeOf(192));
}

}  // namespace
