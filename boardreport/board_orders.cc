// Kept boards sorted by posts in threads, each board by one thread, before their tables are written.
#include "boardreport/board_orders.h"

#include <atomic>
#include <new>
#include <span>
#include <system_error>
#include <thread>

#include "rank/exchange_order.h"

namespace {

// Sorts the boards whose index the counter hands out, until none is left.
void sortBoards(const TallyTables& tables, std::span<const int> boards, std::atomic<std::size_t>& next,
                BoardOrders& orders) {
  const auto n = static_cast<std::size_t>(tables.maxIdNo) + 1;
  std::array<std::uint32_t, MAX_IDS> keys;
  for (std::size_t i = next++; i < boards.size(); i = next++) {
    const auto board = static_cast<std::size_t>(boards[i]);
    std::array<std::int16_t, MAX_IDS>& order = orders.orders[board];
    order = TallyTables::identityOrder();
    for (std::size_t id = 0; id < n; ++id) keys[id] = keptCounts(tables.boardRecounts.kept, board, id).posts;
    exchangeOrder(std::span<std::int16_t>(order.data(), n), std::span<const std::uint32_t>(keys.data(), n));
  }
}

}  // namespace

void sortKeptBoards(const TallyTables& tables, const Settings& settings, unsigned threads, BoardOrders& orders) {
  if (threads < 2 || settings.board.sort == 0) return;
  std::vector<int> boards;
  for (int board = 0; board < MAX_BOARDS; ++board) {
    const auto b = static_cast<std::size_t>(board);
    if (settings.boardEnabled[b] != 0 && tables.boardPosts[b] > 0 && tables.boardRecounts.needsRescan[b] == 0) {
      boards.push_back(board);
    }
  }
  if (boards.empty()) return;
  try {
    orders.orders.resize(MAX_BOARDS);
  } catch (const std::bad_alloc&) {
    return;
  }
  std::atomic<std::size_t> next{0};
  {
    // The helpers are joined as they go out of scope, whatever way it is left.
    std::vector<std::jthread> helpers;
    for (unsigned helper = 1; helper < threads && helper < boards.size(); ++helper) {
      try {
        helpers.emplace_back(sortBoards, std::cref(tables), std::span<const int>(boards), std::ref(next),
                             std::ref(orders));
      } catch (const std::system_error&) {
        break;
      }
    }
    // This thread sorts too; what the helpers that could not be started would have sorted is left
    // to it.
    sortBoards(tables, boards, next, orders);
  }
  for (int board : boards) orders.made[static_cast<std::size_t>(board)] = 1;
}

const std::int16_t* keptBoardOrder(const BoardOrders& orders, int boardIndex) {
  const auto board = static_cast<std::size_t>(boardIndex);
  return orders.made[board] != 0 ? orders.orders[board].data() : nullptr;
}
