// Draws a curve from its samples, taken in order of x, as a polyline that breaks where a sample
// has no place on the plot: one whose evaluation failed, or whose value is not finite. Both the
// sampled curves and the exact-curves mode's sampling draw through it.
#pragma once

#include "render/plot_surface.h"

namespace curvix {

class CurveSampler;

// What a sample came to.
enum class SampleKind {
  Value,    // accepted, with a finite value: a point of the curve
  NoValue,  // accepted, or refused unevaluated, without a finite value (sqrt(-1), an infinity)
  Failed,   // the calculator did not accept the text; its value is none of the graph's
};

// The kind of the sample the sampler's latest valueAt yielded `y` for.
SampleKind sampleKind(const CurveSampler& sampler, double y);

// Where the polyline stands between two samples.
struct CurvePen {
  bool joined = false;            // at a point of the curve a line may continue from
  bool afterFailure = false;      // the sample before the current one failed
  bool loneAfterFailure = false;  // the current piece is one point, and a failure came before it
  double x = 0, y = 0;            // the latest point of the curve
};

// The next sample. A point of the curve is joined to the one before it, unless `breakBefore`
// or a sample without a place came between them; then it starts a new piece with a move. A
// failed sample ends the piece, and a piece of one point between two failed samples is drawn as
// a point, since no line shows it.
void penSample(PlotSurface& surface, CurvePen& pen, double x, double y, SampleKind kind,
               bool breakBefore = false);

}  // namespace curvix
