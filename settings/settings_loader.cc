// The settings loader: every setting from the profile, in a fixed order, since later reads depend on
// earlier ones (the Easy rule, the hour rank rule, the rank limits, the templates' dates).
#include "settings/settings_loader.h"

#include <algorithm>
#include <string>

#include "platform/fatal_stops.h"
#include "settings/profile_file.h"
#include "settings/period_date.h"
#include "settings/settings_summary.h"
#include "settings/subject_templates.h"

namespace {

// Integer kind: any value, an empty quoted one included, sets the field.
void readInteger(ProfileFile& profile, const char* section, const char* key, std::int16_t& field) {
  profileGetInt(profile, section, key, field);
}

// Integer kind that only a value of one byte or more sets.
void readNonEmptyInteger(ProfileFile& profile, const char* section, const char* key, std::int16_t& field) {
  char value[PROFILE_INT_BUFFER];
  if (profileFind(profile, section, key, value, sizeof value).hasBytes()) field = profileLeadingNumber(value);
}

// Flag kind: a value of one byte or more sets the field, to 1 for "true" in any case and 0 otherwise.
void readFlag(ProfileFile& profile, const char* section, const char* key, std::int16_t& field) {
  profileGetBool(profile, section, key, field);
}

// Text kind, cut to max bytes.
void readText(ProfileFile& profile, const char* section, const char* key, std::string& field, std::size_t max) {
  char value[PROFILE_TEXT_BUFFER];
  const ProfileResult result = profileFind(profile, section, key, value, sizeof value);
  if (result.hasBytes()) field.assign(value, std::min(result.length, max));
}

// [Output] Type: "uptext" or "pad" in any case, any other value a text report.
void readOutputType(ProfileFile& profile, std::uint8_t& type) {
  char value[PROFILE_TEXT_BUFFER];
  if (!profileFind(profile, "Output", "Type", value, sizeof value).hasBytes()) return;
  if (profileEqualsIgnoringCase(value, "uptext")) {
    type = OUTPUT_UPLOAD;
  } else if (profileEqualsIgnoringCase(value, "pad")) {
    type = OUTPUT_PAD;
  } else {
    type = OUTPUT_TEXT;
  }
}

// Period rule: a value of three numbers sets the date (not the time) of day; a two-digit year is
// completed, below 70 into the 2000s. A value without three numbers leaves the date as it was.
void readDate(ProfileFile& profile, const char* key, DateTime& date) {
  char value[PROFILE_TEXT_BUFFER];
  long long numbers[3];
  if (!profileFind(profile, "Period", key, value, sizeof value).hasBytes()) return;
  if (scanPeriodDate(value, numbers) < 3) return;
  date.year = completeYear(numbers[0]);
  date.month = numbers[1];
  date.day = numbers[2];
}

// The subject texts from [Subject], after the period is known.
void readSubjects(ProfileFile& profile, Settings& settings) {
  static const char* const keys[SUBJECT_COUNT] = {"Sign", "All", "ID", "Time", "Board", "TimeID", "NewRank", "ResRank"};
  for (int i = 0; i < SUBJECT_COUNT; ++i) settings.subjectTexts[i] = expandTemplate(profile, settings, "Subject", keys[i]);
  const char* boardKey = settings.outputSplit.board != 0 ? "BoardIDSplit" : "BoardID";
  settings.boardSubject = expandTemplate(profile, settings, "Subject", boardKey);
}

// Board-set rule. With [Output] UnSym on, [UnSymmetrical_Board] names the boards to leave out;
// with it off, [Symmetrical_Board] names the boards to tally. A board's key counts when it stands
// with a separator, with or without a value: a value of one byte or more, or nothing at all (an
// empty quoted value does not count).
void readBoardSet(ProfileFile& profile, Settings& settings) {
  const bool leaveOut = settings.output.unSym != 0;
  const char* section = leaveOut ? "UnSymmetrical_Board" : "Symmetrical_Board";
  if (!leaveOut) settings.boardEnabled.fill(0);
  std::int16_t enable = 1;
  readFlag(profile, section, "enable", enable);
  if (enable == 0) return;
  for (int board = 1; board <= MAX_BOARDS; ++board) {
    char value[PROFILE_TEXT_BUFFER];
    const ProfileResult result = profileFind(profile, section, std::to_string(board).c_str(), value, sizeof value);
    if (result.hasBytes() || result.found == ProfileFound::PROFILE_EMPTY) {
      settings.boardEnabled[board - 1] = leaveOut ? 0 : 1;
    }
  }
}

// Easy rule, or the detailed settings with the hour rank rule.
void readReportSettings(ProfileFile& profile, Settings& settings) {
  if (settings.env.easy != 0) {
    settings.id.sort = 1;
    settings.id.rank = 1;
    settings.idHour.calc = 0;
    return;
  }
  readFlag(profile, "ID", "Sort", settings.id.sort);
  readFlag(profile, "ID", "Rank", settings.id.rank);
  readFlag(profile, "Board", "Sort", settings.board.sort);
  readFlag(profile, "Board", "Rank", settings.board.rank);
  readFlag(profile, "Board", "Calc", settings.board.calc);
  readFlag(profile, "Output_Split", "Split", settings.outputSplit.split);
  readFlag(profile, "ID_hour", "Calc", settings.idHour.calc);
  readFlag(profile, "ID_hour", "Sort", settings.idHour.sort);
  if (settings.idHour.sort != 0 && settings.idHour.calc != 0) {
    readFlag(profile, "ID_hour", "Rank", settings.idHour.rank);
    if (settings.idHour.rank != 0) {
      readInteger(profile, "ID_hour", "RankUpper?", settings.idHour.rank);
    } else {
      settings.idHour.rank = 32767;
    }
  }
  readInteger(profile, "ID", "NewRank", settings.id.newRank);
  readInteger(profile, "ID", "ResRank", settings.id.resRank);
}

void readProfile(ProfileFile& profile, Settings& settings) {
  readInteger(profile, "Board", "RankUpper?", settings.board.rankUpper);
  readInteger(profile, "Display", "Period", settings.display.period);
  readInteger(profile, "Env", "ID_000", settings.env.id000);
  readText(profile, "Env", "ID_NAM", settings.env.idNam, ID_NAM_MAX);
  readInteger(profile, "Env", "ID_ENG", settings.env.idEng);
  readInteger(profile, "Output", "UpBoard", settings.output.upBoard);
  readInteger(profile, "Output_Split", "Board", settings.outputSplit.board);
  readInteger(profile, "Output_Split", "Hanrei", settings.outputSplit.hanrei);
  readFlag(profile, "Env", "Easy", settings.env.easy);
  readFlag(profile, "Env", "Pass42", settings.env.pass42);
  readReportSettings(profile, settings);
  readFlag(profile, "Output", "UnSym", settings.output.unSym);
  readFlag(profile, "Display", "Silent", settings.display.silent);
  if (settings.outputSplit.board != 0) {
    readNonEmptyInteger(profile, "Output_Split", "BoardNum", settings.outputSplit.board);
    // [Output_Split] Subject belongs to the profile format but has no effect: the board-by-board
    // subject comes from [Subject]. It is still read, as every profile has always been read.
    char ignored[PROFILE_TEXT_BUFFER];
    profileFind(profile, "Output_Split", "Subject", ignored, sizeof ignored);
  }
  // Also when the Easy rule turned [ID] Rank on.
  if (settings.id.rank != 0) readNonEmptyInteger(profile, "ID", "RankUpper?", settings.id.rank);
  readOutputType(profile, settings.output.type);
  readDate(profile, "StartDay", settings.periodStart);
  readDate(profile, "EndDay", settings.periodEnd);
  readSubjects(profile, settings);
  readBoardSet(profile, settings);
}

}  // namespace

bool readSettingsFile(Settings& settings, const std::string& path, ProfileTrace* trace) {
  ProfileFile profile;
  if (!profileOpen(profile, path)) return false;
  profile.trace = trace;
  readProfile(profile, settings);
  profileClose(profile);
  return true;
}

bool selectsAnyBoard(const Settings& settings) {
  bool anyBoard = false;
  for (std::int16_t enabled : settings.boardEnabled) anyBoard = anyBoard || enabled != 0;
  return anyBoard;
}

StageOutcome loadSettings(Settings& settings, const std::string& profilePath, Console& console) {
  settings.profilePath = profilePath;
  settings.periodStart = Settings{}.periodStart;
  settings.periodEnd = Settings{}.periodEnd;
  settings.boardEnabled = Settings::allBoards();

  if (!readSettingsFile(settings, settings.profilePath)) {
    consoleText(console, ConsoleStream::Err, "設定ファイルがありません。\n"_con);
    return {};
  }
  if (!selectsAnyBoard(settings)) return {NO_BOARD_SELECTED};
  if (settings.display.silent == 0) printSettingsSummary(settings, console);
  return {};
}
