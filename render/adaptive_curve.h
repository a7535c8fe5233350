// The exact-curves mode's drawing for a graph that has no enclosures (its formula has hidden
// state, or uses what the interval evaluator does not take): adaptive sampling with the
// calculator, which follows the curve much more closely than the sheet's n samples but, being
// sampling, can prove nothing.
#pragma once

#include "plotdata/curve_sampler.h"
#include "render/curve_work.h"
#include "render/plot_surface.h"

namespace curvix {

// One step per pixel column, from x0 to x1, each bisected while the midpoint misses the chord
// by more than half a pixel in height: at most 16 times (to 1/65536 of a column, where a jump
// is as good as found) and with at most 64 samples beyond its end, so that a column costs no
// more than about 13 microseconds of the calculator's time.
constexpr int kStepDepth = 16;
constexpr int kStepBudget = 64;
constexpr double kChordTolerance = 0.5;  // device units
// A step that has to stop bisecting while its ends are still more than a pixel apart in height
// is a jump when that height kept more than this share of its parent step's: a continuous
// piece's halves each take about half of it.
constexpr double kJumpShare = 0.75;

// Draws the sampler's current graph over the world window of the surface's current panel with
// its current pen, the samples taken in order of the steps (the calculator's table is not
// cleared between them). Breaks the curve where the sampled mode does (curve_pen.h), and also
// between two samples that lie beyond opposite edges of the panel, and at a step whose height
// did not shrink when bisected to the limit; two samples beyond the same edge are joined without
// bisecting. A step with one end without a value is bisected to find where the values begin.
// Counts each column on `work` (null for none); false when the plot was stopped.
bool drawAdaptiveCurve(PlotSurface& surface, CurveSampler& sampler, CurveWork* work);

}  // namespace curvix
