#include "render/adaptive_curve.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "render/curve_pen.h"
#include "render/pixel_columns.h"

namespace curvix {

namespace {

// Where a sample's value lies against the panel's rows.
enum class Side { Inside, Above, Below };

struct Sample {
  double x = 0, y = 0;
  SampleKind kind = SampleKind::NoValue;
  double row = 0;  // the device row of y, for a Value
  Side side = Side::Inside;
};

// What the steps of one curve share.
struct Stepping {
  PlotSurface& s;
  CurveSampler& sampler;
  CurvePen pen;
  int budget = 0;  // samples the current step may still take
  std::int64_t samples = 0;
};

Sample take(Stepping& st, double x) {
  Sample p;
  p.x = x;
  p.y = st.sampler.valueAt(x);
  ++st.samples;
  p.kind = sampleKind(st.sampler, p.y);
  if (p.kind == SampleKind::Value) {
    p.row = deviceRowOf(st.s, p.y);
    p.side = p.row < topEdge(st.s)       ? Side::Above
             : p.row >= bottomEdge(st.s) ? Side::Below
                                         : Side::Inside;
  }
  return p;
}

void draw(Stepping& st, const Sample& p, bool breakBefore) {
  penSample(st.s, st.pen, p.x, p.y, p.kind, breakBefore);
}

// Draws on from `a`, which is drawn, to `b`; `parentHeight` is the height between the ends of
// the step this one was halved from.
void refine(Stepping& st, const Sample& a, const Sample& b, int depth, double parentHeight) {
  const double middle = a.x + (b.x - a.x) / 2;
  const bool halvable = depth < kStepDepth && st.budget > 0 &&
                        ((middle > a.x && middle < b.x) || (middle < a.x && middle > b.x));
  const bool aValue = a.kind == SampleKind::Value, bValue = b.kind == SampleKind::Value;
  if (aValue && bValue) {
    if (a.side != Side::Inside && a.side == b.side) {
      draw(st, b, false);  // joined and clipped away: nothing of the line is in view
      return;
    }
    const bool oppositeEdges = a.side != Side::Inside && b.side != Side::Inside;
    const double height = std::fabs(b.row - a.row);
    if (!halvable) {
      const bool jump = height > 1 && height > kJumpShare * parentHeight;
      draw(st, b, oppositeEdges || jump);
      return;
    }
    --st.budget;
    const Sample m = take(st, middle);
    if (!oppositeEdges && m.kind == SampleKind::Value &&
        std::fabs(m.row - (a.row + b.row) / 2) <= kChordTolerance) {
      draw(st, m, false);
      draw(st, b, false);
      return;
    }
    refine(st, a, m, depth + 1, height);
    refine(st, m, b, depth + 1, height);
    return;
  }
  if (aValue != bValue && halvable) {
    // Where the values begin or end: halved with no height to compare.
    --st.budget;
    const Sample m = take(st, middle);
    const double unknown = std::numeric_limits<double>::infinity();
    refine(st, a, m, depth + 1, unknown);
    refine(st, m, b, depth + 1, unknown);
    return;
  }
  draw(st, b, false);
}

}  // namespace

bool drawAdaptiveCurve(PlotSurface& s, CurveSampler& sampler, CurveWork* work) {
  Stepping st{.s = s, .sampler = sampler, .pen = {}, .budget = 0, .samples = 0};
  const int steps = s.panel.width;
  const double x0 = s.world.xMin, step = (s.world.xMax - x0) / steps;
  Sample a = take(st, x0);
  draw(st, a, false);
  if (work != nullptr) work->samples += st.samples;
  std::int64_t counted = st.samples;
  for (int i = 1; i <= steps; ++i) {
    // As the sampled curve computes its x: afresh for each step, not accumulated.
    const Sample b = take(st, double(i) * step + x0);
    st.budget = kStepBudget;
    refine(st, a, b, 0, std::numeric_limits<double>::infinity());
    a = b;
    if (work == nullptr) continue;
    work->samples += st.samples - counted;
    if (!columnDone(*work, st.samples - counted)) return false;
    counted = st.samples;
  }
  return true;
}

}  // namespace curvix
