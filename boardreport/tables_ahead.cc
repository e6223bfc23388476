// Kept boards' tables written by threads into memory slots, handed to the stage in board order.
#include "boardreport/tables_ahead.h"

#include <algorithm>
#include <system_error>

#include "boardreport/board_id_table.h"
#include "boardreport/board_rescan.h"
#include "rank/rank_sorts.h"

namespace {

// Tables written ahead of the one being added, per writer.
constexpr std::size_t SLOTS_PER_WRITER = 2;
// The most writers: three already write the tables faster than the stage adds them and its framing.
constexpr unsigned WRITERS_AT_MOST = 3;

// Writes the tables of the boards in turn, each once its slot is free, until none is left or the
// stage stops taking them: each from its kept counts, in its order by posts when [Board] Sort is on.
void writeTables(TablesAhead& ahead, const Settings& settings, const TallyTables& tally) {
  PrintedIds ids;
  const std::size_t count = ahead.boards.size();
  for (;;) {
    std::size_t i;
    {
      std::unique_lock lock(ahead.mutex);
      ahead.changed.wait(lock, [&] {
        return ahead.nextToWrite >= count || ahead.nextToWrite < ahead.added + ahead.slots.size();
      });
      if (ahead.nextToWrite >= count) return;
      i = ahead.nextToWrite++;
    }
    const int board = ahead.boards[i];
    const BoardCounts counts = keptBoardCounts(board, tally);
    const RankOrder order = settings.board.sort != 0 ? orderByPosts(counts.idPosts, tally.maxIdNo) : identityOrder();
    writeBoardIdTable(board, ahead.slots[i % ahead.slots.size()], settings, tally, counts, order, ahead.learned, ids);
    {
      std::lock_guard lock(ahead.mutex);
      ahead.written[i] = 1;
    }
    ahead.changed.notify_all();
  }
}

}  // namespace

bool tablesCanBeWrittenAhead(const Settings& settings, const TallyTables& tally, unsigned threads) {
  return threads >= 2 && !sectionHasBoardsToRead(settings, tally);
}

bool startTablesAhead(TablesAhead& ahead, std::vector<int> boards, const Settings& settings, const TallyTables& tally,
                      unsigned threads) {
  ahead.boards = std::move(boards);
  ahead.written.assign(ahead.boards.size(), 0);
  ahead.learned = nothingLearnedYet(tally);
  const unsigned writers = std::min(threads, WRITERS_AT_MOST);
  ahead.slots.resize(SLOTS_PER_WRITER * writers);
  for (ReportFile& slot : ahead.slots) slot.inMemory = true;
  for (unsigned writer = 0; writer < writers; ++writer) {
    try {
      ahead.writers.emplace_back(writeTables, std::ref(ahead), std::cref(settings), std::cref(tally));
    } catch (const std::system_error&) {
      break;
    }
  }
  return !ahead.writers.empty();
}

void addTableAhead(TablesAhead& ahead, std::size_t i, ReportFile& report) {
  ReportFile& slot = ahead.slots[i % ahead.slots.size()];
  {
    std::unique_lock lock(ahead.mutex);
    ahead.changed.wait(lock, [&] { return ahead.written[i] != 0; });
  }
  reportAppendReport(report, slot);
  slot.pending.clear();
  slot.error = false;
  {
    std::lock_guard lock(ahead.mutex);
    ahead.added = i + 1;
  }
  ahead.changed.notify_all();
}

void finishTablesAhead(TablesAhead& ahead) {
  {
    std::lock_guard lock(ahead.mutex);
    // Boards not yet begun are left unwritten.
    ahead.nextToWrite = ahead.boards.size();
  }
  ahead.changed.notify_all();
  // Each writer is joined as it is cleared.
  ahead.writers.clear();
}

TablesAhead::~TablesAhead() { finishTablesAhead(*this); }
