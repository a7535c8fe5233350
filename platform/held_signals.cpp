#include "platform/held_signals.h"

#include <cassert>
#include <iterator>

namespace curvix {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// What the handler noted, one flag a signal; the handler takes no arguments of ours.
volatile std::sig_atomic_t noted[std::size(kSignals)] = {};
bool holding = false;

void note(int signal) {
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    if (kSignals[i] == signal) noted[i] = 1;
  }
}

}  // namespace

HeldSignals::HeldSignals() {
  static_assert(std::size(kSignals) == kCount);
  assert(!holding);
  holding = true;
  for (int i = 0; i < kCount; ++i) {
    noted[i] = 0;
    if (sigaction(kSignals[i], nullptr, &previous_[i]) != 0) continue;
    if (previous_[i].sa_handler == SIG_IGN && (previous_[i].sa_flags & SA_SIGINFO) == 0) continue;
    struct sigaction hold {};
    hold.sa_handler = note;
    sigemptyset(&hold.sa_mask);
    // No SA_RESTART: a write that waits (on a FIFO's reader, say) returns at once, so that the
    // writer gets to its check.
    hold.sa_flags = 0;
    held_[i] = sigaction(kSignals[i], &hold, nullptr) == 0;
  }
}

HeldSignals::~HeldSignals() {
  for (int i = 0; i < kCount; ++i) {
    if (held_[i]) sigaction(kSignals[i], &previous_[i], nullptr);
  }
  holding = false;
  for (int i = 0; i < kCount; ++i) {
    if (held_[i] && noted[i] != 0) raise(kSignals[i]);
  }
}

bool HeldSignals::arrived() {
  for (const volatile std::sig_atomic_t& flag : noted) {
    if (flag != 0) return true;
  }
  return false;
}

}  // namespace curvix
