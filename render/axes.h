// The frame of the graph panel: axes through zero, two sets of tick marks along the left and
// bottom edges, tick labels, the axis titles and the plot title. Ticks and labels are drawn in a
// tick world in which one unit is one tick interval; the real world window is restored after.
#pragma once

#include "plotdata/param_sheet.h"
#include "render/plot_surface.h"

// Reads the scale rows of the gdata sheet, sets the world window and draws the frame.
void drawAxes(PlotSurface& surface, const ParamSheet& gdata);
void drawTicks(PlotSurface& surface, int xCount, int yCount, int length);
void drawTickLabels(PlotSurface& surface, double x0, double x1, double y0, double y1, int t1,
                    int t2, const char* xlab, const char* ylab, const char* title);
