// The scan of one stretch of the log, through the record loop (tally/record_loop.h).
//
// Nearly every line of a log is message text that fails the header test on its first byte; the
// reader passes over such lines in bulk, a few instructions each, without handing them out. The
// other lines are read as pieces in place, and only a record's three lines are parsed.
#include "tally/stretch_scan.h"

#include <new>

#include "tally/hazard_list.h"
#include "tally/log_records.h"
#include "tally/record_loop.h"
#include "tally/scan_notes.h"

namespace {

// A selected message whose subject line is a header line, guests' included: a rescan of another
// board reads that line as a header.
void noteHazard(const LogRecord& record, BoardRecounts& recounts, std::atomic<std::size_t>* listedInAll) {
  ++recounts.hazards;
  ++recounts.boardHazards[static_cast<std::size_t>(record.boardIndex())];
  listHazard(recounts, {record.offset, static_cast<std::uint32_t>(record.boardIndex())}, listedInAll);
}

// Where a kept message's ID number, board index and hour stand in its BoardRecounts::unadded
// entry.
constexpr int KEPT_ID_SHIFT = 1;
constexpr int KEPT_BOARD_SHIFT = 12;
constexpr int KEPT_HOUR_SHIFT = 19;
static_assert(MAX_IDS <= 1 << (KEPT_BOARD_SHIFT - KEPT_ID_SHIFT));
static_assert(MAX_BOARDS <= 1 << (KEPT_HOUR_SHIFT - KEPT_BOARD_SHIFT));
static_assert(MAX_HOURS <= 1 << (32 - KEPT_HOUR_SHIFT));

std::size_t keptIdOf(std::uint32_t message) {
  return (message >> KEPT_ID_SHIFT) & ((1u << (KEPT_BOARD_SHIFT - KEPT_ID_SHIFT)) - 1);
}

std::size_t keptBoardOf(std::uint32_t message) {
  return (message >> KEPT_BOARD_SHIFT) & ((1u << (KEPT_HOUR_SHIFT - KEPT_BOARD_SHIFT)) - 1);
}

std::size_t keptHourOf(std::uint32_t message) { return message >> KEPT_HOUR_SHIFT; }

// The counts of a block are asked from memory some messages ahead of their adding.
constexpr std::size_t KEPT_PREFETCH_AHEAD = 32;

// Adds the block of counted messages to the kept counts, and to the posts per ID and hour when
// the tables have them: both tables are too large to stay in the caches while the log streams by.
void addKeptMessages(TallyTables& tables) {
  BoardRecounts& recounts = tables.boardRecounts;
  const bool perIdHour = tables.shape.postsPerIdHour;
  for (std::size_t i = 0; i < recounts.unaddedCount; ++i) {
    if (i + KEPT_PREFETCH_AHEAD < recounts.unaddedCount) {
      const std::uint32_t ahead = recounts.unadded[i + KEPT_PREFETCH_AHEAD];
      __builtin_prefetch(&recounts.kept.low[keptBoardOf(ahead)][keptIdOf(ahead)], 1);
      if (perIdHour) __builtin_prefetch(&tables.idHourPosts[keptIdOf(ahead)][keptHourOf(ahead)], 1);
    }
    const std::uint32_t message = recounts.unadded[i];
    countKept(recounts.kept, keptBoardOf(message), keptIdOf(message), (message & 1) != 0);
    if (perIdHour) ++tables.idHourPosts[keptIdOf(message)][keptHourOf(message)];
  }
  recounts.unaddedCount = 0;
}

// Keeps the message for its board's rescan, with the other boards' hazards so far: those since
// the board's first message lie inside the stretch that the rescan reads. Its post per ID and hour
// is added with its kept counts.
void keepForRescan(const LogRecord& record, std::size_t board, std::size_t id, std::size_t hour, bool first,
                   TallyTables& tables) {
  BoardRecounts& recounts = tables.boardRecounts;
  const std::uint64_t otherHazards = recounts.hazards - recounts.boardHazards[board];
  if (first) recounts.otherHazardsAtFirst[board] = otherHazards;
  recounts.otherHazardsAtLast[board] = otherHazards;
  recounts.unadded[recounts.unaddedCount++] = static_cast<std::uint32_t>(
      hour << KEPT_HOUR_SHIFT | board << KEPT_BOARD_SHIFT | id << KEPT_ID_SHIFT | (record.isReply ? 1 : 0));
  if (recounts.unaddedCount == recounts.unadded.size()) addKeptMessages(tables);
}

// Inline in the scan loop: a call would cost more than a tenth of its work, in saving and restoring
// the registers the loop keeps.
[[gnu::always_inline]] inline void countMessage(const LogRecord& record, int idNo, TallyTables& tables) {
  const auto board = static_cast<std::size_t>(record.boardIndex());
  const auto hour = static_cast<std::size_t>(record.time.time.hour);
  const auto id = static_cast<std::size_t>(idNo);
  if (idNo > tables.maxIdNo) tables.maxIdNo = static_cast<std::int16_t>(idNo);
  const bool first = tables.boardPosts[board] == 0;
  if (first) tables.boardFirstOffset[board] = record.offset;
  keepForRescan(record, board, id, hour, first, tables);
  const std::uint32_t index = tables.boardPosts[board];
  tables.boardRecounts.lastMessages[board][index % LAST_MESSAGES_KEPT] = {record.offset, static_cast<std::int16_t>(idNo),
                                                                         record.isReply};
  if (index % MESSAGE_PLACE_SPACING == 0) keepPlace(tables.boardRecounts.places[board], {record.offset, index}, index + 1);
  ++tables.totalPosts;
  ++tables.boardPosts[board];
  ++tables.hourPosts[hour];
  ++tables.idPosts[id];
  countDay(tables.dayCounts, record.time.time, record.isReply);
  // Added whether a reply or not: replies and new threads alternate as they come, and a branch on
  // that would be mispredicted about every other message.
  const std::uint32_t reply = record.isReply ? 1 : 0;
  tables.totalRes += reply;
  tables.idRes[id] += reply;
  tables.boardRes[board] += reply;
  tables.hourRes[hour] += reply;
}

// The first handle of the ID and the first name of the board are kept; later ones are not.
void recordNames(const LogRecord& record, int idNo, TallyTables& tables) {
  auto& handle = tables.idHandle[static_cast<std::size_t>(idNo)];
  if (!handle) handle.emplace(record.header.handle);
  auto& name = tables.boardName[static_cast<std::size_t>(record.boardIndex())];
  if (!name) name.emplace(record.time.boardName);
}

void dot(ProgressDots& dots) {
  consoleDot(*dots.console);
  dots.untilDot = dots.interval;
}

// What the scan does in the record loop: counts the lines and the messages into the tables, keeps
// what the board stage needs, and notes for a diagnosis when Noting holds; a run's scan compiles
// without the notes.
template <bool Noting>
struct StretchCounting {
  TallyTables& tables;
  ProgressDots& dots;
  ScanNotes* notes;
  StretchEnd& end;
  const DosTextReader& log;
  StretchSplit* split;
  std::atomic<std::size_t>* listedHazards;
  // Where the last split was answered: the loop reads on from there before it stops again.
  std::uint64_t answeredAt = UINT64_MAX;
  // The line of the open record's header, as the notes give it.
  std::uint64_t headerLine = 0;

  // Enough when another thread asks for a split: the loop stops where the next record may start.
  bool enough() {
    if (split == nullptr) return false;
    const std::uint64_t at = dosTell(log);
    split->at.store(at, std::memory_order_relaxed);
    return at != answeredAt && split->asked.load(std::memory_order_relaxed);
  }

  void passed(std::uint64_t pieces) { tables.lineCount += pieces; }

  void opened(const Piece&) {
    if constexpr (Noting) headerLine = tables.lineCount;
  }

  void read(const LogRecord& record, RecordVerdict verdict) {
    if constexpr (Noting) noteRecord(*notes, record, headerLine);
    if (verdict == RecordVerdict::Selected && record.subjectIsHeader) noteHazard(record, tables.boardRecounts, listedHazards);
  }

  void uncounted(const LogRecord& record) {
    if constexpr (Noting) noteUncountedId(*notes, record, headerLine);
  }

  bool count(const LogRecord& record, int idNo) {
    // An ID or board with a counted message has its name: only a first message may need one, and
    // the tables of the names, larger than the counts, are not touched for the others.
    const bool first = tables.idPosts[static_cast<std::size_t>(idNo)] == 0 ||
                       tables.boardPosts[static_cast<std::size_t>(record.boardIndex())] == 0;
    countMessage(record, idNo, tables);
    try {
      if (first) recordNames(record, idNo, tables);
    } catch (const std::bad_alloc&) {
      end.outOfMemory = true;
      return false;
    }
    if (dots.interval > 0 && --dots.untilDot == 0) dot(dots);
    return true;
  }
};

// What the record loop does with a stretch's lead: nothing but read it.
struct LeadCounting {
  bool count(const LogRecord&, int) { return true; }
};

template <bool Noting>
StretchEnd scanRecords(DosTextReader& log, const LogStretch& stretch, const Settings& settings, TallyTables& tables,
                       ProgressDots& dots, ScanNotes* notes, StretchSplit* split,
                       std::atomic<std::size_t>* listedHazards, std::uint64_t lead) {
  const RecordFilter filter{settings.periodStart, settings.periodEnd, settings.boardEnabled};
  StretchEnd end;
  log.stopAt = stretch.end;
  if (dosTell(log) != stretch.start && !dosSeek(log, stretch.start)) {
    end.textEnded = end.readError = true;
    return end;
  }
  // The lead ends where the loop first stands before a record past it, as a stretch ends.
  RecordsEnd ended = RecordsEnd::ReachedEnd;
  if (lead > 0) {
    LeadCounting leadCounting;
    const std::uint64_t leadEnd = stretch.end - stretch.start > lead ? stretch.start + lead : stretch.end;
    ended = readRecords(log, leadEnd, filter, settings, leadCounting);
  }
  end.countedFrom = dosTell(log);
  StretchCounting<Noting> counting{tables, dots, notes, end, log, split, listedHazards};
  // The loop reads on from where a split stopped it, to the end the split leaves: it keeps nothing
  // from one record to the next but where the log stands.
  while (ended != RecordsEnd::TextEnded) {
    ended = readRecords(log, log.stopAt, filter, settings, counting);
    if (ended != RecordsEnd::Enough) break;
    counting.answeredAt = dosTell(log);
    log.stopAt = split->answer(counting.answeredAt, log.stopAt);
  }
  end.textEnded = ended == RecordsEnd::TextEnded;
  addKeptMessages(tables);
  if (tables.boardRecounts.kept.carryLost) end.outOfMemory = true;
  end.stoppedAt = dosTell(log);
  end.readError = dosReadFailed(log);
  return end;
}

}  // namespace

void countDots(ProgressDots& dots, std::uint64_t posts) {
  if (dots.interval == 0) return;
  for (; posts >= dots.untilDot; dot(dots)) posts -= dots.untilDot;
  dots.untilDot -= posts;
}

StretchEnd scanStretch(DosTextReader& log, const LogStretch& stretch, const Settings& settings, TallyTables& tables,
                       ProgressDots& dots, StretchSplit* split, std::atomic<std::size_t>* listedHazards,
                       std::uint64_t lead) {
  return scanRecords<false>(log, stretch, settings, tables, dots, nullptr, split, listedHazards, lead);
}

StretchEnd scanStretchNoting(DosTextReader& log, const LogStretch& stretch, const Settings& settings,
                             TallyTables& tables, ProgressDots& dots, ScanNotes& notes, StretchSplit* split,
                             std::atomic<std::size_t>* listedHazards, std::uint64_t lead) {
  return scanRecords<true>(log, stretch, settings, tables, dots, &notes, split, listedHazards, lead);
}

void settleRescans(TallyTables& tables) {
  BoardRecounts& recounts = tables.boardRecounts;
  for (int board = 0; board < MAX_BOARDS; ++board) {
    const auto b = static_cast<std::size_t>(board);
    if (recounts.otherHazardsAtLast[b] != recounts.otherHazardsAtFirst[b]) recounts.needsRescan[b] = 1;
  }
}
