// Stretches of the log planned at line starts, scanned by threads and added in log order.
#include "tally/parallel_scan.h"

#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/file_io.h"
#include "tally/scan_notes.h"
#include "tally/tally_merge.h"

namespace {

// The bytes read at a time when looking for the line start after a planned cut.
constexpr std::size_t LINE_SEARCH_BLOCK = 64 * 1024;

// The first line start at or after offset and before limit: the byte after an LF. 0 when there is
// none, or the file cannot be read there.
std::uint64_t lineStartFrom(int fd, std::uint64_t offset, std::uint64_t limit) {
  std::vector<char> block(LINE_SEARCH_BLOCK);
  for (std::uint64_t at = offset - 1; at < limit - 1;) {
    const long long got = fileReadAt(fd, block.data(), block.size(), at);
    if (got <= 0) return 0;
    for (long long i = 0; i < got; ++i) {
      if (block[static_cast<std::size_t>(i)] == '\n') {
        const std::uint64_t start = at + static_cast<std::uint64_t>(i) + 1;
        return start < limit ? start : 0;
      }
    }
    at += static_cast<std::uint64_t>(got);
  }
  return 0;
}

// The stretches of the log: one, or as many as the threads allow, cut into equal parts at the
// line starts that follow the cuts (a cut with no line start before the next is dropped).
std::vector<LogStretch> planStretches(const DosTextReader& log, const ScanPlan& plan) {
  const std::uint64_t size = log.mappableSize;
  std::uint64_t parts = plan.minStretchBytes > 0 ? size / plan.minStretchBytes : size;
  parts = std::min<std::uint64_t>(parts, plan.threads);
  if (!log.positional || parts < 2) return {LogStretch{}};
  std::vector<LogStretch> stretches{LogStretch{0, UINT64_MAX}};
  for (std::uint64_t part = 1; part < parts; ++part) {
    const std::uint64_t cut = size / parts * part;
    const std::uint64_t start = lineStartFrom(log.fd, cut, size / parts * (part + 1));
    if (start <= stretches.back().start) continue;
    stretches.back().end = start;
    stretches.push_back({start, UINT64_MAX});
  }
  return stretches;
}

// While more than two threads read the log, each reads it by positional reads into a buffer of its
// own, used again and again, rather than by mapping windows: unmapping a window while other threads
// run makes every processor they run on drop its address translations (on a virtual machine, an
// interrupt each), which costs more than copying the bytes. Two threads map their windows as one
// thread does: each unmapping interrupts one processor, which costs less than the copies (whole
// runs 0.92 to 0.95 of the time), and two windows of 4 MiB stay within the memory the run keeps to.
// With three or more, the windows would have to be smaller to stay there, and then they no longer
// pay.
constexpr std::size_t MAPPING_THREADS_AT_MOST = 2;

// Makes the reader read rather than map when threads read the log at once. Returns the reader's
// mappableSize from before, which mapAgain gives back.
std::uint64_t readRatherThanMap(DosTextReader& reader, std::size_t threads) {
  const std::uint64_t mappable = reader.mappableSize;
  if (threads > MAPPING_THREADS_AT_MOST) reader.mappableSize = 0;
  return mappable;
}

void mapAgain(DosTextReader& reader, std::uint64_t mappable) { reader.mappableSize = mappable; }

// A stretch read by a thread of its own, through a reader of its own (opened before the thread
// starts, as opening reads the log's reader, which this thread then reads through).
struct StretchWork {
  LogStretch stretch;
  std::unique_ptr<TallyTables> tables;
  DosTextReader reader;
  StretchEnd end;
  // What a diagnosis scan notes in the stretch, lines counted from the stretch's start.
  ScanNotes notes;
  // The thread read the stretch: it could be started.
  bool read = false;
  std::thread thread;
};

// The scan of one stretch, with notes for a diagnosis when Noting holds.
template <bool Noting>
StretchEnd scanOne(DosTextReader& log, const LogStretch& stretch, const Settings& settings, TallyTables& tables,
                   ProgressDots& dots, ScanNotes& notes) {
  if constexpr (Noting) {
    return scanStretchNoting(log, stretch, settings, tables, dots, notes);
  } else {
    return scanStretch(log, stretch, settings, tables, dots);
  }
}

template <bool Noting>
void readStretch(const Settings& settings, StretchWork& work) {
  ProgressDots noDots;
  work.end = scanOne<Noting>(work.reader, work.stretch, settings, *work.tables, noDots, work.notes);
  dosClose(work.reader);
  work.read = true;
}

// The pieces from the line start `from` up to the piece start `to`, read through log.
std::uint64_t piecesBetween(DosTextReader& log, std::uint64_t from, std::uint64_t to) {
  log.stopAt = UINT64_MAX;
  if (!dosSeek(log, from)) return 0;
  std::uint64_t pieces = 0;
  Piece piece;
  while (dosTell(log) < to && dosReadPiece(log, piece)) ++pieces;
  return pieces;
}

// Adds the stretches after the first to tables in log order, each checked against where the one
// before really ended (`frontier`) and read again from there when it went wrong; stops after a
// stretch whose text ended, or that met a read error or ran out of memory anywhere.
template <bool Noting>
StretchEnd addStretches(DosTextReader& log, std::vector<StretchWork>& works, StretchEnd first, const Settings& settings,
                        TallyTables& tables, ProgressDots& dots, ScanNotes& notes) {
  StretchEnd last = first;
  for (StretchWork& work : works) {
    if (last.textEnded || last.readError || last.outOfMemory) break;
    const std::uint64_t frontier = last.stoppedAt;
    const bool right = work.read && work.end.firstRecordAt >= frontier && work.end.stoppedAt >= frontier;
    // The lines before the stretch's first line, or the frontier's when it is read again.
    std::uint64_t linesBefore = tables.lineCount;
    if (right) {
      // The lines before the frontier were the last record's; the thread passed over them too.
      if (frontier > work.stretch.start) {
        const std::uint64_t passed = piecesBetween(log, work.stretch.start, frontier);
        work.tables->lineCount -= passed;
        linesBefore -= passed;
      }
    } else {
      try {
        work.tables = tallyTablesFor(tables.shape);
      } catch (const std::bad_alloc&) {
        last.outOfMemory = true;
        break;
      }
      ProgressDots noDots;
      work.notes = {};
      work.end = scanOne<Noting>(log, {frontier, work.stretch.end}, settings, *work.tables, noDots, work.notes);
    }
    if constexpr (Noting) addNotes(notes, work.notes, linesBefore);
    last = work.end;
    countDots(dots, work.tables->totalPosts - (last.outOfMemory ? 1 : 0));
    mergeStretchTables(tables, *work.tables);
    work.tables.reset();
  }
  return last;
}

template <bool Noting>
StretchEnd scanAll(DosTextReader& log, const ScanPlan& plan, const Settings& settings, TallyTables& tables,
                   ProgressDots& dots, ScanNotes& notes) {
  std::vector<LogStretch> stretches = planStretches(log, plan);
  if (stretches.size() == 1) return scanOne<Noting>(log, stretches.front(), settings, tables, dots, notes);

  std::vector<StretchWork> works(stretches.size() - 1);
  try {
    for (std::size_t i = 0; i < works.size(); ++i) {
      works[i].stretch = stretches[i + 1];
      works[i].tables = tallyTablesFor(tables.shape);
    }
  } catch (const std::bad_alloc&) {
    return scanOne<Noting>(log, {}, settings, tables, dots, notes);
  }
  for (StretchWork& work : works) {
    if (!dosOpenSharing(work.reader, log)) continue;
    readRatherThanMap(work.reader, stretches.size());
    try {
      work.thread = std::thread(readStretch<Noting>, std::cref(settings), std::ref(work));
    } catch (const std::system_error&) {
      // Not started: read in this thread when its turn comes.
      dosClose(work.reader);
    }
  }
  const std::uint64_t mappable = readRatherThanMap(log, stretches.size());
  const StretchEnd first = scanOne<Noting>(log, stretches.front(), settings, tables, dots, notes);
  for (StretchWork& work : works) {
    if (work.thread.joinable()) work.thread.join();
  }
  mapAgain(log, mappable);
  return addStretches<Noting>(log, works, first, settings, tables, dots, notes);
}

}  // namespace

StretchEnd scanInStretches(DosTextReader& log, const ScanPlan& plan, const Settings& settings, TallyTables& tables,
                           ProgressDots& dots) {
  ScanNotes unused;
  return scanAll<false>(log, plan, settings, tables, dots, unused);
}

StretchEnd scanInStretchesNoting(DosTextReader& log, const ScanPlan& plan, const Settings& settings,
                                 TallyTables& tables, ProgressDots& dots, ScanNotes& notes) {
  return scanAll<true>(log, plan, settings, tables, dots, notes);
}
