// Plot > Fit to curves: the y range of the graphs a plot draws across x0..x1, sampled at the
// plot's own points, widened by a margin so the curves do not touch the frame.
#pragma once

#include <optional>

#include "calc/calculator.h"
#include "plotdata/view_rows.h"

namespace curvix {

// A twentieth of the values' range above and below them.
constexpr double kFitMargin = 0.05;
// A flat curve has no range to widen; it gets this span, centred on its value.
constexpr double kFlatSpan = 1.0;

// The view with y0 and y1 fitted to the finite values of graphs 1 to nf of `fdata` at the
// n + 1 points from x0 to x1 that a plot samples; empty when no value is finite.
std::optional<View> fitToCurves(const View& view, int n, const ParamSheet& fdata,
                                Calculator& calculator);

}  // namespace curvix
