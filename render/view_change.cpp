/*
 * Each function takes a view by reference and returns a new one, leaving the plot and the surface
 * alone. The zooms all end in zoomAbout, which scales each chosen axis separately, while pans and
 * steps shift both ends of an axis equally. Pixel positions become world values through the
 * PlotState's panel and world, whose scales must not be zero.
 */
#include "render/view_change.h"

#include <algorithm>
#include <cmath>

#include "render/world_mapping.h"

namespace curvix {

namespace {

// The ends of a span divided by `factor` about `at`.
void scaleAbout(double& low, double& high, double at, double factor) {
  // Both distances from the fixed point shrink alike, so it keeps its relative place: 0 to 10
  // about 2 with factor 2 becomes 1 to 6, and 2 is still a fifth of the way along.
  low = at + (low - at) / factor;
  high = at + (high - at) / factor;
}

}  // namespace

View zoomAbout(const View& view, double x, double y, double factor, ZoomAxes axes) {
  View zoomed = view;
  if (axes != ZoomAxes::YOnly) scaleAbout(zoomed.x0, zoomed.x1, x, factor);
  if (axes != ZoomAxes::XOnly) scaleAbout(zoomed.y0, zoomed.y1, y, factor);
  return zoomed;
}

View zoomAboutCentre(const View& view, double factor) {
  // Halving before adding keeps the sum of two very large ends from overflowing.
  return zoomAbout(view, view.x0 / 2 + view.x1 / 2, view.y0 / 2 + view.y1 / 2, factor,
                   ZoomAxes::Both);
}

View zoomAtPixel(const View& view, const PlotState& plot, Point at, double notches, ZoomAxes axes) {
  const double x = deviceToWorldX(plot.graphPanel, plot.graphWorld, at.x, Clamp::Off);
  const double y = deviceToWorldY(plot.graphPanel, plot.graphWorld, at.y, Clamp::Off);
  // The power makes notches compound and opposite turns cancel: 2 give 1.5625, -1 gives 0.8.
  return zoomAbout(view, x, y, std::pow(kZoomPerNotch, notches), axes);
}

// Device y grows downward, world y upward.
View panByPixels(const View& view, const PlotState& plot, Point from, Point to) {
  const double dx = (to.x - from.x) / plot.graphWorld.xScale;
  const double dy = (to.y - from.y) / plot.graphWorld.yScale;
  // The view moves against the drag: at 50 pixels per unit, dragging 100 to the right turns 0 to
  // 10 into -2 to 8.
  return View{view.x0 - dx, view.x1 - dx, view.y0 + dy, view.y1 + dy};
}

View bandView(const PlotState& plot, Point a, Point b) {
  const PanelArea& panel = plot.graphPanel;
  const WorldWindow& world = plot.graphWorld;
  const double xa = deviceToWorldX(panel, world, a.x, Clamp::AtPanelEdges);
  const double xb = deviceToWorldX(panel, world, b.x, Clamp::AtPanelEdges);
  const double ya = deviceToWorldY(panel, world, a.y, Clamp::AtPanelEdges);
  const double yb = deviceToWorldY(panel, world, b.y, Clamp::AtPanelEdges);
  // Sorting lets the band be dragged in any direction; equal pixels give a view with no span.
  return View{std::min(xa, xb), std::max(xa, xb), std::min(ya, yb), std::max(ya, yb)};
}

View stepView(const View& view, Step step) {
  const double dx = (view.x1 - view.x0) * kStepPart;
  const double dy = (view.y1 - view.y0) * kStepPart;
  View moved = view;
  switch (step) {
    case Step::Left:
      moved.x0 -= dx, moved.x1 -= dx;
      break;
    case Step::Right:
      moved.x0 += dx, moved.x1 += dx;
      break;
    case Step::Down:
      moved.y0 -= dy, moved.y1 -= dy;
      break;
    case Step::Up:
      moved.y0 += dy, moved.y1 += dy;
      break;
  }
  return moved;
}

}  // namespace curvix
