// The loop over the boards of the board-by-board section, its heading and its legends.
#include "boardreport/board_pass.h"

#include <utility>
#include <vector>

#include "boardreport/board_id_table.h"
#include "boardreport/board_rescan.h"
#include "boardreport/board_subject.h"
#include "boardreport/recounts_ahead.h"
#include "boardreport/tables_ahead.h"
#include "platform/cp932.h"
#include "platform/fatal_stops.h"
#include "rank/rank_sorts.h"
#include "report/upload_framing.h"

namespace {

const char* const boardHeading = "\n\n＝ ボード別集計結果 ＝\n\n"_sj;

// Why the stage refuses a log that cannot be read again; the stage's failure message follows it.
const FixedText& cannotReadAgain =
    "ボード別集計はログファイルを読み直しますが、"
    "パイプなどのログファイルは読み直せません。\n"_con;

const char* const boardIdLegend =
    "\nPost ･･･ ボード別ＩＤ別書き込み数\n"
    "New  ･･･ ボード別ＩＤ別新規書き込み数\n"
    "Res  ･･･ ボード別ＩＤ別レスポンス数\n"
    "Post/B ･･･ ボードの書込数に対する そのＩＤの書込数が占める割合 (％)\n"
    "New/B  ･･･ ボードの新規数に対する そのＩＤの新規数が占める割合 (％)\n"
    "Res/B  ･･･ ボードのレス数に対する そのＩＤのレス数が占める割合 (％)\n\n"_sj;

// [Output_Split] Hanrei: the legend after every per-board table, or after the first one only.
constexpr std::int16_t LEGEND_EVERY_ARTICLE = 0;
constexpr std::int16_t LEGEND_FIRST_ARTICLE = 1;

// Of the boards of the section, those to be read from the log.
std::vector<int> boardsToRead(const std::vector<int>& boards, const TallyTables& tally) {
  std::vector<int> read;
  for (const int board : boards) {
    if (mustBeReadFromLog(board, tally)) read.push_back(board);
  }
  return read;
}

// The recount made ahead of the i-th board read from the log (board index board), within its
// console line, and its table, as rescanBoard gives them; learned is what the boards before it
// learned. The table written ahead is added as it stands, with the console line of its sort.
BoardRecount tableOfRecountAhead(RecountsAhead& recounts, std::size_t i, int board, ReportFile& report,
                                 const Settings& settings, const TallyTables& tally, LearnedFromLog learned,
                                 PrintedIds& ids, Console& console) {
  beginBoardLine(board, settings, console);
  RecountTaken taken = takeRecountAhead(recounts, i, std::move(learned), console);
  if (!taken.recount.outcome.ok()) return std::move(taken.recount);
  endBoardLine(settings, console);
  if (taken.table) {
    printSortByPosts(settings.board.sort != 0, settings, console);
    reportAppendReport(report, *taken.table);
  } else {
    writeRecountTable(board, taken.recount, report, settings, tally, ids, console);
  }
  return std::move(taken.recount);
}

bool legendInArticle(const Settings& settings, int legendsWritten) {
  const std::int16_t hanrei = settings.outputSplit.hanrei;
  return hanrei == LEGEND_EVERY_ARTICLE || (hanrei == LEGEND_FIRST_ARTICLE && legendsWritten == 0);
}

}  // namespace

BoardPassResult boardByBoardPass(DosTextReader& log, ReportFile& report, const Settings& settings,
                                 const TallyTables& tally, Console& console, unsigned threads) {
  BoardPassResult pass{{}, {}, nothingLearnedYet(tally)};
  std::vector<int> boards;
  for (int board = 0; board < MAX_BOARDS; ++board) {
    if (settings.boardEnabled[board] != 0 && tally.boardPosts[board] != 0) boards.push_back(board);
  }
  // Whether a board must be read again depends on the log's text: a log that cannot be is refused
  // before anything is written, whatever it holds.
  if (!boards.empty() && !dosCanReadAgain(log)) {
    consoleText(console, ConsoleStream::Err, cannotReadAgain);
    pass.outcome = {BOARD_STAGE_FAILED};
    return pass;
  }
  const BoardSectionFrame frame = boardSectionFrame(settings);
  if (frame.opensArticle) beginArticle(report, settings.output.upBoard, settings.boardSubject);
  if (frame.heading) reportWrite(report, boardHeading);
  TablesAhead ahead;
  const bool writtenAhead =
      tablesCanBeWrittenAhead(settings, tally, threads) && startTablesAhead(ahead, boards, settings, tally, threads);
  RecountsAhead recounts;
  const bool recountedAhead = !writtenAhead && recountsCanBeMadeAhead(settings, tally, threads) &&
                              startRecountsAhead(recounts, boardsToRead(boards, tally), log, settings, tally, threads);
  std::size_t recountsTaken = 0;
  PrintedIds ids;
  int boardsProcessed = 0;
  int legendsWritten = 0;
  // In board order: a board read from the log may learn a higher ID number and names that later
  // boards' tables then see.
  for (std::size_t i = 0; i < boards.size(); ++i) {
    const int board = boards[i];
    if (frame.articlePerBoard) {
      beginBoardArticle(report, settings, board + 1, boardArticleSubject(settings.boardSubject, board + 1));
    }
    ++boardsProcessed;
    const bool readFromLog = mustBeReadFromLog(board, tally);
    if (writtenAhead) {
      printKeptBoardLines(board, settings, tally, console);
      addTableAhead(ahead, i, report);
    } else {
      BoardRecount recount =
          recountedAhead && readFromLog
              ? tableOfRecountAhead(recounts, recountsTaken++, board, report, settings, tally, std::move(pass.learned), ids,
                                    console)
              : rescanBoard(board, log, report, settings, tally, std::move(pass.learned), ids, console);
      pass.learned = std::move(recount.learned);
      if (!recount.outcome.ok()) {
        pass.outcome = recount.outcome;
        return pass;
      }
      if (readFromLog) pass.recounted.emplace(board, recount.counts);
    }
    if (frame.articlePerBoard) {
      if (legendInArticle(settings, legendsWritten)) {
        reportWrite(report, boardIdLegend);
        ++legendsWritten;
      }
      endBoardArticle(report);
    }
  }
  if (writtenAhead) finishTablesAhead(ahead);
  if (frame.legendAtEnd && boardsProcessed > 0) reportWrite(report, boardIdLegend);
  if (frame.closesArticle) endBoardArticle(report);
  return pass;
}
