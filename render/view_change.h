// The view changes the mouse and the keys ask for, as arithmetic on a View: zooms about a point,
// pans by pixels, a rubber band's world rectangle and steps by a part of the span. Pixels are
// mapped with the graph panel and world of the last full plot (PlotState), so a change is what
// the window shows, whatever was drawn on the surface since.
#pragma once

#include "plotdata/view_rows.h"
#include "render/plot_driver.h"

namespace curvix {

// One notch of the wheel, or one + or -, divides both spans by this.
constexpr double kZoomPerNotch = 1.25;
// An arrow key moves the view by this part of its span.
constexpr double kStepPart = 0.1;

enum class ZoomAxes { Both, XOnly, YOnly };
enum class Step { Left, Right, Up, Down };

// The spans divided by `factor` (above 1 zooms in) along `axes`, the world point (x, y) staying
// where it is in the window.
View zoomAbout(const View& view, double x, double y, double factor, ZoomAxes axes);
// The same about the view's centre.
View zoomAboutCentre(const View& view, double factor);
// `notches` of the wheel (fractions for smooth scrolling; above 0 zooms in) about the pixel.
View zoomAtPixel(const View& view, const PlotState& plot, Point at, double notches, ZoomAxes axes);
// The view moved so that what lay under `from` lies under `to`.
View panByPixels(const View& view, const PlotState& plot, Point from, Point to);
// The world rectangle between two pixels, each kept within the graph panel; low to high.
View bandView(const PlotState& plot, Point a, Point b);
// The view moved by a tenth of its span; Right and Up show more to the right and above.
View stepView(const View& view, Step step);

}  // namespace curvix
