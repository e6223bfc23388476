// The figures of the page that shows a run's tally: every row and count of its charts and tables,
// taken from the same tally and settings as the report, as plain values.
//
// The figures are made in two steps: the run-wide ones from the tally, and the per-board tables
// from what the board-by-board stage gives besides.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "boardreport/board_pass.h"
#include "settings/settings.h"
#include "tally/day_counts.h"
#include "tally/tally_tables.h"

// One member in a table: its rank where the table ranks, its ID number, and two counts, whose
// meaning the table gives. Its printed ID and handle stand in the page's figures by ID number.
struct MemberFigures {
  int rank = 0;
  int idNo = 0;
  std::uint64_t posts = 0;
  std::uint64_t res = 0;
};

// The ID post table: the listed rows as the report writes them, its rank limit (0: none), the
// members with posts, and the sums of the rows written under a limit.
struct IdTableFigures {
  int limit = 0;
  std::vector<MemberFigures> rows;
  int members = 0;
  std::uint64_t rowPosts = 0;
  std::uint64_t rowRes = 0;
};

// A new-thread or reply ranking: its length and its rows, posts and replies in each.
struct RankingFigures {
  bool byReplies = false;
  int length = 0;
  std::vector<MemberFigures> rows;
};

// A board of the board table.
struct BoardFigures {
  int number = 0;
  std::string name;  // CP932
  std::uint64_t posts = 0;
  std::uint64_t res = 0;
};

// One hour of the day, with its top posters (their posts in the hour) when those are counted.
struct HourFigures {
  std::uint64_t posts = 0;
  std::uint64_t res = 0;
  std::vector<MemberFigures> top;
};

// One day of the chart of days.
struct DayFigures {
  std::int64_t year = 0, month = 0, day = 0;
  std::uint64_t posts = 0;
  std::uint64_t res = 0;
};

// One board's ID table as the board-by-board stage writes it.
struct BoardTableFigures {
  BoardFigures board;
  bool ranked = false;
  std::vector<MemberFigures> rows;
  int members = 0;
  // Rows were cut off by the row limit: the Total line's sums.
  bool cut = false;
  std::uint64_t rowPosts = 0;
  std::uint64_t rowRes = 0;
};

struct PageFigures {
  // By ID number, for every member listed anywhere: the printed ID and the handle (CP932, as
  // recorded); empty for the others.
  std::vector<std::string> printedIds = std::vector<std::string>(MAX_IDS);
  std::vector<std::string> handles = std::vector<std::string>(MAX_IDS);
  DateTime periodStart;
  DateTime periodEnd;
  // The board numbers of the board set.
  std::vector<int> boardSet;
  std::uint64_t totalPosts = 0;
  std::uint64_t totalRes = 0;
  // The days of the chart: the period's, or, for a period longer than a leap year, those from the
  // first to the last day with posts; and the counted messages that stand on no day.
  std::vector<DayFigures> days;
  DayCount unplaced;
  std::array<HourFigures, MAX_HOURS> hours;
  bool topPosters = false;
  IdTableFigures ids;
  std::vector<RankingFigures> rankings;
  std::vector<BoardFigures> boards;
  // The per-board tables, when the run writes them.
  bool boardTablesShown = false;
  std::vector<BoardTableFigures> boardTables;
};

// The run-wide figures, from the tally (with dayCounts kept) and the settings of the main report.
PageFigures runFigures(const TallyTables& tables, const Settings& settings);

// Adds the per-board tables, as the board-by-board stage writes them: from the tally, the counts
// the stage read from the log, what it learned reading them, and the stage's [Board] settings.
void addBoardTables(PageFigures& figures, const TallyTables& tally, const RecountedBoards& recounted,
                    const LearnedFromLog& learned, const Settings& settings);
