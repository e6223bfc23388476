// The page's file: opened pending, written whole at the end of the run, or discarded.
#include "driver/page_file.h"

#include <unistd.h>

#include <cerrno>

bool pageOpen(PageFile& page) {
  page.fd = pendingOpen(page.placement, page.name);
  return page.fd >= 0;
}

bool pageWrite(PageFile& page, const std::string& text) {
  bool written = true;
  for (std::size_t at = 0; written && at < text.size();) {
    const ssize_t got = ::write(page.fd, text.data() + at, text.size() - at);
    // An interrupted write is repeated from the same offset; a short one moves the offset on by
    // what was taken.
    if (got < 0 && errno == EINTR) continue;
    written = got > 0;
    if (written) at += static_cast<std::size_t>(got);
  }
  // The close may overwrite errno, so a failed write's code is kept and put back for the caller's
  // message.
  const int error = errno;
  const bool closed = ::close(page.fd) == 0;
  page.fd = -1;
  if (!written) errno = error;
  return written && closed;
}

void pageDiscard(PageFile& page) {
  if (page.fd >= 0) ::close(page.fd);
  page.fd = -1;
  pendingDiscard(page.placement);
}
