// The board table.
#include "report/board_table.h"

#include <cstdint>

#include "report/percent_of.h"
#include "report/report_values.h"
#include "report/upload_framing.h"

namespace {

constexpr const char* SEPARATOR = "--- -------------------------------- ----- ----- ----- ------ ------ ------\n";

}  // namespace

void writeBoardTable(ReportFile& report, const Settings& settings, const TallyTables& tables, Console& console) {
  consoleText(console, ConsoleStream::Out, "ボード別書き込み数出力中..."_con);
  writeSeam(report, settings, SEAM_BEFORE_BOARD_TABLE);
  // New threads are not tallied on their own: they are posts minus replies, here and in each row.
  // The subtraction is unsigned, so it relies on replies never exceeding posts.
  const std::uint64_t totalNew = tables.totalPosts - tables.totalRes;

  reportWrite(report, "\n■ボード別書き込み数\n\n"_sj);
  reportWrite(report, "No. Board Name                       Post  New   Res   Post/A New/A  Res/A \n");
  reportWrite(report, SEPARATOR);
  int boardsWritten = 0;
  for (int board = 0; board < MAX_BOARDS; ++board) {
    const std::uint32_t posts = tables.boardPosts[board];
    // A board without posts gets no row and does not count in the All line. The printed number is
    // still the index plus 1, so the numbers may have gaps.
    if (posts == 0) continue;
    const std::uint32_t res = tables.boardRes[board];
    const std::uint32_t fresh = posts - res;
    // Each share has its own total. With 30 posts and 10 replies on a board, out of 200 posts and
    // 150 replies in all, fresh is 20 of 50 and the shares are 15.00, 40.00 and 6.67.
    reportPrintf(report, "%3d %-32s %5u %5u %5u %6.2lf %6.2lf %6.2lf\n", board + 1, boardNameText(tables, board),
                 posts, fresh, res, percentOf(posts, tables.totalPosts), percentOf(fresh, totalNew),
                 percentOf(res, tables.totalRes));
    ++boardsWritten;
  }
  reportWrite(report, SEPARATOR);
  // The sums come from the tally's totals, not from the rows above; only the board count is
  // gathered in the loop.
  reportPrintf(report, "All   計 %3d ボード                  %5llu %5llu %5llu\n"_sj, boardsWritten,
               fullCount(tables.totalPosts), fullCount(totalNew), fullCount(tables.totalRes));

  reportWrite(report,
              "\nPost   ･･･ ボード別書き込み数\n"
              "New    ･･･ ボード別新規書き込み数\n"
              "Res    ･･･ ボード別レス数\n"
              "Post/A ･･･ 全体の書込数に対するそのボードの書込数の割合 (％)\n"
              "New/A  ･･･ 全体の新規数に対するそのボードの新規数の割合 (％)\n"
              "Res/A  ･･･ 全体のレス数に対するそのボードのレス数の割合 (％)\n"_sj);
  // The hourly table always follows; its announcement shares this line.
  consoleText(console, ConsoleStream::Out, "終了.\n時間帯別書き込み数出力中..."_con);
}
