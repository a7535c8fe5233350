// The graph panel of a surface seen as device pixels: the world interval of x that each pixel
// column shows, and the device row, as a real before rounding, where a world y lies. A pixel
// holds the points that the world mapping rounds to it, half a unit to each side of its centre.
#pragma once

#include <algorithm>
#include <cmath>

#include "plotdata/interval_graph.h"
#include "render/plot_surface.h"

namespace curvix {

// The world x at a device position across, a real.
inline double worldXAt(const PlotSurface& s, double px) {
  return (px - s.panel.left) / s.world.xScale + s.world.xMin;
}

// Column `column` of the panel (0 is its left one, panel.width - 1 its right one), cut to the
// world window: the curves are drawn from x0 to x1 and no further.
inline Interval columnSpan(const PlotSurface& s, int column) {
  const double centre = s.panel.left + column;
  const double a = worldXAt(s, centre - 0.5), b = worldXAt(s, centre + 0.5);
  const double low = std::min(s.world.xMin, s.world.xMax);
  const double high = std::max(s.world.xMin, s.world.xMax);
  return Interval{std::max(std::min(a, b), low), std::min(std::max(a, b), high)};
}

// The device row of world y, before the world mapping's rounding; a row r holds [r - 0.5, r + 0.5).
inline double deviceRowOf(const PlotSurface& s, double y) {
  return s.panel.bottom - (y - s.world.yMin) * s.world.yScale;
}

// The rows of the panel a curve is seen in run from panel.top to panel.bottom - 1 (the clip
// leaves the bottom edge out): these are their outer edges, as reals.
inline double topEdge(const PlotSurface& s) {
  return s.panel.top - 0.5;
}
inline double bottomEdge(const PlotSurface& s) {
  return s.panel.bottom - 0.5;
}

// The row that holds a device row's real position (the world mapping's rounding for rows in
// view).
inline int rowHolding(double row) {
  return static_cast<int>(std::floor(row + 0.5));
}

}  // namespace curvix
