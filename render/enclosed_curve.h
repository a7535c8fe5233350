// The exact-curves mode's drawing from enclosures: each pixel column of the graph panel is drawn
// from what the graph can be proven to do over the column's interval of x, so that nothing in
// view is missed and no curve is joined across a pole or a jump.
#pragma once

#include "plotdata/interval_graph.h"
#include "render/curve_work.h"
#include "render/plot_surface.h"

namespace curvix {

// How far a column is worked out. A column's interval of x is halved until the enclosure of each
// part is at most one pixel tall in view; the parts of a jump never get there, and are given up
// once they are 2^-30 of a column wide, far below anything a pixel shows; a column of dense
// oscillation, where every part stays tall, stops after 1024 enclosures, a few hundred
// microseconds of work, so that no column can hold up a plot.
constexpr int kColumnDepth = 30;
constexpr int kColumnBudget = 1024;
// A part given up at one of those limits whose enclosure is at most this share of its parent's
// still narrows, as a continuous piece too steep to resolve does; one that keeps its height is a
// jump or a pole.
constexpr double kNarrowingShare = 0.75;

// Draws `graph` over the world window of the surface's current panel with its current pen, one
// vertical run of pixels per continuous piece in each column:
//   - a part at most a pixel tall draws the rows its enclosure covers (partly undefined or not);
//   - a part with no finite value, or beyond the top or bottom edge, draws nothing;
//   - a part given up draws its rows when it still narrowed, or when a part beside it in the
//     column was given up too (dense oscillation fills its enclosure), never when some point of
//     it is undefined; otherwise it is a break.
// The runs of one column that overlap or touch are one run; a continuous piece's enclosures on
// two sides of a column's edge hold the value there, so its runs join from column to column.
// Counts each column on `work` (null for none); false when the plot was stopped.
bool drawEnclosedCurve(PlotSurface& surface, IntervalGraph& graph, CurveWork* work);

}  // namespace curvix
