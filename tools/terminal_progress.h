// curvix-render's progress: a plot that runs longer than half a second shows its percentage on
// standard error when that is a terminal, one line rewritten in place and erased at the end; an
// interrupt (Ctrl+C) stops the plot at its next report.
#pragma once

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>

#include "render/plot_progress.h"

class TerminalProgress : public PlotProgress {
 public:
  // Stops the plot under way at its next report, and every later one.
  static void interrupt() { interrupted_ = 1; }
  static bool interrupted() { return interrupted_ != 0; }

  explicit TerminalProgress(bool show) : show_(show) {}

  void begin(std::int64_t) override {
    start_ = std::chrono::steady_clock::now();
    shown_ = -1;
  }
  bool proceed(std::int64_t done, std::int64_t total) override {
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
  void end() override {
    if (shown_ < 0) return;
    std::fprintf(stderr, "\r%*s\r", kLineWidth, "");
    std::fflush(stderr);
    shown_ = -1;
  }

 private:
  static constexpr std::chrono::milliseconds kDelay{500};
  static constexpr int kLineWidth = 32;  // "curvix-render: plotting 100%" and some room
  static inline volatile std::sig_atomic_t interrupted_ = 0;

  bool show_;
  std::chrono::steady_clock::time_point start_{};
  int shown_ = -1;
};
