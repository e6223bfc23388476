// Findings about a log, from the notes of its scan and from its bytes.
#include "check/log_findings.h"

#include <algorithm>
#include <array>

#include "check/check_texts.h"

namespace {

// The notes on guests, missing numbers and numbers that are too high lie beside the array of skip
// reasons, so both must be added up. A further note of uncounted messages kept outside that array
// has to be added here too, or the summary comes out short.
std::uint64_t uncounted(const ScanNotes& notes) {
  std::uint64_t sum = notes.guests.count + notes.withoutNumber.count + notes.numberTooHigh.count;
  for (const ScanNote& note : notes.skipped) sum += note.count;
  return sum;
}

std::string period(const Settings& settings) {
  return shownDateTime(settings.periodStart) + " to " + shownDateTime(settings.periodEnd);
}

// What a reason for not counting a message says after the count, and how much it weighs.
struct SkipText {
  RecordSkip skip;
  FindingLevel level;
  const char* text;
};

// OutsidePeriod has no row, since addSkipFindings words it with dates taken from the log. A reason
// that has neither a row nor a text of its own would still be in the sum of uncounted, but no
// finding would explain it.
constexpr std::array SKIP_TEXTS{
    SkipText{RecordSkip::LogEnded, FindingLevel::Warning, "after a header line that ends the log"},
    SkipText{RecordSkip::HeaderUnread, FindingLevel::Warning, "with a header line that gives no message number or ID"},
    SkipText{RecordSkip::TimeUnread, FindingLevel::Warning, "whose Time line cannot be read"},
    SkipText{RecordSkip::HourOutOfRange, FindingLevel::Warning, "with an hour outside 0 to 23"},
    SkipText{RecordSkip::BoardOutOfRange, FindingLevel::Warning, "on a board outside 1 to 99"},
    SkipText{RecordSkip::BoardNotInSet, FindingLevel::Note, "on boards outside the board set"},
};

void addUncounted(Findings& findings, FindingLevel level, const ScanNote& note, const std::string& why) {
  // A reason that met no message gives no finding, so callers can pass a note without looking at
  // its count.
  if (note.count == 0) return;
  addFinding(findings, level, note.firstLine,
             counted(note.count, "message") + " not counted (the first here): " + why);
}

// Turns each reason for not counting into at most one finding, placed at the first message it met.
void addSkipFindings(const ScanNotes& notes, const Settings& settings, Findings& findings) {
  const ScanNote& outside = notes.skipped[static_cast<std::size_t>(RecordSkip::OutsidePeriod)];
  // Tested here as well as in addUncounted because the text, with its period and dates, is built
  // before the call.
  if (outside.count > 0) {
    addUncounted(findings, FindingLevel::Note, outside,
                 "outside the period " + period(settings) + "; the log's dates run from " +
                     shownDateTime(notes.earliest) + " (line " + std::to_string(notes.earliestLine) + ") to " +
                     shownDateTime(notes.latest) + " (line " + std::to_string(notes.latestLine) + ")");
  }
  for (const SkipText& skip : SKIP_TEXTS) {
    // The enum value is the index into skipped, so the array and RecordSkip have to keep the same
    // order.
    addUncounted(findings, skip.level, notes.skipped[static_cast<std::size_t>(skip.skip)], skip.text);
  }
  addUncounted(findings, FindingLevel::Note, notes.guests, "posted as GUEST, which is never counted");
  addUncounted(findings, FindingLevel::Warning, notes.withoutNumber, "from IDs without a member number");
  if (notes.numberTooHigh.count > 0) {
    // With Pass42 on, member number 2000 is stored as 1999, the last slot.
    const char* limit = settings.env.pass42 != 0 ? "above 2000 ([Env] Pass42 on)" : "of 2000 and above";
    addUncounted(findings, FindingLevel::Warning, notes.numberTooHigh,
                 std::string("from member numbers ") + limit + ", the highest " +
                     std::to_string(notes.highestNumber) + " on line " + std::to_string(notes.highestNumberLine) +
                     "; a run counts 2,000 IDs at most");
  }
}

// The flags count boards from 0 while the texts count them from 1: flags set at 0 and 4 give "1,
// 5". An empty string means that no board is read again.
std::string boardList(const TallyTables& tables) {
  std::string boards;
  for (int board = 0; board < MAX_BOARDS; ++board) {
    if (tables.boardRecounts.needsRescan[static_cast<std::size_t>(board)] == 0) continue;
    boards += (boards.empty() ? "" : ", ") + std::to_string(board + 1);
  }
  return boards;
}

// Uses the rescan flags in the tables, so the scan has to be over and its rescans settled before
// this is called.
void addHeaderSubjects(const LogCheck& check, const Settings& settings, Findings& findings) {
  const ScanNote& subjects = check.notes.subjectHeaders;
  if (subjects.count == 0) return;
  std::string text =
      counted(subjects.count, "counted message") + " with a subject line that is itself a header line (the first here)";
  const std::string boards = boardList(*check.tables);
  // The settings are asked before the list: when no board-by-board stage runs, boards marked for a
  // second reading are not read either, and naming them would mislead.
  if (settings.board.calc == 0 || settings.env.easy != 0) {
    text += "; no board-by-board stage runs";
  } else if (boards.empty()) {
    text += "; the board-by-board stage reads no board again for them";
  } else {
    // A comma in the list shows that it holds more than one board: "board 3", but "boards 3, 7".
    text += "; the board-by-board stage reads board" + std::string(boards.find(',') == std::string::npos ? " " : "s ") +
            boards + " again from the log";
  }
  addFinding(findings, FindingLevel::Note, subjects.firstLine, std::move(text));
}

// Single quotes around a name a shell would split or expand.
std::string shellWord(const std::string& name) {
  // An empty name has to be quoted as well, since all_of is true for it and a shell would see no
  // word at all. The characters are listed by hand so that the answer does not hang on the locale;
  // bytes of 0x80 and above lead to quotes.
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::string_view("._-/+,:").find(c) != std::string_view::npos;
  });
  if (plain) return name;
  std::string quoted = "'";
  // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
  // opens them again: it's becomes 'it'\''s'.
  for (char c : name) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Gives at most one of two findings: the first needs two kinds of line end or more, the second
// needs CR to be the one kind there is.
void addLineEnds(const TextBytes& bytes, Findings& findings) {
  struct Kind {
    const TextNote* note;
    const char* name;
  };
  const Kind kinds[] = {{&bytes.crLf, "CR LF"}, {&bytes.lfOnly, "LF alone"}, {&bytes.crOnly, "CR alone"}};
  int present = 0;
  const Kind* rarest = nullptr;
  for (const Kind& kind : kinds) {
    if (kind.note->count == 0) continue;
    ++present;
    // The finding points to the rarest kind, as that is most likely the stray one: with 900 CR LF
    // and 2 LF it names the first LF. On a tie the kind listed first stays.
    if (rarest == nullptr || kind.note->count < rarest->note->count) rarest = &kind;
  }
  if (present > 1) {
    addFinding(findings, FindingLevel::Warning, rarest->note->firstLine,
               "mixed line ends: " + withCommas(bytes.crLf.count) + " CR LF, " + withCommas(bytes.lfOnly.count) +
                   " LF alone, " + withCommas(bytes.crOnly.count) + " CR alone (the first " + rarest->name + " here)");
  }
  if (bytes.crOnly.count > 0 && bytes.crLf.count + bytes.lfOnly.count == 0) {
    addFinding(findings, FindingLevel::Warning, bytes.crOnly.firstLine,
               "the lines end in CR alone, which a run drops: it reads the log as one long line");
  }
}

void addByteFindings(const LogCheck& check, const std::string& logName, Findings& findings) {
  // The caller has to make sure that the byte statistics are there, as logFindings does; reading
  // an empty optional is undefined.
  const TextBytes& bytes = *check.bytes;
  addLineEnds(bytes, findings);
  if (bytes.nulBytes.count > 0) {
    addFinding(findings, FindingLevel::Warning, bytes.nulBytes.firstLine,
               counted(bytes.nulBytes.count, "NUL byte") + " (the first here): a run reads a line only up to its first NUL");
  }
  // A Ctrl-Z that is the last byte hides nothing: at offset 100 of 101 bytes no finding is made,
  // of 111 bytes it reports 10. The test also keeps the unsigned subtraction below from wrapping.
  if (bytes.ctrlZ && check.fileSize > bytes.ctrlZAt + 1) {
    addFinding(findings, FindingLevel::Warning, bytes.ctrlZLine,
               "a Ctrl-Z byte at offset " + withCommas(bytes.ctrlZAt) + " ends the log here: a run never reads the " +
                   counted(check.fileSize - bytes.ctrlZAt - 1, "byte") + " after it");
  }
  if (bytes.longLines.count > 0) {
    addFinding(findings, FindingLevel::Warning, bytes.longLines.firstLine,
               counted(bytes.longLines.count, "line") + " of 1,023 bytes or more without the line end (the first here; " +
                   "the longest " + withCommas(bytes.longestLength) + " bytes, line " + std::to_string(bytes.longestLine) +
                   "): a run reads each as two or more lines of at most 1,023 bytes");
  }
  if (bytes.utf8Lines.count > 0) {
    // Compares the lines that are valid UTF-8 but not CP932 with the other lines holding high
    // bytes; a tie counts as UTF-8. With fewer, the lines are still reported, but nothing is said
    // of the log as a whole.
    const bool mostly = bytes.utf8Lines.count >= bytes.otherHighLines.count;
    // The command writes to a name of its own because a shell empties the target before iconv
    // starts, so writing onto the log would lose it.
    addFinding(findings, FindingLevel::Warning, bytes.utf8Lines.firstLine,
               std::string(mostly ? "the log looks like UTF-8, not Shift-JIS: " : "") + counted(bytes.utf8Lines.count, "line") +
                   " of valid UTF-8 that are not CP932 (the first here); convert the log with: iconv -f UTF-8 -t CP932 " +
                   shellWord(logName) + " > " + shellWord(logName + ".sjis"));
  }
}

}  // namespace

std::vector<std::string> logSummary(const LogCheck& check) {
  const TallyTables& tables = *check.tables;
  const ScanNotes& notes = check.notes;
  std::vector<std::string> lines;
  lines.push_back(counted(tables.lineCount, "line") + ", " + counted(notes.records, "message") + " found, " +
                  withCommas(tables.totalPosts) + " counted (" + withCommas(tables.totalRes) + " of them replies), " +
                  withCommas(uncounted(notes)) + " not counted");
  // Without a dated message there is no earliest or latest one to name, so the line is left out.
  if (notes.datedRecords > 0) {
    lines.push_back("dates from " + shownDateTime(notes.earliest) + " (line " + std::to_string(notes.earliestLine) +
                    ") to " + shownDateTime(notes.latest) + " (line " + std::to_string(notes.latestLine) + ")");
  }
  if (check.bytes) {
    const TextBytes& bytes = *check.bytes;
    // Each of the first three cases needs the other two counts to be 0, and "none" needs all three
    // to be 0, so what is left holds at least two kinds.
    const char* ends = bytes.crLf.count > 0 && bytes.lfOnly.count + bytes.crOnly.count == 0 ? "CR LF"
                       : bytes.lfOnly.count > 0 && bytes.crLf.count + bytes.crOnly.count == 0 ? "LF"
                       : bytes.crOnly.count > 0 && bytes.crLf.count + bytes.lfOnly.count == 0 ? "CR"
                       : bytes.crLf.count + bytes.lfOnly.count + bytes.crOnly.count == 0 ? "none"
                       : "mixed";
    lines.push_back(std::string("line ends ") + ends + ", " + counted(bytes.bytes, "byte") + " read");
  }
  return lines;
}

Findings logFindings(const LogCheck& check, const Settings& settings, const std::string& logName) {
  Findings findings;
  if (check.tables->totalPosts == 0) {
    addFinding(findings, FindingLevel::Warning, 0, "no message is counted: a run ends with status 7");
  }
  if (check.readError) {
    addFinding(findings, FindingLevel::Warning, 0, "the log cannot be read to its end: a run ends with status 4");
  }
  if (!check.bytes) addFinding(findings, FindingLevel::Note, 0, "not a regular file: its bytes are not looked at");
  addSkipFindings(check.notes, settings, findings);
  addHeaderSubjects(check, settings, findings);
  if (check.bytes) addByteFindings(check, logName, findings);
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return findings;
}
