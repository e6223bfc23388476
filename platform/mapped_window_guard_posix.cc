// A SIGBUS handler that puts zero pages over the vanished part of a guarded window.
#include "platform/mapped_window_guard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace {

// The windows guarded now. The handler reads them, so they are lock-free atomics. Readers in
// several threads claim and free slots at once: a slot is taken by setting claimed, and its window
// is published by setting start last.
struct GuardedWindow {
  std::atomic<bool> claimed{false};
  std::atomic<const char*> start{nullptr};
  std::atomic<std::size_t> length{0};
  std::atomic<bool> lost{false};
};

constexpr int SLOTS = 8;
GuardedWindow windows[SLOTS];
std::uintptr_t pageMask = 0;

void onBusError(int, siginfo_t* info, void*) {
  const char* address = static_cast<const char*>(info->si_addr);
  for (GuardedWindow& window : windows) {
    const char* start = window.start.load();
    const std::size_t length = window.length.load();
    if (start == nullptr || address < start || address >= start + length) continue;
    // The faulting page and the rest of the window become zero bytes; the access then succeeds.
    char* page = reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(address) & pageMask);
    ::mmap(page, static_cast<std::size_t>(start + length - page), PROT_READ, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    window.lost.store(true);
    return;
  }
  // Not a guarded window: the fault ends the process as it would have without this handler.
  ::signal(SIGBUS, SIG_DFL);
}

void installHandler() {
  static const bool installed = [] {
    pageMask = ~(static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE)) - 1);
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGBUS, &action, nullptr) == 0;
  }();
  (void)installed;
}

GuardedWindow* slotOf(const void* start) {
  for (GuardedWindow& window : windows) {
    if (window.start.load() == start) return &window;
  }
  return nullptr;
}

}  // namespace

bool guardWindow(const void* start, std::size_t length) {
  installHandler();
  for (GuardedWindow& slot : windows) {
    bool free = false;
    if (!slot.claimed.compare_exchange_strong(free, true)) continue;
    slot.lost.store(false);
    slot.length.store(length);
    slot.start.store(static_cast<const char*>(start));
    return true;
  }
  return false;
}

bool windowLost(const void* start) {
  const GuardedWindow* slot = slotOf(start);
  return slot != nullptr && slot->lost.load();
}

bool unguardWindow(const void* start) {
  GuardedWindow* slot = slotOf(start);
  if (slot == nullptr) return false;
  const bool lost = slot->lost.load();
  slot->start.store(nullptr);
  slot->length.store(0);
  slot->claimed.store(false);
  return lost;
}
