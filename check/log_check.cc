// The log read twice at once: through the scan, for the counts, and as bytes, for their form.
#include "check/log_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>
#include <thread>
#include <vector>

#include "platform/dos_text_reader.h"
#include "tally/stretch_scan.h"

namespace {

// The bytes read at a time by the byte statistics.
constexpr std::size_t BYTES_CHUNK = 1 << 20;

// The byte statistics of the regular file at path, lines counted as the scan counts them.
std::optional<TextBytes> readLogBytes(const std::string& path, std::uint64_t& fileSize) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  fileSize = static_cast<std::uint64_t>(status.st_size);
  TextBytes text;
  text.countPieces = true;
  std::vector<char> chunk(BYTES_CHUNK);
  for (;;) {
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    if (got <= 0) break;
    textBytesFeed(text, chunk.data(), static_cast<std::size_t>(got));
    if (text.ctrlZ) break;
  }
  ::close(fd);
  textBytesEnd(text);
  return text;
}

}  // namespace

std::optional<LogCheck> checkLog(const std::string& path, const Settings& settings) {
  DosTextReader log;
  if (!dosOpen(log, path)) return std::nullopt;
  LogCheck check;
  const auto readBytes = [&] { check.bytes = readLogBytes(path, check.fileSize); };
  // The bytes are read beside the scan; without a thread to spare, after it.
  std::thread bytes;
  try {
    bytes = std::thread(readBytes);
  } catch (const std::system_error&) {
  }

  Settings scanSettings = settings;
  scanSettings.display.period = 0;
  scanSettings.idHour.calc = 0;
  check.tables = std::make_unique<TallyTables>();
  ProgressDots noDots;
  const StretchEnd end = scanStretchNoting(log, LogStretch{}, scanSettings, *check.tables, noDots, check.notes);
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
