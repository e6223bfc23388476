// The tally tables: every counter and name that the scan fills and the stages after it read.
//
// Counters are 32-bit and totals 64-bit, so that no figure wraps on a busy host; the report's
// formats keep their widths and a wider value widens its row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "tally/day_counts.h"
#include "tally/kept_counts.h"
#include "tally/limits.h"
#include "tally/message_places.h"

// What each board's rescan would count, kept by the scan as it counts, so that the board-by-board
// stage need not read the log once per board.
//
// A rescan of board n reads the log as the scan did, except that it consumes the subject line only
// of the messages of board n. It can see the log differently only through a subject line that the
// scan consumed for a message of another board and that is itself a header line (a hazard): the
// rescan opens a record there. So the kept counts of n are exactly the rescan's unless a hazard of
// another board lies between n's first and last counted messages.
// A selected message whose subject line is a header line: where its header line starts, and its
// board index. In eight bytes, as a damaged log lists tens of thousands of them.
struct HazardAt {
  std::uint64_t offset : 57 = 0;
  std::uint64_t board : 7 = 0;
  bool operator==(const HazardAt&) const = default;
};
static_assert(sizeof(HazardAt) == 8 && MAX_BOARDS < 128);

// A counted message of a board, as the scan read it.
struct CountedMessage {
  // Raw log offset of its header line.
  std::uint64_t offset = 0;
  std::int16_t idNo = 0;
  bool isReply = false;
  bool operator==(const CountedMessage&) const = default;
};

// The hazards listed at most: past them, boards are read whole from the log again.
inline constexpr std::size_t HAZARDS_LISTED_AT_MOST = 32 * 1024;
// The last counted messages kept per board.
inline constexpr std::size_t LAST_MESSAGES_KEPT = 32;

struct BoardRecounts {
  // Per board (at index number - 1) and ID number. On the heap, as the table is far larger than
  // all the others together.
  KeptCounts kept;
  // Counted messages not yet added to kept, nor to the tables' posts per ID and hour, each as its
  // hour from bit 19 up, its board index in bits 12 to 18, its ID number in bits 1 to 11 and bit 0
  // set for a reply. The scan adds them a block at a time, and all at its end: one by one,
  // between the scan's other work, each scattered increment waited for its cache miss; in a block
  // the misses overlap.
  std::array<std::uint32_t, 4096> unadded{};
  std::size_t unaddedCount = 0;
  // The board's kept counts may differ from its rescan's: it must be read from the log. Settled
  // once the whole log is counted; a stretch of the log counted apart may set it before.
  std::array<std::uint8_t, MAX_BOARDS> needsRescan{};
  // Hazards so far, in all and per board.
  std::uint64_t hazards = 0;
  std::array<std::uint64_t, MAX_BOARDS> boardHazards{};
  // Hazards of the other boards when the board's first and last messages were counted. As that
  // number never falls, a hazard lies between the two exactly when they differ.
  std::array<std::uint64_t, MAX_BOARDS> otherHazardsAtFirst{};
  std::array<std::uint64_t, MAX_BOARDS> otherHazardsAtLast{};
  // Every hazard in log order, while hazardsListed holds: a board is then mended around the hazards
  // of the other boards, rather than read whole (boardreport/hazard_windows.h).
  std::vector<HazardAt> hazardList;
  bool hazardsListed = true;
  // The board's last counted messages: message k (from 0) of the board at k % LAST_MESSAGES_KEPT.
  std::array<std::array<CountedMessage, LAST_MESSAGES_KEPT>, MAX_BOARDS> lastMessages{};
  // Where some of the board's counted messages stand, from which the board stage reads the scan's
  // messages again when it needs more of the last ones than are kept.
  std::array<MessagePlaces, MAX_BOARDS> places{};
};

// Every board marked to be read whole from the log, as the board stage read each before it could
// mend the kept counts around the hazards: the reference that the mended counts are tested against.
inline void markEveryBoardForReading(BoardRecounts& recounts) {
  recounts.needsRescan.fill(1);
  recounts.hazardsListed = false;
}

// What a tally counts beyond the tables that every run fills; its tables are made for it.
struct TallyShape {
  // Posts per ID and hour ([ID_hour] Calc): idHourPosts holds MAX_IDS rows.
  bool postsPerIdHour = false;
  // Posts per day of the period from periodStart to periodEnd, counted only for a page of the
  // tally: dayCounts is the table of those days.
  bool postsPerDay = false;
  DateTime periodStart{};
  DateTime periodEnd{};
};

// The shape of a run's tally: its settings, and whether the run makes a page.
inline TallyShape tallyShapeFor(const Settings& settings, bool page) {
  return {settings.idHour.calc != 0, page, settings.periodStart, settings.periodEnd};
}

struct TallyTables {
  // What the tables were made for.
  TallyShape shape;

  // Per ID number.
  std::array<std::uint32_t, MAX_IDS> idPosts{};  // counted messages of the ID
  std::array<std::uint32_t, MAX_IDS> idRes{};    // of these, replies
  // The handle given with the ID's first counted message; absent until then.
  std::array<std::optional<std::string>, MAX_IDS> idHandle;
  // Posts per ID (row) and hour (column): MAX_IDS rows when [ID_hour] Calc is on, else empty.
  std::vector<std::array<std::uint32_t, MAX_HOURS>> idHourPosts;

  // Per board, at index number - 1.
  std::array<std::uint32_t, MAX_BOARDS> boardPosts{};
  std::array<std::uint32_t, MAX_BOARDS> boardRes{};
  // The board name given with the board's first counted message; absent until then.
  std::array<std::optional<std::string>, MAX_BOARDS> boardName;
  // Raw log offset of the header line of the board's first counted message.
  std::array<std::uint64_t, MAX_BOARDS> boardFirstOffset{};

  // Each board's counts per ID, for the board-by-board stage.
  BoardRecounts boardRecounts;

  // Per hour of the day.
  std::array<std::uint32_t, MAX_HOURS> hourPosts{};
  std::array<std::uint32_t, MAX_HOURS> hourRes{};

  // Per day of the period, only when the run makes a page of the tally (see day_counts.h).
  DayCounts dayCounts;

  std::uint64_t totalPosts = 0;  // counted messages
  std::uint64_t totalRes = 0;    // counted replies
  std::uint64_t lineCount = 0;   // pieces read from the log
  std::int16_t maxIdNo = 0;      // highest ID number mapped so far
};

// No memory was left for the table of the days, though the other tables could be made.
struct DayTableShortage : std::bad_alloc {};

// Empty tables of the shape on the heap, ready for the scan. Throws std::bad_alloc when memory is
// short: DayTableShortage when only the table of the days could not be made.
inline std::unique_ptr<TallyTables> tallyTablesFor(const TallyShape& shape) {
  auto tables = std::make_unique<TallyTables>();
  tables->shape = shape;
  if (shape.postsPerIdHour) tables->idHourPosts.assign(MAX_IDS, {});
  if (shape.postsPerDay) {
    try {
      tables->dayCounts = dayTableFor(shape.periodStart, shape.periodEnd);
    } catch (const std::bad_alloc&) {
      throw DayTableShortage{};
    }
  }
  return tables;
}
