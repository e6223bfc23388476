// The settings summary, byte for byte: defaults, the simple mode, each conditional text, the boards.
#include "settings/settings_summary.h"

#include <gtest/gtest.h>

#include "platform/cp932.h"
#include "support/test_support.h"

namespace {

// Returns what was printed on out and checks on the way that nothing went to err.
std::string summaryOf(const Settings& settings) {
  CapturedConsole captured;
  printSettingsSummary(settings, captured.console());
  EXPECT_EQ(captured.err(), "");
  return captured.out();
}

// Defaults with a fixed path, so that the path line of the summary can be written out in the
// expected text.
Settings withProfilePath() {
  Settings settings;
  settings.profilePath = "/bbs/tlz.DEF";
  return settings;
}

// The lines that stay the same in both modes. The ID form is 000 because the default has no
// letters and three digits.
const std::string head =
    "【設定状況(一部)】\n"
    "設定ファイル名 : /bbs/tlz.DEF\n"
    "集計期間  : 1980/01/01 ～ 2010/01/31\n"
    "ＩＤ42番  : パスする\n"
    "会員数MAX : 2000 人\n"
    "ID形式    : 000\n"
    "出力形式  : テキストファイル\n"
    "凡例      : 毎回付加\n"_sj;

// Each cell is a blank or two digits and a separator, twenty to a row. Row one starts with an
// empty cell where board 0 would be, so 01 stands below nothing and above 21.
const std::string allBoards =
    "対象ボード:    01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19\n"
    "            20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39\n"
    "            40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59\n"
    "            60 61 62 63 64 65 66 67 68 69 70 71 72 73 74 75 76 77 78 79\n"
    "            80 81 82 83 84 85 86 87 88 89 90 91 92 93 94 95 96 97 98 99\n"_sj;

// By default only the board table has a rank, 32767, and nothing is sorted, which leaves a lone
// tab under the sort heading.
TEST(SettingsSummary, Defaults) {
  EXPECT_EQ(summaryOf(withProfilePath()), head +
                                              "集計      : 詳細\n"
                                              "\n"
                                              "集計形式:\n"
                                              "\t ID別書込数集計 ボード別\n"
                                              "\n"
                                              "ソート対象:\n"
                                              "\t\n"
                                              "\n"
                                              "ランキング対象: (括弧内は上位何人か)\n"
                                              "\t ボード別集計(32767)\n"
                                              "\n"_sj + allBoards);
}

TEST(SettingsSummary, EasyLeavesTheDetailedBlockOut) {
  Settings settings = withProfilePath();
  settings.env.easy = 1;
  // The loader sets both of these together with Easy, so the settings match a real load. They must
  // not bring the detailed block back.
  settings.id.sort = 1;
  settings.id.rank = 1;
  EXPECT_EQ(summaryOf(settings), head + "集計      : 簡易\n"_sj + allBoards);
}

// The ranks all differ, so a number printed beside the wrong table would show.
TEST(SettingsSummary, EveryTableListed) {
  Settings settings = withProfilePath();
  // In order: calc, sort and rank.
  settings.idHour = {1, 1, 7};
  // In order: sort, rank, newRank and resRank. A rank above 0 is what lists the new and the
  // response ranking, under all three headings.
  settings.id = {1, 5, 3, 2};
  settings.board.sort = 1;
  // For boards the printed number is rankUpper, while rank only switches the entry on or off.
  settings.board.rankUpper = 10;
  EXPECT_EQ(summaryOf(settings), head +
                                     "集計      : 詳細\n"
                                     "\n"
                                     "集計形式:\n"
                                     "\t ID別書込数集計 ID別時間帯別 新規ランキング レスランキング ボード別\n"
                                     "\n"
                                     "ソート対象:\n"
                                     "\t ID別集計 ID別時間帯別集計 新規ランキング レスランキング ボード別集計\n"
                                     "\n"
                                     "ランキング対象: (括弧内は上位何人か)\n"
                                     "\t ID別集計(5) ID別時間帯別集計(7) 新規ランキング(3) レスランキング(2) ボード別集計(10)\n"
                                     "\n"_sj + allBoards);
}

// Each row changes the defaults a little and looks for one piece of the summary, so the rest of
// the text need not be repeated.
TEST(SettingsSummary, ConditionalTexts) {
  struct Case {
    const char* what;
    void (*change)(Settings&);
    std::string text;
  };
  // The ID digits are a 0 printed with id000 as its width: 5 gives 00000, 0 still gives one digit,
  // and -3 pads to three columns with blanks on the right. Years fill four columns with blanks, so
  // 996 gets one in front. The split note appears for upload only, and its part about boards needs
  // both split and board. Without calc, the hour and board tables vanish from all three lists,
  // whatever their sort and rank say.
  const Case cases[] = {
      {"Pass42 off", [](Settings& s) { s.env.pass42 = 0; }, "ＩＤ42番  : パスしない\n"_sj},
      {"ID letters and digits", [](Settings& s) { s.env.idNam = "ZRV"; s.env.id000 = 5; }, "ID形式    : ZRV00000\n"_sj},
      {"no ID digits", [](Settings& s) { s.env.id000 = 0; }, "ID形式    : 0\n"_sj},
      {"negative width pads on the right", [](Settings& s) { s.env.id000 = -3; }, "ID形式    : 0  \n"_sj},
      {"period", [](Settings& s) { s.periodStart = {1996, 4, 1, 0, 0, 0}; s.periodEnd = {996, 12, 31, 23, 59, 59}; },
       "集計期間  : 1996/04/01 ～  996/12/31\n"_sj},
      {"upload", [](Settings& s) { s.output.type = OUTPUT_UPLOAD; s.output.upBoard = 9; },
       "出力形式  : アップロードファイル (board = 9)\n"_sj},
      {"upload, board alone", [](Settings& s) { s.output.type = OUTPUT_UPLOAD; s.outputSplit.board = 2; },
       "出力形式  : アップロードファイル (board = 1)\n"_sj},
      {"upload, split", [](Settings& s) { s.output.type = OUTPUT_UPLOAD; s.outputSplit.split = 1; },
       "出力形式  : アップロードファイル (board = 1) 分割UP\n"_sj},
      {"upload, split per board",
       [](Settings& s) { s.output.type = OUTPUT_UPLOAD; s.outputSplit.split = 1; s.outputSplit.board = 2; },
       "出力形式  : アップロードファイル (board = 1) 分割UP, ボード別集計は集計対象ボードへUP\n"_sj},
      {"text, split", [](Settings& s) { s.outputSplit.split = 1; s.outputSplit.board = 1; },
       "出力形式  : テキストファイル\n"_sj},
      {"pad", [](Settings& s) { s.output.type = OUTPUT_PAD; }, "出力形式  : 不正な指定(2)\n"_sj},
      {"legend once", [](Settings& s) { s.outputSplit.hanrei = 1; }, "凡例      : １回付加\n"_sj},
      {"no legend", [](Settings& s) { s.outputSplit.hanrei = 2; }, "凡例      : つけない\n"_sj},
      {"legend 5", [](Settings& s) { s.outputSplit.hanrei = 5; }, "凡例      : 不正な指定(5)\n"_sj},
      {"legend -1", [](Settings& s) { s.outputSplit.hanrei = -1; }, "凡例      : 不正な指定(-1)\n"_sj},
      {"hours counted, not sorted", [](Settings& s) { s.idHour.calc = 1; s.idHour.rank = 4; },
       "集計形式:\n\t ID別書込数集計 ID別時間帯別 ボード別\n\nソート対象:\n\t\n\n"
       "ランキング対象: (括弧内は上位何人か)\n\t ID別時間帯別集計(4) ボード別集計(32767)\n"_sj},
      {"hours not counted", [](Settings& s) { s.idHour.sort = 1; s.idHour.rank = 4; },
       "集計形式:\n\t ID別書込数集計 ボード別\n\nソート対象:\n\t\n\n"
       "ランキング対象: (括弧内は上位何人か)\n\t ボード別集計(32767)\n"_sj},
      {"no board-by-board stage", [](Settings& s) { s.board.calc = 0; s.board.sort = 1; },
       "集計形式:\n\t ID別書込数集計\n\nソート対象:\n\t\n\nランキング対象: (括弧内は上位何人か)\n\t\n"_sj},
      {"boards without rank column", [](Settings& s) { s.board.rank = 0; s.board.sort = 1; },
       "ソート対象:\n\t ボード別集計\n\nランキング対象: (括弧内は上位何人か)\n\t\n"_sj},
  };
  for (const Case& c : cases) {
    Settings settings = withProfilePath();
    c.change(settings);
    // The pieces end in a line break, so text added at the end of such a line would be noticed
    // too.
    EXPECT_NE(summaryOf(settings).find(c.text), std::string::npos) << c.what;
  }
}

TEST(SettingsSummary, BoardsLeftOutKeepTheirEmptyCells) {
  Settings settings = withProfilePath();
  // The boards chosen sit at the edges of the rows: first and last cells, the neighbours 20 and
  // 21, and the very last board.
  for (int board : {1, 15, 19, 20, 21, 59, 99}) settings.boardEnabled[board - 1] = 0;
  // A board left out becomes two blanks and its separator stays, so the later columns do not
  // shift. With 20 and 21 gone, row two starts with 12 + 3 + 3 = 18 blanks; a row whose last board
  // is missing ends in blanks.
  const std::string boards =
      "対象ボード:       02 03 04 05 06 07 08 09 10 11 12 13 14    16 17 18   \n"
      "                  22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39\n"
      "            40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58   \n"
      "            60 61 62 63 64 65 66 67 68 69 70 71 72 73 74 75 76 77 78 79\n"
      "            80 81 82 83 84 85 86 87 88 89 90 91 92 93 94 95 96 97 98   \n"_sj;
  std::string summary = summaryOf(settings);
  // Guards the subtraction below: sizes are unsigned, so a shorter summary would wrap to a huge
  // position and make substr throw.
  ASSERT_GE(summary.size(), boards.size());
  EXPECT_EQ(summary.substr(summary.size() - boards.size()), boards);
}

TEST(SettingsSummary, Utf8ConsoleGetsUtf8FixedTexts) {
  CapturedConsole captured;
  // Must be set before printing, as the summary chooses the encoding of its fixed texts by this
  // flag.
  captured.console().outUtf8 = true;
  Settings settings = withProfilePath();
  settings.env.easy = 1;
  printSettingsSummary(settings, captured.console());
  // These literals lack the _sj suffix because UTF-8 is expected here, unlike in the tests above.
  EXPECT_EQ(captured.out().find("【設定状況(一部)】\n設定ファイル名 : /bbs/tlz.DEF\n"), 0u);
  EXPECT_NE(captured.out().find("ＩＤ42番  : パスする\n"), std::string::npos);
  EXPECT_NE(captured.out().find("集計      : 簡易\n"), std::string::npos);
}

}  // namespace
