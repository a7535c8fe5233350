/*
 * Sorts samples into kinds and turns them into moves, lines and dots, with CurvePen carrying the
 * state from one sample to the next.
 */
#include "render/curve_pen.h"

#include <cmath>

#include "plotdata/curve_sampler.h"
#include "render/world_mapping.h"

namespace curvix {

SampleKind sampleKind(const CurveSampler& sampler, double y) {
  // Tested first, since y may be finite even after a failure.
  if (sampler.failure != nullptr) return SampleKind::Failed;
  return std::isfinite(y) ? SampleKind::Value : SampleKind::NoValue;
}

void penSample(PlotSurface& s, CurvePen& pen, double x, double y, SampleKind kind,
               bool breakBefore) {
  if (kind != SampleKind::Value || !std::isfinite(x)) {
    const bool failed = kind == SampleKind::Failed;
    if (failed && pen.loneAfterFailure) dotAtPen(s);  // the pen was moved there
    pen.joined = pen.loneAfterFailure = false;
    pen.afterFailure = failed;
    return;
  }
  if (pen.joined && !breakBefore) {
    lineToWorld(s, x, y);
    pen.loneAfterFailure = false;
  } else {
    moveToWorld(s, x, y);
    // Failed, value, failed draws a dot; a NoValue sample on either side prevents it.
    pen.loneAfterFailure = pen.afterFailure;
  }
  pen.joined = true;
  pen.afterFailure = false;
}

}  // namespace curvix
