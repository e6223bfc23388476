// The settings of a run: every profile setting with its default, and what loading adds beside them.
//
// Settings are named by their profile section and key: settings.id.rankUpper is [ID] RankUpper?.
// Flags hold 0 or 1; numbers are 16-bit as the profile reads them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tally/limits.h"

// [Output] Type.
inline constexpr std::uint8_t OUTPUT_TEXT = 0;
inline constexpr std::uint8_t OUTPUT_UPLOAD = 1;
inline constexpr std::uint8_t OUTPUT_PAD = 2;

// A calendar date-time; two compare field by field in this order.
struct DateTime {
  std::int64_t year = 0;  // the full year, such as 1996
  std::int64_t month = 0;
  std::int64_t day = 0;
  std::int64_t hour = 0;
  std::int64_t minute = 0;
  std::int64_t second = 0;
  friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

// The subject texts of upload articles, in the order the loader expands them.
enum SubjectIndex {
  SUBJECT_SIGN,      // signature inside the closing article
  SUBJECT_ALL,       // first article (report header) and, in split mode, the closing article
  SUBJECT_ID,        // ID post table article
  SUBJECT_TIME,      // hourly table article
  SUBJECT_BOARD,     // board table article
  SUBJECT_TIME_ID,   // top-poster-per-hour article
  SUBJECT_NEW_RANK,  // new-thread ranking article
  SUBJECT_RES_RANK,  // reply ranking article
  SUBJECT_COUNT
};

struct BoardSettings {
  std::int16_t rankUpper = 32767;  // [Board] RankUpper?: places listed in a sorted per-board table
  std::int16_t sort = 0;           // [Board] Sort: per-board tables in rank order
  std::int16_t rank = 1;           // [Board] Rank: the "No." rank column of per-board tables
  std::int16_t calc = 1;           // [Board] Calc: the board-by-board stage runs
  friend bool operator==(const BoardSettings&, const BoardSettings&) = default;
};

struct DisplaySettings {
  std::int16_t period = 40;  // [Display] Period: a progress dot every this many counted messages
  std::int16_t silent = 0;   // [Display] Silent: no summary, sort or per-board progress
  friend bool operator==(const DisplaySettings&, const DisplaySettings&) = default;
};

// [Env] ID_NAM holds at most this many bytes; a longer value is cut.
inline constexpr std::size_t ID_NAM_MAX = 8;

struct EnvSettings {
  std::int16_t id000 = 3;  // [Env] ID_000: digits of the member number in a printed ID
  std::string idNam;       // [Env] ID_NAM: letters in front of the digits, at most 8
  std::int16_t idEng = 3;  // [Env] ID_ENG: characters in front of the digits
  std::int16_t easy = 0;   // [Env] Easy: the simple report, no board-by-board stage
  std::int16_t pass42 = 1; // [Env] Pass42: member number 42 is left out of the numbering
  friend bool operator==(const EnvSettings&, const EnvSettings&) = default;
};

struct OutputSettings {
  std::int16_t upBoard = 1;           // [Output] UpBoard: board on which upload articles open
  std::int16_t unSym = 1;             // [Output] UnSym: the board list names boards to leave out
  std::uint8_t type = OUTPUT_TEXT;    // [Output] Type
  friend bool operator==(const OutputSettings&, const OutputSettings&) = default;
};

struct OutputSplitSettings {
  std::int16_t board = 0;   // [Output_Split] Board (or BoardNum): per-board articles in split mode
  std::int16_t hanrei = 0;  // [Output_Split] Hanrei: legend in per-board articles (0 all, 1 first, 2 none)
  std::int16_t split = 0;   // [Output_Split] Split: one article per section
  friend bool operator==(const OutputSplitSettings&, const OutputSplitSettings&) = default;
};

struct IdSettings {
  std::int16_t sort = 0;     // [ID] Sort: the ID order is sorted by posts
  std::int16_t rank = 0;     // [ID] Rank, then [ID] RankUpper?: the ID rank limit (0: no ranks)
  std::int16_t newRank = 0;  // [ID] NewRank: places in the new-thread ranking (0: none)
  std::int16_t resRank = 0;  // [ID] ResRank: places in the reply ranking (0: none)
  friend bool operator==(const IdSettings&, const IdSettings&) = default;
};

struct IdHourSettings {
  std::int16_t calc = 0;  // [ID_hour] Calc: posts counted per ID and hour; top poster per hour
  std::int16_t sort = 0;  // [ID_hour] Sort: shown by the summary only
  std::int16_t rank = 0;  // [ID_hour] Rank, then [ID_hour] RankUpper?: shown by the summary only
  friend bool operator==(const IdHourSettings&, const IdHourSettings&) = default;
};

struct Settings {
  BoardSettings board;
  DisplaySettings display;
  EnvSettings env;
  OutputSettings output;
  OutputSplitSettings outputSplit;
  IdSettings id;
  IdHourSettings idHour;

  // Beside the record, what loading fills:
  // The profile file actually opened (or looked for), as the summary prints it.
  std::string profilePath;
  // The tally period, both ends included; the profile sets only the dates.
  DateTime periodStart{1980, 1, 1, 0, 0, 0};
  DateTime periodEnd{2010, 1, 31, 23, 59, 59};
  // One flag per board (board n at index n - 1): 1 when the board is tallied.
  std::array<std::int16_t, MAX_BOARDS> boardEnabled = allBoards();
  // Expanded [Subject] texts, indexed by SubjectIndex.
  std::array<std::string, SUBJECT_COUNT> subjectTexts;
  // Subject of board-by-board articles: a pattern with "%d" for the board number when
  // [Output_Split] Board is non-zero.
  std::string boardSubject;

  friend bool operator==(const Settings&, const Settings&) = default;

  static constexpr std::array<std::int16_t, MAX_BOARDS> allBoards() {
    std::array<std::int16_t, MAX_BOARDS> flags{};
    flags.fill(1);
    return flags;
  }
};
