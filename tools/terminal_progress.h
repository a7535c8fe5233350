// curvix-render's progress: a plot that runs longer than half a second shows its percentage on
// standard error when that is a terminal, one line rewritten in place and erased at the end; an
// interrupt (Ctrl+C) stops the plot at its next report.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdint>

#include "render/plot_progress.h"

namespace curvix {

class TerminalProgress : public PlotProgress {
 public:
  // Stops the plot under way at its next report, and every later one; safe in a signal handler.
  static void interrupt();
  static bool interrupted() { return interrupted_ != 0; }

  explicit TerminalProgress(bool show) : show_(show) {}

  void begin(std::int64_t total) override;
  // Shows the percentage once the delay has passed; false once interrupted.
  bool proceed(std::int64_t done, std::int64_t total) override;
  // Erases the line, when one was shown.
  void end() override;

 private:
  static volatile std::sig_atomic_t interrupted_;

  bool show_;
  std::chrono::steady_clock::time_point start_{};
  int shown_ = -1;  // the percentage on the line, -1 while none is shown
};

}  // namespace curvix
