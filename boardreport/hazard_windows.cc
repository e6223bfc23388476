// The windows around the hazards, each read as the scan read it and as the rereading of a board does.
#include "boardreport/hazard_windows.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <span>
#include <vector>

#include "tally/member_ids.h"
#include "tally/record_loop.h"

namespace {

// Where a reading stands once the text has ended.
constexpr std::uint64_t TEXT_ENDED = UINT64_MAX;

// The bytes read at a time while the windows around the hazards are read. Each window is a few
// records, far apart: the log is read there rather than mapped, as a mapping of even a few pages
// costs several times a read of them in setting them up and tearing them down, which on a log with
// thousands of hazards took most of the board stage's time. A window nearly always lies within one
// read of this size from its hazard on; the bytes read past it are copied for nothing, once for
// every board with records there.
constexpr std::size_t MENDING_READ_SIZE = 2 * 1024;

struct Mending {
  DosTextReader& log;
  const Settings& settings;
  const TallyTables& tally;
  BoardCounts& counts;
  LearnedFromLog& learned;
  std::size_t board;
  // The scan's records, and the rereading's: the board's alone.
  RecordFilter scanFilter;
  RecordFilter boardFilter;
  // The scan's count of the board: the rereading stops when it has counted as many.
  std::uint64_t posts;
  // What the rereading has counted in the windows so far, less what the scan counted there.
  std::int64_t gained = 0;
  // The board's last messages as the scan counted them, in log order: those it kept, and more read
  // again from the log when they are wanted.
  std::vector<CountedMessage> last{};
  // A seek failed, or the scan's messages could not be read again.
  bool failed = false;
};

const CountedMessage& lastMessage(const Mending& m, std::uint64_t k) { return m.last[k - (m.posts - m.last.size())]; }

// The messages of a board as the scan counted them, read again as the scan read them from message
// `index` on: those from `first` on are kept, up to message `end`.
struct ScanMessagesOfBoard {
  std::size_t board;
  std::uint64_t index;
  std::uint64_t first;
  std::uint64_t end;
  std::vector<CountedMessage> messages;

  bool count(const LogRecord& record, int idNo) {
    if (static_cast<std::size_t>(record.boardIndex()) != board) return true;
    if (index >= first) messages.push_back({record.offset, static_cast<std::int16_t>(idNo), record.isReply});
    return ++index < end;
  }
};

// The messages of every board as the scan counted them, read again as the scan read them, up to
// atMost of them.
struct ScanMessagesOfAllBoards {
  std::size_t atMost;
  std::array<std::vector<CountedMessage>, MAX_BOARDS> boards{};
  std::size_t messages = 0;

  bool count(const LogRecord& record, int idNo) {
    boards[static_cast<std::size_t>(record.boardIndex())].push_back(
        {record.offset, static_cast<std::int16_t>(idNo), record.isReply});
    return ++messages < atMost;
  }
};

// Reads the records of the log from offset as the scan read them, until end, the text's end or
// the Counting's stop, in reads made for a long stretch. False when the seek or a read failed.
template <typename Counting>
bool readAsTheScan(Mending& m, std::uint64_t offset, std::uint64_t end, Counting& counting, RecordsEnd& ended) {
  if (!dosSeek(m.log, offset)) return false;
  const std::size_t readSize = m.log.readSize;
  m.log.readSize = DOS_READ_SIZE;
  ended = readRecords(m.log, end, m.scanFilter, m.settings, counting);
  m.log.readSize = readSize;
  return !dosReadFailed(m.log);
}

// Makes the scan's tail hold at least the board's last `known` messages (the scan has as many),
// reading the log from the kept place at or before the first of them to where the tail began.
// False, with the tail as it was, when that would take it past its room; false and failed when the
// log cannot be read.
bool tailHolds(Mending& m, std::uint64_t known) {
  ScanTail& tail = m.learned.scanTail;
  if (tail.boards[m.board].size() >= known) return true;
  // The tail holds every message from its start on, so the place lies before it.
  const MessagePlace place = placeAtOrBefore(m.tally.boardRecounts.places[m.board], m.posts - known);
  const std::uint64_t until = std::min(tail.from, m.log.sizeAtStart);
  std::size_t held = 0;
  for (const std::vector<CountedMessage>& messages : tail.boards) held += messages.size();
  if (held >= tail.room || until - place.offset > tail.bytesAtMost) return false;
  ScanMessagesOfAllBoards reading{tail.room - held};
  RecordsEnd ended;
  if (!readAsTheScan(m, place.offset, tail.from, reading, ended)) {
    m.failed = true;
    return false;
  }
  if (ended == RecordsEnd::Stopped) return false;
  for (std::size_t board = 0; board < MAX_BOARDS; ++board) {
    std::vector<CountedMessage>& earlier = reading.boards[board];
    earlier.insert(earlier.end(), tail.boards[board].begin(), tail.boards[board].end());
    tail.boards[board] = std::move(earlier);
  }
  tail.from = place.offset;
  if (tail.boards[m.board].size() >= known) return true;
  m.failed = true;
  return false;
}

// Makes at least the last `wanted` messages of the scan known (at most all of them), twice as many
// as were known at the least, so that wanting more now and then costs about what the most wanted
// does. They come from the scan's tail, which the boards share, or else are read for the board
// alone: either way from the kept place at or before the first of them, which lies at most about
// twice as far before it as it lies before the board's end. False when they cannot be read.
bool knowLast(Mending& m, std::uint64_t wanted) {
  if (m.last.size() >= wanted) return true;
  const std::uint64_t known = std::min<std::uint64_t>(m.posts, std::max<std::uint64_t>(wanted, 2 * m.last.size()));
  if (tailHolds(m, known)) {
    const std::vector<CountedMessage>& messages = m.learned.scanTail.boards[m.board];
    m.last.assign(messages.end() - static_cast<std::ptrdiff_t>(known), messages.end());
    return true;
  }
  if (m.failed) return false;
  const std::uint64_t first = m.posts - known;
  const std::uint64_t end = m.posts - m.last.size();
  const MessagePlace place = placeAtOrBefore(m.tally.boardRecounts.places[m.board], first);
  ScanMessagesOfBoard reading{m.board, place.index, first, end, {}};
  reading.messages.reserve(known);
  RecordsEnd ended;
  if (!readAsTheScan(m, place.offset, UINT64_MAX, reading, ended) || reading.messages.size() != end - first) {
    m.failed = true;
    return false;
  }
  reading.messages.insert(reading.messages.end(), m.last.begin(), m.last.end());
  m.last = std::move(reading.messages);
  return true;
}

// The scan's messages of the board at or after offset, counted up to atMost: a count of atMost
// tells only that there are at least as many. When they cannot be read, atMost and failed.
std::uint64_t messagesFrom(Mending& m, std::uint64_t offset, std::uint64_t atMost) {
  atMost = std::min<std::uint64_t>(atMost, m.posts);
  for (;;) {
    const auto from = std::lower_bound(m.last.begin(), m.last.end(), offset,
                                       [](const CountedMessage& message, std::uint64_t at) { return message.offset < at; });
    const auto count = static_cast<std::uint64_t>(m.last.end() - from);
    if (from != m.last.begin() || count >= atMost || m.last.size() == m.posts) return std::min(count, atMost);
    if (!knowLast(m, atMost)) return atMost;
  }
}

void uncount(BoardCounts& counts, std::size_t idNo, bool isReply) {
  --counts.totalPosts;
  --counts.idPosts[idNo];
  if (isReply) {
    --counts.totalRes;
    --counts.idRes[idNo];
  }
}

// Takes back the scan's last `count` messages of the board, which the rereading stops before;
// false when they cannot be read, or when there are not as many.
bool uncountLast(Mending& m, std::int64_t count) {
  if (count <= 0) return true;
  if (static_cast<std::uint64_t>(count) > m.posts || !knowLast(m, static_cast<std::uint64_t>(count))) return false;
  for (std::uint64_t k = m.posts - static_cast<std::uint64_t>(count); k < m.posts; ++k) {
    uncount(m.counts, static_cast<std::size_t>(lastMessage(m, k).idNo), lastMessage(m, k).isReply);
  }
  return true;
}

// Reads on from `at` as a reading with filter does between records: one piece, and the rest of
// its record when it is a header line. True when filter selects that record; `at` is then where
// the next piece starts, or TEXT_ENDED. A failed seek sets failed.
bool readStep(DosTextReader& log, bool& failed, std::uint64_t& at, const RecordFilter& filter, LogRecord& record) {
  Piece piece;
  if (!dosSeek(log, at)) {
    failed = true;
    at = TEXT_ENDED;
    return false;
  }
  if (!dosReadPiece(log, piece)) {
    at = TEXT_ENDED;
    return false;
  }
  const bool selected = isHeaderLine(piece) && readRecord(log, piece, filter, record) == RecordVerdict::Selected;
  at = dosTell(log);
  return selected;
}

bool readStep(Mending& m, std::uint64_t& at, const RecordFilter& filter, LogRecord& record) {
  return readStep(m.log, m.failed, at, filter, record);
}

// Notes the board of a record read in a window: the board its Time line gave, or one it gave an
// earlier record, which only adds a board that the window need not be read for.
void noteBoard(const LogRecord& record, HazardWindow& window) {
  if (record.linesRead >= 1 && record.time.board >= 1 && record.time.board <= MAX_BOARDS) {
    window.boards.set(static_cast<std::size_t>(record.time.board));
  }
}

// Reads the window of the hazard at hazardAt for a board with none of its records, as the scan
// read the log with scanFilter. A failed seek sets failed.
HazardWindow readCommonWindow(DosTextReader& log, const RecordFilter& scanFilter, std::uint64_t hazardAt, bool& failed) {
  const RecordFilter noBoard{scanFilter.periodStart, scanFilter.periodEnd, {}};
  HazardWindow window;
  std::uint64_t scanAt = hazardAt;
  std::uint64_t rereadAt = hazardAt;
  LogRecord record;
  for (bool first = true; first || scanAt != rereadAt; first = false) {
    if (first || scanAt < rereadAt) {
      record.linesRead = 0;
      readStep(log, failed, scanAt, scanFilter, record);
      noteBoard(record, window);
    }
    if (first || rereadAt < scanAt) {
      record.linesRead = 0;
      readStep(log, failed, rereadAt, noBoard, record);
      noteBoard(record, window);
    }
  }
  window.meetsAt = scanAt;
  return window;
}

// The window of the i-th listed hazard for a board with none of its records: read once for all
// the boards, before them or as the first board that needs it is mended.
const HazardWindow& commonWindow(Mending& m, std::size_t i) {
  if (m.learned.windowsReadAhead) return (*m.learned.windowsReadAhead)[i];
  std::vector<HazardWindow>& windows = m.learned.hazardWindows;
  const std::vector<HazardAt>& hazards = m.tally.boardRecounts.hazardList;
  while (windows.size() <= i) {
    windows.push_back(readCommonWindow(m.log, m.scanFilter, hazards[windows.size()].offset, m.failed));
  }
  return windows[i];
}

enum class WindowEnd { Met, Stopped, Failed };

// Reads the window that opens at the hazard's header line, hazardAt, where the rereading is
// still short of its stop; metAt is where the two readings meet.
WindowEnd readWindow(Mending& m, std::uint64_t hazardAt, std::uint64_t& metAt) {
  std::vector<CountedMessage> scanCounted;
  std::int64_t reread = 0;
  std::uint64_t scanAt = hazardAt;
  std::uint64_t rereadAt = hazardAt;
  LogRecord record;
  // Both read the hazard's record first, then the one behind reads on until they meet.
  for (bool first = true; first || scanAt != rereadAt; first = false) {
    if (first || scanAt < rereadAt) {
      // The scan mapped the IDs of all its messages already: this learns none anew.
      if (readStep(m, scanAt, m.scanFilter, record) && static_cast<std::size_t>(record.boardIndex()) == m.board) {
        const int idNo = idNoFromId(record.header.idText.view(), m.settings);
        if (idNo >= 0) scanCounted.push_back({record.offset, static_cast<std::int16_t>(idNo), record.isReply});
      }
    }
    if (first || rereadAt < scanAt) {
      if (!readStep(m, rereadAt, m.boardFilter, record)) continue;
      const int idNo = idNoFromId(record.header.idText.view(), m.settings);
      if (idNo < 0) continue;
      countReread(record, static_cast<std::size_t>(idNo), m.board, m.tally, m.counts, m.learned);
      ++reread;
      // The rereading stops once it has counted as many messages as the scan: here, when the
      // scan's messages from the hazard on are no more than it has gained with this one.
      const std::int64_t gainedHere = m.gained + reread;
      if (gainedHere < 0) continue;
      const std::uint64_t left = messagesFrom(m, hazardAt, static_cast<std::uint64_t>(gainedHere) + 1);
      if (m.failed) return WindowEnd::Failed;
      if (left > static_cast<std::uint64_t>(gainedHere)) continue;
      // Stopped here: none of the scan's messages from the hazard on is counted.
      return uncountLast(m, static_cast<std::int64_t>(left)) ? WindowEnd::Stopped : WindowEnd::Failed;
    }
  }
  for (const CountedMessage& message : scanCounted) uncount(m.counts, static_cast<std::size_t>(message.idNo), message.isReply);
  m.gained += reread - static_cast<std::int64_t>(scanCounted.size());
  metAt = scanAt;
  return WindowEnd::Met;
}

MendedRecount mend(Mending& m) {
  const BoardRecounts& recounts = m.tally.boardRecounts;
  // Where the rereading stands between records and reads as the scan does, counting its messages.
  std::uint64_t at = m.tally.boardFirstOffset[m.board];
  for (std::size_t i = 0; i < recounts.hazardList.size(); ++i) {
    const HazardAt& hazard = recounts.hazardList[i];
    if (hazard.board == m.board || hazard.offset < at) continue;
    // It stops before the hazard when no more of the scan's messages lie after it than it gained.
    if (m.gained >= 0) {
      const auto gained = static_cast<std::uint64_t>(m.gained);
      const std::uint64_t left = messagesFrom(m, hazard.offset, gained + 1);
      if (m.failed) return MendedRecount::ReadFailed;
      if (left <= gained) break;
    }
    const HazardWindow& common = commonWindow(m, i);
    if (m.failed || dosReadFailed(m.log)) return MendedRecount::ReadFailed;
    if (!common.boards.test(m.board + 1)) {
      at = common.meetsAt;
      continue;
    }
    const WindowEnd end = readWindow(m, hazard.offset, at);
    if (end == WindowEnd::Failed || m.failed || dosReadFailed(m.log)) return MendedRecount::ReadFailed;
    if (end == WindowEnd::Stopped) return MendedRecount::Counted;
  }
  return uncountLast(m, m.gained) ? MendedRecount::Counted : MendedRecount::ReadFailed;
}

}  // namespace

void countReread(const LogRecord& record, std::size_t idNo, std::size_t board, const TallyTables& tally,
                 BoardCounts& counts, LearnedFromLog& learned) {
  if (idNo > static_cast<std::size_t>(learned.maxIdNo)) learned.maxIdNo = static_cast<std::int16_t>(idNo);
  ++counts.totalPosts;
  ++counts.idPosts[idNo];
  if (record.isReply) {
    ++counts.totalRes;
    ++counts.idRes[idNo];
  }
  if (!handleOf(idNo, tally, learned)) learned.idHandle[idNo].emplace(record.header.handle);
  if (!boardNameOf(board, tally, learned)) learned.boardName[board].emplace(record.time.boardName);
}

bool readHazardWindows(DosTextReader& log, const Settings& settings, const TallyTables& tally, std::size_t first,
                       std::span<HazardWindow> windows) {
  const RecordFilter scanFilter{settings.periodStart, settings.periodEnd, settings.boardEnabled};
  const std::vector<HazardAt>& hazards = tally.boardRecounts.hazardList;
  const std::uint64_t mappableSize = log.mappableSize;
  const std::size_t readSize = log.readSize;
  log.mappableSize = 0;
  log.readSize = MENDING_READ_SIZE;
  bool failed = false;
  for (std::size_t i = 0; i < windows.size() && !failed && !dosReadFailed(log); ++i) {
    windows[i] = readCommonWindow(log, scanFilter, hazards[first + i].offset, failed);
  }
  failed = failed || dosReadFailed(log);
  log.mappableSize = mappableSize;
  log.readSize = readSize;
  return !failed;
}

MendedRecount mendAroundHazards(int boardIndex, DosTextReader& log, const Settings& settings, const TallyTables& tally,
                                BoardCounts& counts, LearnedFromLog& learned) {
  const auto board = static_cast<std::size_t>(boardIndex);
  if (!tally.boardRecounts.hazardsListed) return MendedRecount::ReadWhole;
  counts = keptBoardCounts(boardIndex, tally);
  Mending m{log,
            settings,
            tally,
            counts,
            learned,
            board,
            {settings.periodStart, settings.periodEnd, settings.boardEnabled},
            {settings.periodStart, settings.periodEnd, {}},
            tally.boardPosts[board]};
  m.boardFilter.boards[board] = 1;
  // Read from here on rather than mapped, a few KiB at a time; the reader maps again after.
  const std::uint64_t mappableSize = log.mappableSize;
  const std::size_t readSize = log.readSize;
  log.mappableSize = 0;
  log.readSize = MENDING_READ_SIZE;
  MendedRecount recount;
  try {
    const std::uint64_t kept = std::min<std::uint64_t>(m.posts, LAST_MESSAGES_KEPT);
    for (std::uint64_t k = m.posts - kept; k < m.posts; ++k) {
      m.last.push_back(tally.boardRecounts.lastMessages[board][k % LAST_MESSAGES_KEPT]);
    }
    recount = mend(m);
  } catch (const std::bad_alloc&) {
    recount = MendedRecount::OutOfMemory;
  }
  log.mappableSize = mappableSize;
  log.readSize = readSize;
  return recount;
}
