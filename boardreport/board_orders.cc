// Kept boards sorted by posts in threads, each board by one thread, before their tables are written.
#include "boardreport/board_orders.h"

#include <atomic>
#include <new>
#include <span>
#include <system_error>
#include <thread>

#include "tally/kept_counts.h"

namespace {

// Sorts the boards whose index the counter hands out, until none is left.
void sortBoards(const TallyTables& tally, std::span<const int> boards, std::atomic<std::size_t>& next,
                BoardOrders& orders) {
  std::array<std::uint32_t, MAX_IDS> posts{};
  for (std::size_t i = next++; i < boards.size(); i = next++) {
    const auto board = static_cast<std::size_t>(boards[i]);
    for (std::size_t id = 0; id <= static_cast<std::size_t>(tally.maxIdNo); ++id) {
      posts[id] = keptCounts(tally.boardRecounts.kept, board, id).posts;
    }
    orders.orders[board] = orderByPosts(posts, tally.maxIdNo);
  }
}

}  // namespace

BoardOrders sortKeptBoards(const TallyTables& tally, const Settings& settings, unsigned threads) {
  BoardOrders orders;
  if (threads < 2 || settings.board.sort == 0) return orders;
  std::vector<int> boards;
  for (int board = 0; board < MAX_BOARDS; ++board) {
    const auto b = static_cast<std::size_t>(board);
    if (settings.boardEnabled[b] != 0 && tally.boardPosts[b] > 0 && tally.boardRecounts.needsRescan[b] == 0) {
      boards.push_back(board);
    }
  }
  if (boards.empty()) return orders;
  try {
    orders.orders.resize(MAX_BOARDS);
  } catch (const std::bad_alloc&) {
    return orders;
  }
  std::atomic<std::size_t> next{0};
  {
    // The helpers are joined as they go out of scope, whatever way it is left.
    std::vector<std::jthread> helpers;
    for (unsigned helper = 1; helper < threads && helper < boards.size(); ++helper) {
      try {
        helpers.emplace_back(sortBoards, std::cref(tally), std::span<const int>(boards), std::ref(next),
                             std::ref(orders));
      } catch (const std::system_error&) {
        break;
      }
    }
    // This thread sorts too; what the helpers that could not be started would have sorted is left
    // to it.
    sortBoards(tally, boards, next, orders);
  }
  for (int board : boards) orders.made[static_cast<std::size_t>(board)] = 1;
  return orders;
}

const RankOrder* keptBoardOrder(const BoardOrders& orders, int boardIndex) {
  const auto board = static_cast<std::size_t>(boardIndex);
  return orders.made[board] != 0 ? &orders.orders[board] : nullptr;
}
