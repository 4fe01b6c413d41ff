#include "engine/prefs/ExitSignal.h"

#include <signal.h>

#include <atomic>

namespace engine {

namespace {

std::atomic<int> requestedSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "signal handlers need a lock-free flag");

void onExitSignal(int signalNumber) {
  // A second request means the loop is not getting to it (a stuck start-up or frame): end now.
  if (requestedSignal.exchange(signalNumber, std::memory_order_relaxed) != 0) {
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
  }
}

}  // namespace

void installExitSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = onExitSignal;
  sigemptyset(&action.sa_mask);
  // Restart interrupted system calls: the loop notices the flag on its next poll anyway.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool exitRequested() { return requestedSignal.load(std::memory_order_relaxed) != 0; }

int exitSignal() { return requestedSignal.load(std::memory_order_relaxed); }

}  // namespace engine
