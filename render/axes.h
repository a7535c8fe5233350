// The frame of the graph panel: axes through zero, two sets of tick marks along the left and
// bottom edges, tick labels and the axis titles. Ticks and labels are drawn in a tick world in
// which one unit is one tick interval; the real world window is restored after. The plot title is
// placed here too but drawn by the plot driver after every panel, so that none covers it.
#pragma once

#include "plotdata/param_sheet.h"
#include "render/plot_surface.h"

namespace curvix {

// Reads the scale rows of the gdata sheet, sets the world window and draws the frame, all but
// the plot title (placeTitle, drawTitle).
void drawAxes(PlotSurface& surface, const ParamSheet& gdata);
void drawTicks(PlotSurface& surface, int xCount, int yCount, int length);
void drawTickLabels(PlotSurface& surface, double x0, double x1, double y0, double y1, int t1,
                    int t2, const char* xlab, const char* ylab, const char* title);

// The sheet's texts are copied into buffers of this size; a value field holds fewer.
constexpr int kTitleSize = 80;

// The plot title of the gdata sheet, centred across the graph panel where the tick labels' world
// puts it, in the tick labels' colours.
struct PlotTitle {
  char text[kTitleSize];
  int centreX;  // device x
  Ink textColour;
  Paper brush;  // behind the text
};

// Called right after drawAxes, while the graph panel and its world window are current; draws
// nothing and leaves the surface as it was.
PlotTitle placeTitle(PlotSurface& surface, const ParamSheet& gdata);
// Draws the title centred on its x and in the band from the target's top edge down to
// bandBottom (excluded), clipped to that band; an empty title draws nothing. Leaves the colours
// and the clipping as it found them.
void drawTitle(PlotSurface& surface, const PlotTitle& title, int bandBottom);

}  // namespace curvix
