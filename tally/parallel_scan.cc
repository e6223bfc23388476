// Stretches of the log planned at line starts, scanned by threads and added in log order.
#include "tally/parallel_scan.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <iterator>
#include <list>
#include <memory>
#include <mutex>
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

// A stretch read by a thread, through a reader of that thread's own (a helper's is opened before
// it starts, as opening reads the log's reader, which this thread then reads through). While it is
// read, a thread that has read its own may take over the stretch's second half as a stretch of
// its own.
struct StretchWork {
  LogStretch stretch;
  // Made by the thread that reads the stretch, null until then; always null for the first stretch,
  // which is counted into the run's tables.
  std::unique_ptr<TallyTables> tables;
  StretchEnd end;
  // What a diagnosis scan notes in the stretch, lines counted from the stretch's start.
  ScanNotes notes;
  // The thread read the stretch: it could be started.
  bool read = false;
  StretchSplit split;
  // Guarded by the sharing's mutex: the stretch is being read, so that a split may be asked of
  // it; it answered a split that its asker has not yet taken, with the part it gave up (start ==
  // end when it gave none); and it gave none, as it had too little left, which it will not have
  // more of.
  bool reading = false;
  bool answered = false;
  LogStretch givenUp;
  bool declined = false;
};

// The stretches of a scan in log order, and what the threads that read them share.
struct StretchSharing {
  std::mutex mutex;
  std::condition_variable answered;
  // In log order; a split's second half goes right after its first.
  std::list<StretchWork> works;
  // Guarded by mutex.
  unsigned splitsLeft = 0;
  std::uint64_t minSplitBytes = 0;
  // The lead of each stretch but the log's first.
  std::uint64_t leadBytes = 0;
  // Where the log's bytes end, for the last stretch, whose end is the log's.
  std::uint64_t logEnd = 0;
  TallyShape shape;
  // The hazards that the stretches have listed between them, so that they hold no more than the
  // list of the whole log may.
  std::atomic<std::size_t> listedHazards{0};
};

// The scan of one stretch, with notes for a diagnosis when Noting holds.
template <bool Noting>
StretchEnd scanOne(DosTextReader& log, const LogStretch& stretch, const Settings& settings, TallyTables& tables,
                   ProgressDots& dots, ScanNotes& notes, StretchSplit* split = nullptr,
                   std::atomic<std::size_t>* listedHazards = nullptr, std::uint64_t lead = 0) {
  if constexpr (Noting) {
    return scanStretchNoting(log, stretch, settings, tables, dots, notes, split, listedHazards, lead);
  } else {
    return scanStretch(log, stretch, settings, tables, dots, split, listedHazards, lead);
  }
}

// The work's answer to a split asked of it, where its reader (log) stands at `at` and its stretch
// ends at `end`: the line start halfway between is the end it keeps, and what lies after is given
// up, when each side is at least the least a split leaves.
std::uint64_t answerSplit(StretchSharing& sharing, StretchWork& work, const DosTextReader& log, std::uint64_t at,
                          std::uint64_t end) {
  const std::uint64_t last = std::min(end, sharing.logEnd);
  std::uint64_t cut = 0;
  if (last > at && last - at >= 2 * sharing.minSplitBytes) cut = lineStartFrom(log.fd, at + (last - at) / 2, last);
  std::lock_guard lock(sharing.mutex);
  work.split.asked.store(false, std::memory_order_relaxed);
  work.answered = true;
  work.givenUp = cut > at ? LogStretch{cut, end} : LogStretch{end, end};
  if (cut > at) work.stretch.end = cut;
  work.declined = cut <= at;
  sharing.answered.notify_all();
  return work.stretch.end;
}

// The work is no longer being read: read, or left to the stage's thread to read when its turn
// comes. A split asked of it too late is answered with nothing given up.
void endReading(StretchSharing& sharing, StretchWork& work, bool read) {
  std::lock_guard lock(sharing.mutex);
  work.read = read;
  work.reading = false;
  if (work.split.asked.load(std::memory_order_relaxed)) {
    work.split.asked.store(false, std::memory_order_relaxed);
    work.answered = true;
    work.givenUp = {work.stretch.end, work.stretch.end};
  }
  sharing.answered.notify_all();
}

// Reads the work through log into tables and notes, open to splits, then marks it read.
template <bool Noting>
void readWork(StretchSharing& sharing, StretchWork& work, DosTextReader& log, TallyTables& tables, ProgressDots& dots,
              ScanNotes& notes, const Settings& settings) {
  work.split.answer = [&](std::uint64_t at, std::uint64_t end) { return answerSplit(sharing, work, log, at, end); };
  const std::uint64_t lead = work.stretch.start > 0 ? sharing.leadBytes : 0;
  work.end =
      scanOne<Noting>(log, work.stretch, settings, tables, dots, notes, &work.split, &sharing.listedHazards, lead);
  endReading(sharing, work, true);
}

// The bytes a work being read has still before it, as far as its reader told.
std::uint64_t bytesLeft(const StretchSharing& sharing, const StretchWork& work) {
  const std::uint64_t at = work.split.at.load(std::memory_order_relaxed);
  const std::uint64_t end = std::min(work.stretch.end, sharing.logEnd);
  return end > at ? end - at : 0;
}

// The work being read with the most left to read, enough for a split, that no other thread is
// asking; the works' end when there is none, or when the splits are used up. Under the mutex.
std::list<StretchWork>::iterator mostLeft(StretchSharing& sharing) {
  auto most = sharing.works.end();
  if (sharing.splitsLeft == 0) return most;
  for (auto work = sharing.works.begin(); work != sharing.works.end(); ++work) {
    if (!work->reading || work->declined || work->answered || work->split.asked.load(std::memory_order_relaxed)) {
      continue;
    }
    if (bytesLeft(sharing, *work) < 2 * sharing.minSplitBytes) continue;
    if (most == sharing.works.end() || bytesLeft(sharing, *work) > bytesLeft(sharing, *most)) most = work;
  }
  return most;
}

// Takes over the second half of what the work with the most left to read has still before it,
// as a work of its own right after that one, ready to be read; nullptr when no work has enough
// left, the splits are used up, or no tables can be made for it. The tables are made only when
// there is a work to ask, as every thread comes here once its stretch is read.
StretchWork* takeSplit(StretchSharing& sharing) {
  {
    std::lock_guard lock(sharing.mutex);
    if (mostLeft(sharing) == sharing.works.end()) return nullptr;
  }
  std::unique_ptr<TallyTables> tables;
  try {
    tables = tallyTablesFor(sharing.shape);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  std::unique_lock lock(sharing.mutex);
  for (;;) {
    const auto most = mostLeft(sharing);
    if (most == sharing.works.end()) return nullptr;
    StretchWork& asked = *most;
    asked.split.asked.store(true, std::memory_order_relaxed);
    sharing.answered.wait(lock, [&] { return asked.answered; });
    asked.answered = false;
    if (asked.givenUp.start == asked.givenUp.end) continue;
    --sharing.splitsLeft;
    StretchWork& taken = *sharing.works.emplace(std::next(most));
    taken.stretch = asked.givenUp;
    taken.tables = std::move(tables);
    taken.reading = true;
    taken.split.at.store(taken.stretch.start, std::memory_order_relaxed);
    return &taken;
  }
}

// What a thread does once its first work is read: the second halves it can take over, read one
// after the other through log, without dots.
template <bool Noting>
void readSplits(StretchSharing& sharing, DosTextReader& log, const Settings& settings) {
  ProgressDots noDots;
  while (StretchWork* work = takeSplit(sharing)) {
    readWork<Noting>(sharing, *work, log, *work->tables, noDots, work->notes, settings);
  }
}

// A thread's stretches. Its tables are made here rather than before it starts, so that the
// threads set up their memory at once, not the stage's thread one table after the other; without
// them the stretch is left to the stage's thread, as that of a thread that could not start.
template <bool Noting>
void readStretches(StretchSharing& sharing, StretchWork& first, DosTextReader& log, const Settings& settings) {
  try {
    first.tables = tallyTablesFor(sharing.shape);
  } catch (const std::bad_alloc&) {
    endReading(sharing, first, false);
    dosClose(log);
    return;
  }
  ProgressDots noDots;
  readWork<Noting>(sharing, first, log, *first.tables, noDots, first.notes, settings);
  readSplits<Noting>(sharing, log, settings);
  dosClose(log);
}

// Whether a scan stopped for good: its text ended, or it met a read error or ran out of memory.
bool endedForGood(const StretchEnd& end) { return end.textEnded || end.readError || end.outOfMemory; }

// Adds the stretches after the first to tables in log order. A thread read its stretch as if no
// record were open at its start, and counted from after its lead; so the lead is read again here,
// into tables, from where the stretch before really ended (the frontier) up to where the thread
// began counting. If that reading stands there too, the two read alike from there on and the
// thread's counts follow on; otherwise (the records that led them apart ran on past the lead, or
// the thread never read the stretch) the stretch is read here to its end. Stops after a stretch
// whose text ended, or that met a read error or ran out of memory anywhere.
template <bool Noting>
StretchEnd addStretches(DosTextReader& log, std::list<StretchWork>& works, const Settings& settings,
                        TallyTables& tables, ProgressDots& dots, ScanNotes& notes) {
  StretchEnd last = works.front().end;
  for (auto work = std::next(works.begin()); work != works.end() && !endedForGood(last); ++work) {
    const std::uint64_t frontier = last.stoppedAt;
    const bool counted = work->read && work->end.countedFrom >= frontier;
    const std::uint64_t leadEnd = counted ? work->end.countedFrom : work->stretch.end;
    last = scanOne<Noting>(log, {frontier, leadEnd}, settings, tables, dots, notes);
    if (counted && !endedForGood(last)) {
      if (last.stoppedAt == leadEnd) {
        if constexpr (Noting) addNotes(notes, work->notes, tables.lineCount);
        last = work->end;
        countDots(dots, work->tables->totalPosts - (last.outOfMemory ? 1 : 0));
        mergeStretchTables(tables, *work->tables);
      } else {
        last = scanOne<Noting>(log, {last.stoppedAt, work->stretch.end}, settings, tables, dots, notes);
      }
    }
    work->tables.reset();
  }
  return last;
}

template <bool Noting>
StretchEnd scanAll(DosTextReader& log, const ScanPlan& plan, const Settings& settings, TallyTables& tables,
                   ProgressDots& dots, ScanNotes& notes) {
  std::vector<LogStretch> stretches = planStretches(log, plan);
  if (stretches.size() == 1) return scanOne<Noting>(log, stretches.front(), settings, tables, dots, notes);

  StretchSharing sharing;
  sharing.splitsLeft = plan.splitsAtMost;
  sharing.minSplitBytes = std::max<std::uint64_t>(plan.minSplitBytes, 1);
  sharing.leadBytes = plan.leadBytes;
  sharing.logEnd = log.mappableSize;
  sharing.shape = tables.shape;
  try {
    for (const LogStretch& stretch : stretches) {
      StretchWork& work = sharing.works.emplace_back();
      work.stretch = stretch;
      work.split.at.store(stretch.start, std::memory_order_relaxed);
    }
  } catch (const std::bad_alloc&) {
    return scanOne<Noting>(log, {}, settings, tables, dots, notes);
  }
  // The threads' readers, one a stretch after the first, each closed by its thread.
  std::vector<DosTextReader> readers(sharing.works.size() - 1);
  std::vector<std::thread> threads;
  const std::uint64_t mappable = readRatherThanMap(log, stretches.size());
  StretchWork& first = sharing.works.front();
  {
    // A thread that has read its stretch looks through the works for one to split: they are all
    // set up before any thread can.
    std::lock_guard lock(sharing.mutex);
    auto reader = readers.begin();
    for (auto work = std::next(sharing.works.begin()); work != sharing.works.end(); ++work, ++reader) {
      if (!dosOpenSharing(*reader, log)) continue;
      readRatherThanMap(*reader, stretches.size());
      work->reading = true;
      try {
        threads.emplace_back(readStretches<Noting>, std::ref(sharing), std::ref(*work), std::ref(*reader),
                             std::cref(settings));
      } catch (const std::system_error&) {
        // Not started: read in this thread when its turn comes.
        work->reading = false;
        dosClose(*reader);
      }
    }
    first.reading = true;
  }
  readWork<Noting>(sharing, first, log, tables, dots, notes, settings);
  readSplits<Noting>(sharing, log, settings);
  for (std::thread& thread : threads) thread.join();
  // The leads, and a stretch read to its end, are read as the threads read: a mapped window's
  // pages would come on top of every thread's tables, all still held.
  const StretchEnd end = addStretches<Noting>(log, sharing.works, settings, tables, dots, notes);
  mapAgain(log, mappable);
  return end;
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
