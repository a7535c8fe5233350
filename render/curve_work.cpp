/*
 * Counts finished columns and spaces progress reports by evaluations, so cheap columns do not
 * flood them.
 */
#include "render/curve_work.h"

#include "render/plot_progress.h"

namespace curvix {

bool columnDone(CurveWork& work, std::int64_t evaluations) {
  ++work.columnsDone;
  work.sinceReport += evaluations;
  if (work.progress == nullptr || work.sinceReport < kProgressChunk) return true;
  work.sinceReport = 0;
  PlotProgress& progress = *work.progress;
  if (progress.proceed(work.columnsDone, work.columnsTotal) && !progress.stopRequested()) {
    return true;
  }
  // Reached when either check says stop; recording it makes both agree.
  progress.requestStop();
  return false;
}

}  // namespace curvix
