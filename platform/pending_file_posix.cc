// Output files written under temporary names and renamed into place, with the signal handler that
// removes the temporary files of an interrupted run.
#include "platform/pending_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/path_parts.h"

namespace {

// The signals that end a run and take its temporary files with them.
constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// Symbolic links followed before the name counts as a loop, as the kernel counts them.
constexpr int LINKS_MAX = 40;

// The temporary names the signal handler removes. A name is written in full before its entry is
// marked in use, and the mark is cleared before the entry is reused, so the handler only ever reads
// whole names; lock-free atomics are safe to read in a signal handler, on any thread.
char keptNames[PENDING_FILES_MAX][PATH_MAX];
std::atomic<bool> keptInUse[PENDING_FILES_MAX];
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void removeTemporariesAndExit(int signal) {
  for (int i = 0; i < PENDING_FILES_MAX; ++i) {
    if (keptInUse[i].load()) ::unlink(keptNames[i]);
  }
  ::_exit(128 + signal);
}

// Holds the stop signals off while a temporary file and its entry change together, so that the
// handler never sees a file without its entry or an entry without its file. Signals are held for
// the calling thread: files are opened and placed while no other thread of the run is working.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : STOP_SIGNALS) sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  ~SignalsHeld() {
    const int error = errno;
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    errno = error;
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// Keeps name ready for the handler and gives its entry, or -1 with errno set.
int keepName(const std::string& name) {
  if (name.size() >= PATH_MAX) {
    errno = ENAMETOOLONG;
    return -1;
  }
  for (int i = 0; i < PENDING_FILES_MAX; ++i) {
    if (keptInUse[i].load()) continue;
    std::memcpy(keptNames[i], name.c_str(), name.size() + 1);
    keptInUse[i].store(true);
    return i;
  }
  errno = EMFILE;
  return -1;
}

void forgetName(int slot) {
  if (slot >= 0) keptInUse[slot].store(false);
}

// The path that name resolves to once every symbolic link on its last component is followed; the
// target itself need not exist. False with errno set when a link cannot be read or links loop.
bool resolveLinks(const std::string& name, std::string& target) {
  target = name;
  for (int links = 0;; ++links) {
    struct stat info;
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    if (links == LINKS_MAX) {
      errno = ELOOP;
      return false;
    }
    char link[PATH_MAX];
    const ssize_t length = ::readlink(target.c_str(), link, sizeof link);
    if (length < 0) return false;
    if (static_cast<std::size_t>(length) == sizeof link) {
      errno = ENAMETOOLONG;
      return false;
    }
    const std::string to(link, static_cast<std::size_t>(length));
    target = to[0] == '/' ? to : splitPath(target).directory + to;
  }
}

mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void catchStopSignals() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = removeTemporariesAndExit;
  sigemptyset(&action.sa_mask);
  for (int signal : STOP_SIGNALS) sigaddset(&action.sa_mask, signal);
  for (int signal : STOP_SIGNALS) {
    struct sigaction inherited;
    if (signal == SIGHUP && ::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

int pendingOpen(PendingFile& file, const std::string& name) {
  file = PendingFile{};
  // The kernel follows the links to decide what the name stands for: a link such as /dev/stdout
  // may lead to a pipe that has no path of its own.
  struct stat info;
  mode_t mode;
  if (::stat(name.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      errno = EISDIR;
      return -1;
    }
    if (!S_ISREG(info.st_mode)) return ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    // A report that cannot be written is refused, as opening it for writing refuses it.
    const int probe = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
    if (probe < 0) return -1;
    ::close(probe);
    mode = info.st_mode & 07777;
  } else if (errno == ENOENT) {
    mode = newFileMode();
  } else {
    return -1;
  }
  if (!resolveLinks(name, file.target)) return -1;

  std::string temporary = splitPath(file.target).directory + ".tlz-XXXXXX";
  SignalsHeld held;
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  const int slot = keepName(temporary);
  if (slot < 0 || ::fchmod(fd, mode) != 0) {
    const int error = errno;
    forgetName(slot);
    ::close(fd);
    ::unlink(temporary.c_str());
    errno = error;
    return -1;
  }
  file.temporary = temporary;
  file.slot = slot;
  return fd;
}

bool pendingPlace(std::span<PendingFile* const> files) {
  SignalsHeld held;
  for (std::size_t i = 0; i < files.size(); ++i) {
    PendingFile& file = *files[i];
    if (file.temporary.empty()) continue;
    if (::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
      const int error = errno;
      for (std::size_t k = i; k < files.size(); ++k) pendingDiscard(*files[k]);
      errno = error;
      return false;
    }
    forgetName(file.slot);
    file.temporary.clear();
    file.slot = -1;
  }
  return true;
}

void pendingDiscard(PendingFile& file) {
  if (file.temporary.empty()) return;
  SignalsHeld held;
  ::unlink(file.temporary.c_str());
  forgetName(file.slot);
  file.temporary.clear();
  file.slot = -1;
}
