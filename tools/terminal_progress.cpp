#include "tools/terminal_progress.h"

#include <cstdio>

namespace curvix {

namespace {

// How long a plot runs before its progress is shown: quicker ones would only flicker.
constexpr std::chrono::milliseconds kDelay{500};
constexpr int kLineWidth = 32;  // "curvix-render: plotting 100%" and some room

}  // namespace

volatile std::sig_atomic_t TerminalProgress::interrupted_ = 0;

void TerminalProgress::interrupt() {
  interrupted_ = 1;
}

void TerminalProgress::begin(std::int64_t) {
  start_ = std::chrono::steady_clock::now();
  shown_ = -1;
}

bool TerminalProgress::proceed(std::int64_t done, std::int64_t total) {
  if (show_ && total > 0 && std::chrono::steady_clock::now() - start_ >= kDelay) {
    const int percent = int(done * 100 / total);
    if (percent != shown_) {
      std::fprintf(stderr, "\rcurvix-render: plotting %3d%%", percent);
      std::fflush(stderr);
      shown_ = percent;
    }
  }
  return !interrupted();
}

void TerminalProgress::end() {
  if (shown_ < 0) return;
  std::fprintf(stderr, "\r%*s\r", kLineWidth, "");
  std::fflush(stderr);
  shown_ = -1;
}

}  // namespace curvix
