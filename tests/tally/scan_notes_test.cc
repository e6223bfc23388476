// The notes of a diagnosis scan: in stretches read by threads they are those of one pass, line
// numbers included, on generated logs with every kind of record a run does not count.
#include "tally/scan_notes.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"
#include "tally/parallel_scan.h"

namespace {

// The one test scans a generated log with a default ScanPlan for its reference notes, then scans
// it again for nine pairs of thread count and lead and compares the notes field by field. notesOf
// opens a reader of its own for each scan, so no scan starts where another stopped. The caller
// passes the tables in, which lets the test compare line counts as well as notes.
ScanNotes notesOf(const std::string& path, const Settings& settings, const ScanPlan& plan, TallyTables& tables) {
  DosTextReader reader;
  EXPECT_TRUE(dosOpen(reader, path));
  ScanNotes notes;
  ProgressDots noDots;
  scanInStretchesNoting(reader, plan, settings, tables, noDots, notes);
  dosClose(reader);
  return notes;
}

void expectSameNote(const ScanNote& one, const ScanNote& parts, const std::string& label) {
  EXPECT_EQ(one.count, parts.count) << label;
  EXPECT_EQ(one.firstLine, parts.firstLine) << label;
}

TEST(ScanNotes, InStretchesAreThoseOfOnePass) {
  TempDir dir;
  const std::string log = makeLogFile(dir, {"--messages", "3000", "--ids", "2600", "--boards", "12", "--guests", "5",
                                            "--header-subjects", "4", "--no-time", "3", "--bad-time", "3",
                                            "--long-lines", "2", "--from", "1996-03-20", "--seed", "11"});
  Settings settings;
  // The log runs from 20 March to the generator's default last day, 30 April, so this start leaves
  // its March messages before the period. Board 4, one of the twelve, is switched off below for
  // the same purpose: records that are read but not counted.
  settings.periodStart = {1996, 4, 1, 0, 0, 0};
  settings.boardEnabled[4] = 0;
  TallyTables oneTables;
  const ScanNotes one = notesOf(log, settings, ScanPlan{}, oneTables);
  // Every reason shows in the log but a header without its ID, which the generator never writes.
  for (int skip = static_cast<int>(RecordSkip::TimeUnread); skip < RECORD_SKIP_KINDS; ++skip) {
    EXPECT_GT(one.skipped[skip].count, 0u) << skip;
  }
  // A note that is zero in both scans would compare equal and prove nothing, so these must occur
  // in the reference first.
  EXPECT_GT(one.guests.count, 0u);
  EXPECT_GT(one.numberTooHigh.count, 0u);
  EXPECT_GT(one.subjectHeaders.count, 0u);
  for (unsigned threads : {2u, 3u, 5u}) {
    for (std::uint64_t lead : {std::uint64_t{1}, std::uint64_t{700}, ScanPlan{}.leadBytes}) {
      const std::string label = std::to_string(threads) + " threads, lead " + std::to_string(lead);
      TallyTables partTables;
      // A minimum stretch of one byte keeps the small size of this log from ruling out a split.
      const ScanNotes parts =
          notesOf(log, settings, {.threads = threads, .minStretchBytes = 1, .leadBytes = lead}, partTables);
      EXPECT_EQ(partTables.lineCount, oneTables.lineCount) << label;
      EXPECT_EQ(parts.records, one.records) << label;
      for (int skip = 0; skip < RECORD_SKIP_KINDS; ++skip) expectSameNote(one.skipped[skip], parts.skipped[skip], label);
      expectSameNote(one.guests, parts.guests, label);
      expectSameNote(one.withoutNumber, parts.withoutNumber, label);
      expectSameNote(one.numberTooHigh, parts.numberTooHigh, label);
      expectSameNote(one.subjectHeaders, parts.subjectHeaders, label);
      EXPECT_EQ(parts.highestNumber, one.highestNumber) << label;
      EXPECT_EQ(parts.highestNumberLine, one.highestNumberLine) << label;
      EXPECT_EQ(parts.datedRecords, one.datedRecords) << label;
      EXPECT_EQ(parts.earliest, one.earliest) << label;
      EXPECT_EQ(parts.earliestLine, one.earliestLine) << label;
      EXPECT_EQ(parts.latest, one.latest) << label;
      EXPECT_EQ(parts.latestLine, one.latestLine) << label;
    }
  }
}

}  // namespace
