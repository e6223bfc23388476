// The report's text-mode stream: LF to CR LF, block writes, a sticky error indicator.
#include "platform/report_file.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/file_io.h"

namespace {

// Pending bytes are written once they pass this size.
constexpr std::size_t FLUSH_AT = 64 * 1024;
// Blocks are reserved this much at first, then as much again as is reserved each time.
constexpr std::uint64_t FIRST_RESERVE = 1024 * 1024;

bool openedAs(ReportFile& report, int fd) {
  if (fd < 0) return false;
  report.fd = fd;
  report.pending.clear();
  report.error = false;
  report.written = 0;
  report.reserving = false;
  report.reserved = 0;
  return true;
}

// Reserves the blocks for the next `bytes` to be written, when they are past those reserved; once
// the file system cannot, the file is written without.
void reserveFor(ReportFile& report, std::size_t bytes) {
  const std::uint64_t needed = report.written + bytes;
  if (!report.reserving || needed <= report.reserved) return;
  const std::uint64_t more = std::max({FIRST_RESERVE, report.reserved, needed - report.reserved});
  if (fileReserve(report.fd, report.reserved, more)) {
    report.reserved += more;
  } else {
    report.reserving = false;
  }
}

// Writes bytes to the file after those written so far; a failed write sets the error indicator.
void writeOut(ReportFile& report, std::string_view bytes) {
  reserveFor(report, bytes.size());
  if (report.fd < 0 || !fileWriteAll(report.fd, bytes.data(), bytes.size())) {
    report.error = true;
  } else {
    report.written += bytes.size();
  }
}

}  // namespace

bool reportCreate(ReportFile& report, const std::string& path) {
  return openedAs(report, fileCreate(path));
}

bool reportCreateReplacing(ReportFile& report, const std::string& name) {
  if (!openedAs(report, pendingOpen(report.placement, name))) return false;
  report.reserving = !report.placement.temporary.empty();
  return true;
}

void reportWrite(ReportFile& report, std::string_view text) {
  std::size_t start = 0;
  for (;;) {
    std::size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) {
      report.pending.append(text.substr(start));
      break;
    }
    report.pending.append(text.substr(start, lf - start));
    report.pending.append("\r\n");
    start = lf + 1;
  }
  if (report.pending.size() >= FLUSH_AT) reportFlush(report);
}

void reportPrintf(ReportFile& report, const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (length < 0) {
    va_end(again);
    report.error = true;
    return;
  }
  if (static_cast<std::size_t>(length) < sizeof small) {
    va_end(again);
    reportWrite(report, std::string_view(small, static_cast<std::size_t>(length)));
    return;
  }
  std::vector<char> large(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(large.data(), large.size(), format, again);
  va_end(again);
  reportWrite(report, std::string_view(large.data(), static_cast<std::size_t>(length)));
}

void reportWriteStored(ReportFile& report, std::string_view stored) {
  // A block as large as a write (another report's tables) goes to the file as it stands, after
  // what is pending, without a copy into the buffer first.
  if (!report.inMemory && stored.size() >= FLUSH_AT) {
    reportFlush(report);
    writeOut(report, stored);
    return;
  }
  report.pending.append(stored);
  if (report.pending.size() >= FLUSH_AT) reportFlush(report);
}

void reportAppendReport(ReportFile& report, const ReportFile& from) {
  report.error = report.error || from.error;
  reportWriteStored(report, from.pending);
}

bool reportFlush(ReportFile& report) {
  if (report.inMemory) return !report.error;
  if (!report.pending.empty()) {
    writeOut(report, report.pending);
    report.pending.clear();
  }
  return !report.error;
}

bool reportFailed(ReportFile& report) { return !reportFlush(report); }

bool reportClose(ReportFile& report) {
  reportFlush(report);
  // Blocks reserved past the end are only room that was not needed: the report holds what was
  // written whether they are given back or not.
  if (report.fd >= 0 && report.reserved > report.written) fileTruncate(report.fd, report.written);
  if (report.fd >= 0 && !fileClose(report.fd)) report.error = true;
  report.fd = -1;
  return !report.error;
}

void reportDiscard(ReportFile& report) {
  // A device or a FIFO gets what was written before the stop, as it always has.
  reportClose(report);
  pendingDiscard(report.placement);
}
