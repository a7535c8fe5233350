/*
 * Picks the drawer for one graph at a time, and tells beforehand whether panel and world window
 * can be mapped.
 */
#include "render/exact_curves.h"

#include <cmath>
#include <memory>

#include "plotdata/interval_graph.h"
#include "render/adaptive_curve.h"
#include "render/enclosed_curve.h"

namespace curvix {

bool exactCurvesFit(const PlotSurface& s) {
  const WorldWindow& w = s.world;
  for (const double v : {w.xMin, w.xMax, w.yMin, w.yMax, w.xScale, w.yScale}) {
    if (!std::isfinite(v)) return false;
  }
  // worldXAt divides by xScale, so a zero there would leave column edges infinite or NaN.
  return w.xSpan != 0 && w.ySpan != 0 && w.xScale != 0 && w.yScale != 0 && s.panel.width > 0 &&
         s.panel.height > 0;
}

bool drawExactCurve(PlotSurface& s, const ParamSheet& fdata, CurveSampler& sampler,
                    CurveWork& work) {
  if (const std::unique_ptr<IntervalGraph> graph =
          IntervalGraph::compile(fdata, sampler.graphIndex)) {
    return drawEnclosedCurve(s, *graph, &work);
  }
  // Reached when compile gives null; both drawers count on the same work.
  return drawAdaptiveCurve(s, sampler, &work);
}

}  // namespace curvix
