/*
 * Samples each graph across the view's x range, tracks the lowest and highest finite value over
 * all of them, and returns a copy of the view with only y0 and y1 replaced.
 */
#include "plotdata/view_fit.h"

#include <cmath>
#include <cstdint>

#include "plotdata/curve_sampler.h"

namespace curvix {

std::optional<View> fitToCurves(const View& view, int n, const ParamSheet& fdata,
                                Calculator& calculator) {
  CurveSampler sampler(fdata, calculator);
  double low = INFINITY, high = -INFINITY;
  auto visit = [&](double x) {
    const double y = sampler.valueAt(x);
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (y < low) low = y;
    if (y > high) high = y;
  };
  // The x of every sample as the plot computes it, so the fit sees the values it draws.
  const double step = (view.x1 - view.x0) / n;
  for (int i = 1; i <= sampler.graphCount; ++i) {
    sampler.graphIndex = i;
    // Cleared per graph, so variables left by one do not carry into the next.
    clearVariables(calculator);
    visit(view.x0);
    for (std::int64_t k = 1; k <= n; ++k) visit(double(k) * step + view.x0);
  }
  sampler.graphIndex = 1;
  clearVariables(calculator);
  // Without a finite value low is still +infinity and high -infinity, so this fails.
  if (!(low <= high)) return std::nullopt;
  View fitted = view;
  if (high == low) {
    fitted.y0 = low - kFlatSpan / 2;
    fitted.y1 = low + kFlatSpan / 2;
  } else {
    // Values from 0 to 10 give a margin of 0.5, so y runs from -0.5 to 10.5.
    const double margin = (high - low) * kFitMargin;
    fitted.y0 = low - margin;
    fitted.y1 = high + margin;
  }
  return fitted;
}

}  // namespace curvix
