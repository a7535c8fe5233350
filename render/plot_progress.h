// Progress of a long plot: the plot driver counts the samples of a full plot, reports every
// kProgressChunk of them to the PlotProgress its request names and stops where it is when told
// to. The report is where a windowed program keeps its windows alive and offers a Cancel button;
// without a PlotProgress a plot runs to its end exactly as before.
#pragma once

#include <atomic>
#include <cstdint>

namespace curvix {

// Samples between two reports: a few milliseconds of work, so that a window that processes its
// events at each report stays responsive, and a plot of a few thousand samples reports nothing.
constexpr std::int64_t kProgressChunk = 4096;

class PlotProgress {
 public:
  virtual ~PlotProgress() = default;
  // A full plot of `total` samples starts its curves.
  virtual void begin(std::int64_t total) = 0;
  // `done` samples of `total` are drawn; false stops the plot here.
  virtual bool proceed(std::int64_t done, std::int64_t total) = 0;
  // The curves are finished or stopped.
  virtual void end() = 0;

  // Asks the plot under way to stop at its next report (from inside a report, from a message of
  // another window, or from a signal handler: the flag is a lock-free atomic). Each full plot
  // with this progress starts with the request cleared, and a plot stopped by its progress sets
  // it, so after a full plot it says whether that plot was stopped.
  void requestStop() { stopRequested_.store(true); }
  bool stopRequested() const { return stopRequested_.load(); }
  void clearStop() { stopRequested_.store(false); }

 private:
  std::atomic<bool> stopRequested_{false};
};

}  // namespace curvix
