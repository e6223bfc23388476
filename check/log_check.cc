// The log read twice at once: through the scan, for the counts, and as bytes, for their form.
#include "check/log_check.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/dos_text_reader.h"
#include "platform/file_io.h"
#include "tally/log_scanner.h"
#include "tally/parallel_scan.h"
#include "tally/stretch_scan.h"

namespace {

// The bytes read at a time by the byte statistics.
constexpr std::size_t BYTES_CHUNK = 1 << 20;
// The shortest part of the log worth a thread of its own for its bytes.
constexpr std::uint64_t MIN_PART_BYTES = 32 * 1024 * 1024;

// The byte statistics of the lines of the file that start in [start, end): from the first line
// start at or after start, to the LF that ends the line holding the byte before end.
struct BytesPart {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  TextBytes text;
};

// The offset after the first LF at or after offset, or UINT64_MAX when there is none.
std::uint64_t afterLineFeed(int fd, std::uint64_t offset, std::vector<char>& chunk) {
  for (std::uint64_t at = offset;;) {
    const long long got = fileReadAt(fd, chunk.data(), chunk.size(), at);
    if (got <= 0) return UINT64_MAX;
    const void* lf = std::memchr(chunk.data(), '\n', static_cast<std::size_t>(got));
    if (lf != nullptr) return at + static_cast<std::uint64_t>(static_cast<const char*>(lf) - chunk.data()) + 1;
    at += static_cast<std::uint64_t>(got);
  }
}

// Feeds the bytes [from, to) of the file to text; false at the end of the file or a Ctrl-Z.
bool feedBytes(int fd, std::uint64_t from, std::uint64_t to, std::vector<char>& chunk, TextBytes& text) {
  for (std::uint64_t at = from; at < to;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), to - at));
    const long long got = fileReadAt(fd, chunk.data(), want, at);
    if (got <= 0) return false;
    textBytesFeed(text, chunk.data(), static_cast<std::size_t>(got));
    if (text.ctrlZ) return false;
    at += static_cast<std::uint64_t>(got);
  }
  return true;
}

void readPart(int fd, BytesPart& part) {
  part.text.countPieces = true;
  std::vector<char> chunk(BYTES_CHUNK);
  const std::uint64_t first = part.start == 0 ? 0 : afterLineFeed(fd, part.start - 1, chunk);
  if (first >= part.end) return;
  if (!feedBytes(fd, first, part.end, chunk, part.text) || part.text.lineBytes == 0) return;
  // The last line runs on past the end, to its LF.
  const std::uint64_t lineEnd = afterLineFeed(fd, part.end, chunk);
  feedBytes(fd, part.end, lineEnd, chunk, part.text);
}

// The byte statistics of the regular file at path, lines counted as the scan counts them, read in
// up to `threads` parts at once.
std::optional<TextBytes> readLogBytes(const std::string& path, unsigned threads, std::uint64_t& fileSize) {
  const int fd = fileOpenForReading(path);
  if (fd < 0) return std::nullopt;
  FileStatus status;
  if (!fileStatus(fd, status) || status.kind != FileKind::Regular) {
    fileClose(fd);
    return std::nullopt;
  }
  fileSize = status.size;
  const std::uint64_t parts = std::max<std::uint64_t>(1, std::min<std::uint64_t>(threads, fileSize / MIN_PART_BYTES));
  std::vector<BytesPart> work(parts);
  for (std::uint64_t i = 0; i < parts; ++i) work[i] = {fileSize / parts * i, i + 1 == parts ? fileSize : fileSize / parts * (i + 1), {}};
  {
    // The readers are joined as they go out of scope.
    std::vector<std::jthread> readers;
    for (std::size_t i = 1; i < work.size(); ++i) {
      try {
        readers.emplace_back(readPart, fd, std::ref(work[i]));
      } catch (const std::system_error&) {
        readPart(fd, work[i]);
      }
    }
    readPart(fd, work[0]);
  }
  fileClose(fd);
  TextBytes text = work[0].text;
  for (std::size_t i = 1; i < work.size() && !text.ctrlZ; ++i) textBytesAppend(text, work[i].text);
  textBytesEnd(text);
  return text;
}

}  // namespace

std::optional<LogCheck> checkLog(const std::string& path, const Settings& settings, unsigned threads) {
  DosTextReader log;
  if (!dosOpen(log, path)) return std::nullopt;
  LogCheck check;
  const auto readBytes = [&] { check.bytes = readLogBytes(path, threads, check.fileSize); };
  // The bytes are read beside the scan; without a thread to spare, after it. The thread is joined
  // when it goes out of scope, should the scan throw.
  std::jthread bytes;
  try {
    bytes = std::jthread(readBytes);
  } catch (const std::system_error&) {
  }

  Settings scanSettings = settings;
  scanSettings.display.period = 0;
  scanSettings.idHour.calc = 0;
  check.tables = tallyTablesFor(tallyShapeFor(scanSettings, false));
  ProgressDots noDots;
  ScanPlan plan;
  plan.threads = threads;
  const StretchEnd end = scanInStretchesNoting(log, plan, scanSettings, *check.tables, noDots, check.notes);
  settleRescans(*check.tables);
  check.readError = end.readError;
  dosClose(log);
  if (bytes.joinable()) {
    bytes.join();
  } else {
    readBytes();
  }
  return check;
}
