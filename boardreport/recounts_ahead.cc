// Recounts of the boards read from the log, made by threads ahead of the stage, taken in board order.
#include "boardreport/recounts_ahead.h"

#include <algorithm>
#include <bitset>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <utility>

#include "boardreport/board_id_table.h"
#include "boardreport/hazard_windows_ahead.h"
#include "platform/fatal_stops.h"
#include "rank/rank_sorts.h"

namespace {

// The most threads: each holds a read buffer and a tail of the scan of its own (the windows around
// the hazards they share), and three already recount and write the tables faster than the stage
// adds them. They are one fewer than the run's threads, as the stage's own thread adds the tables,
// or writes them, meanwhile: on two processors one thread recounting beside it was faster than two.
constexpr unsigned THREADS_AT_MOST = 3;
// Where they write no tables, the most threads. With that many hazards a third took a run with a
// hazard every 100 messages past the memory it keeps to (16.3 MiB, 15.7 with two), though it was
// faster (0.88 of the time), and one with a hazard every 150 to 17 MiB while each thread still read
// the windows for itself.
constexpr unsigned THREADS_WITHOUT_TABLES_AT_MOST = 2;
// Recounts made ahead of the board whose table the stage writes, per thread: enough that a thread
// seldom waits for the stage to take one.
constexpr std::size_t AHEAD_PER_THREAD = 8;

// The most hazards for which the threads write the tables too. Past them each thread's windows and
// tail of the scan take much memory, and a recount takes longer than writing a table: the tables
// the threads would keep waiting raise the run's peak memory, and the stage, which writes them
// meanwhile, keeps up with the threads anyway.
constexpr std::uint64_t TABLES_AHEAD_HAZARDS_AT_MOST = 8 * 1024;

// The handles and board names that learned holds, to tell afterwards which ones a recount added.
struct NamesHeld {
  std::bitset<MAX_IDS> handles;
  std::bitset<MAX_BOARDS> boardNames;
};

NamesHeld namesHeld(const LearnedFromLog& learned) {
  NamesHeld held;
  for (std::size_t id = 0; id < MAX_IDS; ++id) held.handles[id] = learned.idHandle[id].has_value();
  for (std::size_t board = 0; board < MAX_BOARDS; ++board) held.boardNames[board] = learned.boardName[board].has_value();
  return held;
}

// The recount as made ahead: its counts, and the names it learned that before did not hold.
std::unique_ptr<RecountMadeAhead> madeAhead(const BoardRecount& recount, const NamesHeld& before) {
  auto made = std::make_unique<RecountMadeAhead>();
  made->outcome = recount.outcome;
  made->counts = recount.counts;
  made->maxIdNo = recount.learned.maxIdNo;
  for (std::size_t id = 0; id < MAX_IDS; ++id) {
    const std::optional<std::string>& handle = recount.learned.idHandle[id];
    if (handle && !before.handles[id]) made->handles.emplace_back(id, *handle);
  }
  for (std::size_t board = 0; board < MAX_BOARDS; ++board) {
    const std::optional<std::string>& name = recount.learned.boardName[board];
    if (name && !before.boardNames[board]) made->boardNames.emplace_back(board, *name);
  }
  return made;
}

// The table of a recount made without a fault, with what its thread learned (nothing), as
// writeRecountTable would write it; none when there is no memory for it, and the stage then
// writes it.
std::optional<ReportFile> tableAhead(int board, const BoardCounts& counts, const Settings& settings,
                                     const TallyTables& tally, const LearnedFromLog& learned, PrintedIds& ids) {
  try {
    std::optional<ReportFile> table{std::in_place};
    table->inMemory = true;
    const RankOrder order = settings.board.sort != 0 ? orderByPosts(counts.idPosts, learned.maxIdNo) : identityOrder();
    writeBoardIdTable(board, *table, settings, tally, counts, order, learned, ids);
    // It waits to be added in no more memory than its bytes.
    table->pending.shrink_to_fit();
    return table;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

// Recounts the boards in turn through the thread's reader, each once fewer than waitingAtMost
// recounts wait to be taken, until none is left, one fails or the stage stops taking them; and
// writes their tables while the thread has learned nothing.
void recountBoards(RecountsAhead& ahead, std::size_t thread, const Settings& settings, const TallyTables& tally) {
  DosTextReader& log = ahead.readers[thread];
  PrintedIds ids;
  bool learnedAnything = false;
  // A recount prints nothing but its dots, which are counted here.
  std::uint64_t dots = 0;
  Console counting;
  counting.dotsCounted = &dots;
  const std::size_t count = ahead.boards.size();
  // What this thread's boards learned so far; made with the first board's recount.
  std::optional<LearnedFromLog> learned;
  for (;;) {
    std::size_t i;
    {
      std::unique_lock lock(ahead.mutex);
      ahead.changed.wait(lock, [&] {
        return ahead.nextToRecount >= count || ahead.nextToRecount < ahead.taken + ahead.waitingAtMost;
      });
      if (ahead.nextToRecount >= count) return;
      i = ahead.nextToRecount++;
    }
    std::unique_ptr<RecountMadeAhead> made;
    try {
      if (!learned) {
        learned.emplace(nothingLearnedYet(tally));
        learned->windowsReadAhead = ahead.windows;
      }
      const NamesHeld before = namesHeld(*learned);
      dots = 0;
      BoardRecount recount = recountBoard(ahead.boards[i], log, tally, settings, counting, std::move(*learned));
      made = madeAhead(recount, before);
      made->dots = dots;
      *learned = std::move(recount.learned);
      // An ID above the tally's highest number has no handle there: it comes with one learned.
      learnedAnything = learnedAnything || !made->handles.empty() || !made->boardNames.empty();
      if (ahead.writesTables && !learnedAnything && made->outcome.ok() && made->counts.totalPosts > 0) {
        made->table = tableAhead(ahead.boards[i], made->counts, settings, tally, *learned, ids);
      }
    } catch (const std::bad_alloc&) {
      made = nullptr;
    }
    // The stage stops at a failed recount, and at one without memory: no board after it is begun.
    const bool failed = made == nullptr || !made->outcome.ok();
    {
      std::lock_guard lock(ahead.mutex);
      ahead.made[i] = std::move(made);
      ahead.done[i] = 1;
      if (failed) ahead.nextToRecount = count;
    }
    ahead.changed.notify_all();
    if (failed) return;
  }
}

}  // namespace

bool recountsCanBeMadeAhead(const Settings& settings, const TallyTables& tally, unsigned threads) {
  return threads >= 2 && sectionHasBoardsToRead(settings, tally);
}

bool startRecountsAhead(RecountsAhead& ahead, std::vector<int> boards, const DosTextReader& log, const Settings& settings,
                        const TallyTables& tally, unsigned threads) {
  ahead.boards = std::move(boards);
  ahead.done.assign(ahead.boards.size(), 0);
  ahead.made.resize(ahead.boards.size());
  ahead.writesTables = tally.boardRecounts.hazards <= TABLES_AHEAD_HAZARDS_AT_MOST;
  const unsigned most = ahead.writesTables ? THREADS_AT_MOST : THREADS_WITHOUT_TABLES_AT_MOST;
  const std::size_t count = std::min<std::size_t>(std::min(threads - 1, most), ahead.boards.size());
  // Made before any thread starts and never moved after: each thread reads through its own.
  ahead.readers.reserve(count);
  for (std::size_t thread = 0; thread < count; ++thread) {
    ahead.readers.emplace_back();
    if (!dosOpenSharing(ahead.readers.back(), log)) {
      ahead.readers.pop_back();
      break;
    }
    // Read, not mapped: unmapping a window while other threads run interrupts the processors they
    // run on.
    ahead.readers.back().mappableSize = 0;
  }
  ahead.waitingAtMost = AHEAD_PER_THREAD * ahead.readers.size();
  // One thread alone reads the windows as it needs them, beside the stage's work.
  if (ahead.readers.size() >= 2) ahead.windows = readHazardWindowsAhead(log, settings, tally, threads);
  for (std::size_t thread = 0; thread < ahead.readers.size(); ++thread) {
    try {
      ahead.threads.emplace_back(recountBoards, std::ref(ahead), thread, std::cref(settings), std::cref(tally));
    } catch (const std::system_error&) {
      break;
    }
  }
  return !ahead.threads.empty();
}

RecountTaken takeRecountAhead(RecountsAhead& ahead, std::size_t i, LearnedFromLog learned, Console& console) {
  std::unique_ptr<RecountMadeAhead> made;
  {
    std::unique_lock lock(ahead.mutex);
    ahead.changed.wait(lock, [&] { return ahead.done[i] != 0; });
    made = std::move(ahead.made[i]);
    ahead.taken = i + 1;
  }
  ahead.changed.notify_all();
  if (made == nullptr) return {{{OUT_OF_MEMORY}, {}, std::move(learned)}, std::nullopt};
  for (std::uint64_t dot = 0; dot < made->dots; ++dot) consoleDot(console);
  RecountTaken taken{{made->outcome, made->counts, std::move(learned)}, std::move(made->table)};
  BoardRecount& recount = taken.recount;
  // The first handle and board name stay: those of the boards before, or this board's.
  for (auto& [id, handle] : made->handles) {
    if (!recount.learned.idHandle[id]) recount.learned.idHandle[id] = std::move(handle);
  }
  for (auto& [board, name] : made->boardNames) {
    if (!recount.learned.boardName[board]) recount.learned.boardName[board] = std::move(name);
  }
  recount.learned.maxIdNo = std::max(recount.learned.maxIdNo, made->maxIdNo);
  return taken;
}

void finishRecountsAhead(RecountsAhead& ahead) {
  {
    std::lock_guard lock(ahead.mutex);
    // Boards not yet begun are left.
    ahead.nextToRecount = ahead.boards.size();
  }
  ahead.changed.notify_all();
  // Each thread is joined as it is cleared.
  ahead.threads.clear();
  for (DosTextReader& reader : ahead.readers) dosClose(reader);
  ahead.readers.clear();
}

RecountsAhead::~RecountsAhead() { finishRecountsAhead(*this); }
