// The diagnosis: the profile, the settings that decide a run, then the log, one line a finding.
#include "check/check_run.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "check/check_texts.h"
#include "check/log_check.h"
#include "check/log_findings.h"
#include "check/profile_check.h"
#include "platform/path_encoding.h"
#include "settings/settings.h"

namespace {

// Prints a diagnosis in a fixed order and turns its findings into an exit status. The profile
// check fills the settings that both the printed settings lines and the log check go by, so it has
// to come first. One tally is passed by reference to each printing of findings, and its totals
// give the closing line and the status. A log that cannot be opened ends the run before that
// closing line.
constexpr ConsoleStream OUT = ConsoleStream::Out;

// The findings printed so far, by level.
struct Tally {
  int warnings = 0;
  int notes = 0;
};

void printLine(Console& console, const std::string& line) { consoleBytes(console, OUT, line + "\n"); }

// "FILE:LINE: warning: text", or "FILE: note: text" for the file as a whole.
void printFindings(Console& console, const std::string& file, const Findings& findings, Tally& tally) {
  for (const Finding& finding : findings) {
    const bool warning = finding.level == FindingLevel::Warning;
    // The conditional yields the counter itself, not a copy, so the increment lands in the tally;
    // a level other than Warning counts as a note.
    ++(warning ? tally.warnings : tally.notes);
    std::string place = file + (finding.line != 0 ? ":" + std::to_string(finding.line) : "");
    printLine(console, place + (warning ? ": warning: " : ": note: ") + finding.text);
  }
}

// The selected boards as ranges: "1-14 16-99 (98 of 99)".
std::string boardRanges(const Settings& settings) {
  std::string ranges;
  int selected = 0;
  for (int board = 1; board <= MAX_BOARDS; ++board) {
    if (settings.boardEnabled[static_cast<std::size_t>(board - 1)] == 0) continue;
    ++selected;
    // Boards count from 1 but boardEnabled from 0, so boardEnabled[last] is the board after last.
    // With only board 15 of 99 off, the run from 1 stops at last = 14, since index 14 is 0, and
    // the next run goes from 16 to 99.
    int last = board;
    while (last < MAX_BOARDS && settings.boardEnabled[static_cast<std::size_t>(last)] != 0) ++last;
    ranges += (ranges.empty() ? "" : " ") + std::to_string(board) + (last > board ? "-" + std::to_string(last) : "");
    // The run's first board is already counted: 1-14 adds 13 to 1, and 16-99 adds 83 to 1, which
    // makes 98.
    selected += last - board;
    board = last;
  }
  if (selected == 0) return "none";
  return ranges + " (" + std::to_string(selected) + " of " + std::to_string(MAX_BOARDS) + ")";
}

std::string reportForm(const Settings& settings) {
  if (settings.output.type != OUTPUT_UPLOAD) {
    return settings.output.type == OUTPUT_PAD ? "a text file ([Output] Type pad)" : "a text file";
  }
  std::string form = "an upload file, articles on board " + std::to_string(settings.output.upBoard);
  if (settings.outputSplit.split == 0) return form + ", one article";
  form += ", one article a section";
  // Without board-by-board tables the split by board has nothing to act on, so its setting is not
  // mentioned.
  if (settings.env.easy != 0 || settings.board.calc == 0) return form;
  switch (settings.outputSplit.board) {
    case 0: return form + ", the per-board tables in one";
    case 2: return form + ", each per-board table on its own board";
    // Takes 1 and also any value other than 0 and 2.
    default: return form + ", one article a board";
  }
}

std::string reportMode(const Settings& settings) {
  if (settings.env.easy != 0) return "simple ([Env] Easy on): the header and the ID table";
  return settings.board.calc != 0 ? "detailed, with the board-by-board tables" : "detailed, without the board-by-board tables";
}

void printSettings(Console& console, const Settings& settings) {
  printLine(console, "settings: period " + shownDateTime(settings.periodStart) + " to " + shownDateTime(settings.periodEnd));
  printLine(console, "settings: boards " + boardRanges(settings));
  printLine(console, "settings: report " + reportForm(settings) + "; " + reportMode(settings));
  printLine(console, settings.env.pass42 != 0
                         ? "settings: IDs SYSOP and member numbers 1 to 2000 ([Env] Pass42 on: 42 and 43 count as one); GUEST never"
                         : "settings: IDs SYSOP and member numbers 1 to 1999 ([Env] Pass42 off); GUEST never");
}

void printProfile(Console& console, const CheckRequest& request, const ProfileCheck& profile, Tally& tally) {
  if (profile.read) {
    printLine(console, "profile: " + request.profilePath);
    printFindings(console, request.profilePath, profile.findings, tally);
    return;
  }
  std::string places;
  for (const std::string& place : request.profilePlaces) places += (places.empty() ? "" : ", ") + place;
  printLine(console, "profile: none");
  printFindings(console, request.profilePath,
                {{FindingLevel::Note, 0, "no profile found, so every default applies; looked at " + places}}, tally);
}

// Why the log cannot be opened, in the C library's words.
std::string openFailure(const std::string& name) {
  // The overload with an error code does not throw; if the query fails it returns false, and errno
  // decides the text.
  std::error_code ignored;
  if (std::filesystem::is_directory(pathOfName(name), ignored)) return std::strerror(EISDIR);
  // With errno still 0, strerror would describe success, so a missing file is reported instead.
  return std::strerror(errno != 0 ? errno : ENOENT);
}

}  // namespace

int runCheck(const CheckRequest& request, Console& console) {
  Tally tally;
  Settings settings;
  const ProfileCheck profile = checkProfile(request.profilePath, settings);
  // Must follow checkProfile, which fills the settings, and precede printSettings and checkLog,
  // which then both see the switch applied.
  if (request.pass42Off) settings.env.pass42 = 0;
  printProfile(console, request, profile, tally);
  printSettings(console, settings);

  if (!request.logName.empty()) {
    // Cleared so that openFailure cannot report an error left by an earlier call.
    errno = 0;
    const std::optional<LogCheck> log = checkLog(request.logName, settings, request.threads);
    if (!log) {
      // Taken before anything is written to the console, as that output could change errno.
      const std::string reason = openFailure(request.logName);
      consoleBytes(console, ConsoleStream::Err, "tlz: " + request.logName + ": cannot open the log: " + reason + "\n");
      return 2;
    }
    printLine(console, "log: " + request.logName);
    for (const std::string& line : logSummary(*log)) printLine(console, request.logName + ": " + line);
    printFindings(console, request.logName, logFindings(*log, settings, request.logName), tally);
  }
  printLine(console, "check: " + counted(static_cast<std::uint64_t>(tally.warnings), "warning") + ", " +
                         counted(static_cast<std::uint64_t>(tally.notes), "note"));
  // Notes alone leave the status at 0.
  return tally.warnings > 0 ? 1 : 0;
}
