// The board-by-board section's framing: split off, one article, one article per board, by
// [Output] Type, with the legend rules and the board each article is posted on.
#include "boardreport/board_pass.h"

#include <gtest/gtest.h>

#include <vector>

#include "boardreport/board_fixture.h"
#include "platform/cp932.h"
#include "report/report_fixture.h"
#include "support/test_support.h"

namespace {

// Expected only where one article holds all boards ([split] 1, board 0) and the type is text or
// upload. The pad output of the same mode goes without it.
const std::string HEADING = "\n\n＝ ボード別集計結果 ＝\n\n"_sj;
// Adjacent literals join before the suffix applies, so the one _sj at the end converts the whole
// text. Lines end in a bare \n here because crlf() converts the assembled expectation just before
// it is compared.
const std::string LEGEND =
    "\nPost ･･･ ボード別ＩＤ別書き込み数\n"
    "New  ･･･ ボード別ＩＤ別新規書き込み数\n"
    "Res  ･･･ ボード別ＩＤ別レスポンス数\n"
    "Post/B ･･･ ボードの書込数に対する そのＩＤの書込数が占める割合 (％)\n"
    "New/B  ･･･ ボードの新規数に対する そのＩＤの新規数が占める割合 (％)\n"
    "Res/B  ･･･ ボードのレス数に対する そのＩＤのレス数が占める割合 (％)\n\n"_sj;
// Closes what begin() opens, so in the expectations the two come in pairs, and only for
// OUTPUT_UPLOAD.
const std::string END = "\n//\nS\n";
// The tables of boards 3 and 7 of the log below, without rank column, in ID order.
const std::string TABLE_3 =
    "\n<03> 三番\n\n"
    "ID       Handle         Post  New   Res   Post/B New/B  Res/B \n"
    "-------- -------------- ----- ----- ----- ------ ------ ------\n"
    "ABC001   たろう             1     1     0 100.00 100.00   0.00\n"
    "-------- -------------- ----- ----- ----- ------ ------ ------\n"
    "All      計     1 名        1     1     0        100.00   0.00\n\n"_sj;
const std::string TABLE_7 =
    "\n<07> 七番\n\n"
    "ID       Handle         Post  New   Res   Post/B New/B  Res/B \n"
    "-------- -------------- ----- ----- ----- ------ ------ ------\n"
    "ABC002   はなこ             1     0     1 100.00   0.00 100.00\n"
    "-------- -------------- ----- ----- ----- ------ ------ ------\n"
    "All      計     1 名        1     0     1          0.00 100.00\n\n"_sj;

// The subject goes in byte for byte, so a Japanese one must already be CP932. The board is the
// number as posted, counted from 1 and not padded: begin(9, "s") gives "EW9\ns\nY\n".
std::string begin(int board, const std::string& subject) {
  return "EW" + std::to_string(board) + "\n" + subject + "\nY\n";
}

// Boards 3 and 7 with one post each; board 5 has a post but is not in the board set; board 9 is
// in it without a post.
std::string framingLog() {
  return message("ABC001", "たろう"_sj, "96/05/12 10:00:00", 3, "三番"_sj, "a") +
         message("ABC003", "ぽち"_sj, "96/05/12 10:30:00", 5, "五番"_sj, "b") +
         message("ABC002", "はなこ"_sj, "96/05/12 11:00:00", 7, "七番"_sj, "Re: c");
}

Settings framingSettings() {
  Settings settings;
  settings.env.idNam = "ABC";
  settings.board.rank = 0;
  // Boards are on by default, so without clearing the set first board 5 would get a table too.
  settings.boardEnabled.fill(0);
  // The index is the board number less one: 2, 6 and 8 are boards 3, 7 and 9.
  settings.boardEnabled[2] = settings.boardEnabled[6] = settings.boardEnabled[8] = 1;
  settings.output.upBoard = 9;
  return settings;
}

TEST(BoardPass, FramingByModeAndType) {
  // In one article the %d is expected to stay in the subject as written. Only the per-board
  // subject has its %d replaced, which turns splitSubject into subject3 and subject7.
  const std::string oneSubject = "ボード別ＩＤ別 %d"_sj;
  const std::string splitSubject = "ボード%d番のＩＤ別集計"_sj;
  const std::string subject3 = "ボード3番のＩＤ別集計"_sj;
  const std::string subject7 = "ボード7番のＩＤ別集計"_sj;
  const struct Case {
    const char* name;
    // With split on, board 0 makes one article, 2 posts each table on its own board, and the other
    // values tried (1, 3, -1) post on upBoard. For uploads per board, hanrei 0 repeats the legend
    // in each article, 1 puts it in the first only, and 2, 5 and -1 leave it out.
    std::int16_t split, board, hanrei;
    std::uint8_t type;
    std::int16_t upBoard;
    // The pieces in the order they must appear in the report, with nothing between them.
    std::vector<std::string> written;
  } cases[] = {
      {"split off, text", 0, 0, 0, OUTPUT_TEXT, 9, {TABLE_3, TABLE_7, LEGEND}},
      {"split off, upload", 0, 0, 0, OUTPUT_UPLOAD, 9, {TABLE_3, TABLE_7, LEGEND}},
      {"split off, pad", 0, 0, 0, OUTPUT_PAD, 9, {TABLE_3, TABLE_7, LEGEND}},
      {"split off ignores Board", 0, 2, 0, OUTPUT_UPLOAD, 9, {TABLE_3, TABLE_7, LEGEND}},
      {"one article, text", 1, 0, 0, OUTPUT_TEXT, 9, {HEADING, TABLE_3, TABLE_7, LEGEND}},
      {"one article, upload", 1, 0, 0, OUTPUT_UPLOAD, 9,
       {begin(9, oneSubject), HEADING, TABLE_3, TABLE_7, LEGEND, END}},
      {"one article, pad", 1, 0, 0, OUTPUT_PAD, 9, {TABLE_3, TABLE_7, LEGEND}},
      {"one article ignores Hanrei", 1, 0, 2, OUTPUT_TEXT, 9, {HEADING, TABLE_3, TABLE_7, LEGEND}},
      {"per board, text", 1, 2, 0, OUTPUT_TEXT, 9, {TABLE_3, TABLE_7}},
      {"per board, pad", 1, 1, 0, OUTPUT_PAD, 9, {TABLE_3, TABLE_7}},
      {"per board on own board, first legend", 1, 2, 1, OUTPUT_UPLOAD, 9,
       {begin(3, subject3), TABLE_3, LEGEND, END, begin(7, subject7), TABLE_7, END}},
      {"per board on UpBoard, every legend", 1, 1, 0, OUTPUT_UPLOAD, 5,
       {begin(5, subject3), TABLE_3, LEGEND, END, begin(5, subject7), TABLE_7, LEGEND, END}},
      {"per board, Hanrei 2", 1, 2, 2, OUTPUT_UPLOAD, 9,
       {begin(3, subject3), TABLE_3, END, begin(7, subject7), TABLE_7, END}},
      {"per board, other Hanrei", 1, 3, 5, OUTPUT_UPLOAD, 9,
       {begin(9, subject3), TABLE_3, END, begin(9, subject7), TABLE_7, END}},
      {"per board, negative Hanrei and Board", 1, -1, -1, OUTPUT_UPLOAD, 4,
       {begin(4, subject3), TABLE_3, END, begin(4, subject7), TABLE_7, END}},
  };
  for (const Case& c : cases) {
    Settings settings = framingSettings();
    settings.outputSplit.split = c.split;
    settings.outputSplit.board = c.board;
    settings.outputSplit.hanrei = c.hanrei;
    settings.output.type = c.type;
    settings.output.upBoard = c.upBoard;
    // The split-off case with board 2 takes splitSubject as well, which has no effect because no
    // article is opened there.
    settings.boardSubject = c.board == 0 ? oneSubject : splitSubject;
    std::string expected;
    for (const std::string& piece : c.written) expected += piece;
    // The framing must not depend on where the counts come from, be it those kept by the scan or a
    // new reading of the log.
    for (bool readEveryBoard : {false, true}) {
      PassRun run = scanTextAndPass(framingLog(), settings, readEveryBoard);
      EXPECT_TRUE(run.outcome.ok()) << c.name;
      EXPECT_EQ(run.report, crlf(expected)) << c.name << (readEveryBoard ? ", read from the log" : "");
      // The console lines are the same in every mode. Board 9 has no line, as it has no posts, and
      // neither has board 5, which is switched off.
      EXPECT_EQ(run.console, "ボード  3 集計中.終了. \b\nボード  7 集計中.終了. \b\n"_sj) << c.name;
    }
  }
}

TEST(BoardPass, NoBoardWithPostsWritesOnlyTheFrame) {
  // The run never gets here without a counted post; the pass itself still frames an empty section.
  Settings settings = framingSettings();
  settings.outputSplit.split = 1;
  settings.output.type = OUTPUT_UPLOAD;
  settings.boardSubject = "s";
  TempDir dir;
  writeFile(dir / "MSG.LOG", "");
  PassRun run = scanAndPass(dir / "MSG.LOG", settings, false);
  // The legend is missing although the section is framed, since no table was written for it to
  // explain.
  EXPECT_EQ(run.report, crlf(begin(9, "s") + HEADING + END));
  EXPECT_EQ(run.console, "");
}

TEST(BoardPass, BoardWithPostsOutsideTheSetIsSkipped) {
  // Counts kept for a board that is not in the set are never written, however they came there.
  Settings settings = framingSettings();
  TempDir dir;
  writeFile(dir / "MSG.LOG", framingLog());
  auto tables = scanFile(dir / "MSG.LOG", settings);
  // Index 4 is board 5. Together with the kept count of one new post for ID 3 and the name, this
  // makes the board look fully counted, so that only its cleared boardEnabled entry can keep it
  // out.
  tables->boardPosts[4] = 1;
  addKept(tables->boardRecounts.kept, 4, 3, {1, 0});
  tables->boardName[4] = "五番"_sj;
  DosTextReader reader;
  ASSERT_TRUE(dosOpen(reader, dir / "MSG.LOG"));
  ReportFile report;
  ASSERT_TRUE(reportCreate(report, dir / "MSG.RNK"));
  CapturedConsole console;
  const BoardPassResult pass = boardByBoardPass(reader, report, settings, *tables, console.console());
  dosClose(reader);
  // The report has to be closed before it is read back, so that everything written is in the file.
  ASSERT_TRUE(reportClose(report));
  EXPECT_TRUE(pass.outcome.ok());
  // The split settings are left at their defaults, which give the split-off form: the tables and
  // one legend, without heading or article lines.
  EXPECT_EQ(readFile(dir / "MSG.RNK"), crlf(TABLE_3 + TABLE_7 + LEGEND));
}

}  // namespace
