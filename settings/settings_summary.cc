// The settings summary, written line by line as the operator reads it on the console.
#include "settings/settings_summary.h"

namespace {

// Turns loaded settings into a Japanese report on the console, reading the settings without
// changing them. printSettingsSummary writes the heading, period and ID lines itself, then calls
// the helpers in the order of the report. The pieces share their line ends: the output type and
// the legend leave their line open, and whatever follows starts with the newline that closes it,
// so moving or dropping one piece affects its neighbour. The detailed block appears only when Easy
// is 0; the board list closes the report in either form.
constexpr ConsoleStream OUT = ConsoleStream::Out;

void printOutputType(const Settings& settings, Console& console) {
  consoleText(console, OUT, "出力形式  : "_con);
  const std::uint8_t type = settings.output.type;
  if (type == OUTPUT_TEXT) {
    consoleText(console, OUT, "テキストファイル"_con);
  } else if (type == OUTPUT_UPLOAD) {
    consolePrintf(console, OUT, "アップロードファイル (board = %d)"_con, settings.output.upBoard);
    // The two notes nest: the per-board one needs Split on as well as a non-zero Board, so Board 5
    // with Split 0 adds nothing.
    if (settings.outputSplit.split != 0) {
      consoleText(console, OUT, " 分割UP"_con);
      if (settings.outputSplit.board != 0) consoleText(console, OUT, ", ボード別集計は集計対象ボードへUP"_con);
    }
  } else {
    consolePrintf(console, OUT, "不正な指定(%d)"_con, type);
  }
}

void printLegend(const Settings& settings, Console& console) {
  consoleText(console, OUT, "\n凡例      : "_con);
  // The loader stores whatever number the profile gives, so values outside 0 to 2 do arrive here;
  // 3 is shown as invalid with "(3)".
  switch (settings.outputSplit.hanrei) {
    case 0: consoleText(console, OUT, "毎回付加"_con); break;
    case 1: consoleText(console, OUT, "１回付加"_con); break;
    case 2: consoleText(console, OUT, "つけない"_con); break;
    default: consolePrintf(console, OUT, "不正な指定(%d)"_con, settings.outputSplit.hanrei); break;
  }
}

// Which tables the detailed report produces, sorts and cuts.
void printDetailedBlock(const Settings& settings, Console& console) {
  const IdSettings& id = settings.id;
  const IdHourSettings& idHour = settings.idHour;
  const BoardSettings& board = settings.board;

  consoleText(console, OUT, "\n集計形式:\n\t"_con);
  consoleText(console, OUT, " ID別書込数集計"_con);
  if (idHour.calc != 0) consoleText(console, OUT, " ID別時間帯別"_con);
  if (id.newRank != 0) consoleText(console, OUT, " 新規ランキング"_con);
  if (id.resRank != 0) consoleText(console, OUT, " レスランキング"_con);
  if (board.calc != 0) consoleText(console, OUT, " ボード別"_con);

  consoleText(console, OUT, "\n"_con);
  consoleText(console, OUT, "\nソート対象:\n\t"_con);
  if (id.sort != 0) consoleText(console, OUT, " ID別集計"_con);
  // Sorting counts only for a table that is calculated, so Sort without Calc lists nothing; the
  // board table below follows the same rule.
  if (idHour.calc != 0 && idHour.sort != 0) consoleText(console, OUT, " ID別時間帯別集計"_con);
  if (id.newRank != 0) consoleText(console, OUT, " 新規ランキング"_con);
  if (id.resRank != 0) consoleText(console, OUT, " レスランキング"_con);
  if (board.calc != 0 && board.sort != 0) consoleText(console, OUT, " ボード別集計"_con);

  consoleText(console, OUT, "\n"_con);
  consoleText(console, OUT, "\nランキング対象: (括弧内は上位何人か)\n\t"_con);
  // After loading, this field is the limit itself, no longer a flag: Rank on without a RankUpper?
  // value shows (1), with RankUpper? 50 it shows (50).
  if (id.rank != 0) consolePrintf(console, OUT, " ID別集計(%d)"_con, id.rank);
  // With the hourly Calc and Sort on but Rank off, the loader stores 32767 here, so the entry
  // still appears, as (32767).
  if (idHour.calc != 0 && idHour.rank != 0) consolePrintf(console, OUT, " ID別時間帯別集計(%d)"_con, idHour.rank);
  if (id.newRank != 0) consolePrintf(console, OUT, " 新規ランキング(%d)"_con, id.newRank);
  if (id.resRank != 0) consolePrintf(console, OUT, " レスランキング(%d)"_con, id.resRank);
  // Here rank stays a plain flag and the limit has its own field, hence the test on one and the
  // print of the other.
  if (board.calc != 0 && board.rank != 0) consolePrintf(console, OUT, " ボード別集計(%d)"_con, board.rankUpper);
  consoleText(console, OUT, "\n\n"_con);
}

// Board numbers in fixed three-byte cells, twenty to a row (the first row holds 1 to 19), so that
// a board left out leaves its cell blank and the numbers stay in their columns.
void printBoardList(const Settings& settings, Console& console) {
  consoleText(console, OUT, "対象ボード:   "_con);
  int column = 0;
  for (int board = 1; board <= MAX_BOARDS; ++board) {
    // The count goes up before the test, so board 20 is the first to reach 20: it resets the count
    // to 0 and opens the second row, which runs to 39, and board 40 opens the third.
    if (++column == 20) {
      column = 0;
      consoleText(console, OUT, "\n           "_con);
    }
    if (settings.boardEnabled[board - 1] != 0) {
      consolePrintf(console, OUT, " %02d"_con, board);
    } else {
      consoleText(console, OUT, "   "_con);
    }
  }
  consoleText(console, OUT, "\n"_con);
}

}  // namespace

void printSettingsSummary(const Settings& settings, Console& console) {
  const DateTime& start = settings.periodStart;
  const DateTime& end = settings.periodEnd;
  consoleText(console, OUT, "【設定状況(一部)】\n"_con);
  consoleText(console, OUT, "設定ファイル名 : "_con);
  consoleName(console, OUT, settings.profilePath);
  consoleBytes(console, OUT, "\n");
  // The loader keeps every date field within the range of int.
  consolePrintf(console, OUT, "集計期間  : %4d/%02d/%02d ～ %4d/%02d/%02d\n"_con, static_cast<int>(start.year),
                static_cast<int>(start.month), static_cast<int>(start.day), static_cast<int>(end.year),
                static_cast<int>(end.month), static_cast<int>(end.day));
  consoleText(console, OUT, "ＩＤ42番  : パス"_con);
  // The cast brings both arms of the conditional to the one type FixedText, so texts of different
  // lengths can share a reference.
  const FixedText& passed = settings.env.pass42 == 1 ? "する\n"_con : static_cast<const FixedText&>("しない\n"_con);
  consoleText(console, OUT, passed);
  consolePrintf(console, OUT, "会員数MAX : %d 人\n"_con, static_cast<int>(MAX_IDS));
  // Prints a zero padded to id000 digits as a sample ID: idNam "ABC" with id000 3 gives "ABC000".
  consolePrintf(console, OUT, "ID形式    : %s%0*d\n"_con, settings.env.idNam.c_str(), static_cast<int>(settings.env.id000), 0);
  printOutputType(settings, console);
  printLegend(settings, console);
  consoleText(console, OUT, "\n集計      : "_con);
  const FixedText& form = settings.env.easy == 1 ? "簡易\n"_con : static_cast<const FixedText&>("詳細\n"_con);
  consoleText(console, OUT, form);
  // The form text above tests for 1 and this line for 0; they agree because the loader stores Easy
  // as 0 or 1 only.
  if (settings.env.easy == 0) printDetailedBlock(settings, console);
  printBoardList(settings, console);
}
