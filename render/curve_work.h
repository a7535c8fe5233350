// The work of a full plot's curves in the exact-curves mode: the pixel columns done of all its
// curves, which its progress reports show, and the evaluations, which pace the reports as the
// samples of a sampled plot do, since a column may take one evaluation or a thousand.
#pragma once

#include <cstdint>

namespace curvix {

class PlotProgress;

struct CurveWork {
  PlotProgress* progress = nullptr;  // reports and stops the plot; null for none
  // Columns of the plot's curves, done and in all.
  std::int64_t columnsDone = 0;
  std::int64_t columnsTotal = 0;
  // Evaluations since the last report.
  std::int64_t sinceReport = 0;
  // What the curves evaluated: enclosures of a graph over an interval of x, and samples of the
  // calculator.
  std::int64_t enclosures = 0;
  std::int64_t samples = 0;
};

// One column more is done, after `evaluations` more; reports once kProgressChunk evaluations
// were done since the last report. False when the plot is to stop.
bool columnDone(CurveWork& work, std::int64_t evaluations);

}  // namespace curvix
