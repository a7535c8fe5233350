#include "render/plot_progress.h"

#include <atomic>

namespace {

PlotProgress* installed = nullptr;
// Atomic so that a stop can also be asked for from a signal handler.
std::atomic<bool> stopRequested{false};

}  // namespace

PlotProgress* plotProgress() {
  return installed;
}

void setPlotProgress(PlotProgress* progress) {
  installed = progress;
}

void requestPlotStop() {
  stopRequested.store(true);
}

bool plotStopRequested() {
  return stopRequested.load();
}

void clearPlotStop() {
  stopRequested.store(false);
}
