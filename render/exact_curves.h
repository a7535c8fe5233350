// The exact-curves mode: each graph of a full plot drawn pixel column by pixel column, from
// enclosures where the graph has them (enclosed_curve.h) and by adaptive sampling with the
// calculator where it has not (adaptive_curve.h).
#pragma once

#include "plotdata/curve_sampler.h"
#include "plotdata/param_sheet.h"
#include "render/curve_work.h"
#include "render/plot_surface.h"

namespace curvix {

// Whether the world window and the current panel have the finite, non-empty extent that the
// columns are worked out in. A degenerate world (a zero span, an infinite or NaN end) has no
// such columns, and its curves are drawn as in the sampled mode.
bool exactCurvesFit(const PlotSurface& surface);

// The sampler's current graph (its `graphIndex`), with its current pen; the caller has cleared
// the calculator's table for it. Enclosures are made from the fdata sheet as it stands. False
// when the plot was stopped.
bool drawExactCurve(PlotSurface& surface, const ParamSheet& fdata, CurveSampler& sampler,
                    CurveWork& work);

}  // namespace curvix
