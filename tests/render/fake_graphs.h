// Graphs given by their exact mathematics, for the exact-curves mode's drawing before (and
// beside) the interval evaluator: each encloses its graph over an interval tightly, as an
// IntervalGraph must, and also says which values the graph truly takes there, as closed
// intervals, so that a test can tell a pixel the graph passes through from one it does not.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

#include "plotdata/interval_graph.h"

namespace curvix {

struct FakeGraph : IntervalGraph {
  using Truth = std::vector<Interval>;
  FakeGraph(std::function<Enclosure(Interval)> enclose, std::function<Truth(Interval)> truth)
      : enclose(std::move(enclose)), truth(std::move(truth)) {}
  Enclosure evaluate(Interval x) override {
    ++count;
    return enclose(x);
  }
  std::int64_t evaluations() const override { return count; }

  std::function<Enclosure(Interval)> enclose;
  std::function<Truth(Interval)> truth;
  std::int64_t count = 0;
};

// A continuous graph, monotone on each side of its extreme points: its range over [lo, hi] is
// spanned by its values at the ends and at the extremes inside.
inline FakeGraph continuousGraph(std::function<double(double)> f,
                                 std::function<std::vector<double>(Interval)> extremes) {
  auto range = [f, extremes](Interval x) {
    double lo = std::min(f(x.lo), f(x.hi)), hi = std::max(f(x.lo), f(x.hi));
    for (const double e : extremes(x)) {
      lo = std::min(lo, f(e));
      hi = std::max(hi, f(e));
    }
    return Interval{lo, hi};
  };
  return FakeGraph(
      [range](Interval x) {
        return Enclosure{range(x), false};
      },
      [range](Interval x) { return FakeGraph::Truth{range(x)}; });
}

inline std::vector<double> noExtremes(Interval) {
  return {};
}

// y = 1/x: undefined at 0, where the calculator reports a division by zero.
inline FakeGraph reciprocalGraph() {
  return FakeGraph(
      [](Interval x) {
        if (x.lo > 0 || x.hi < 0) return Enclosure{{1 / x.hi, 1 / x.lo}, false};
        if (x.lo == 0 && x.hi == 0) return Enclosure{{1, 0}, true};
        const double low = x.lo == 0 ? 1 / x.hi : -DBL_MAX;
        const double high = x.hi == 0 ? 1 / x.lo : DBL_MAX;
        return Enclosure{{low, high}, true};
      },
      [](Interval x) {
        if (x.lo > 0 || x.hi < 0) return FakeGraph::Truth{{1 / x.hi, 1 / x.lo}};
        FakeGraph::Truth values;
        if (x.lo < 0) values.push_back({-INFINITY, 1 / x.lo});
        if (x.hi > 0) values.push_back({1 / x.hi, INFINITY});
        return values;
      });
}

// y = x > 5 ? 1 : 0.
inline FakeGraph stepGraph() {
  return FakeGraph(
      [](Interval x) {
        return Enclosure{{x.lo > 5 ? 1.0 : 0.0, x.hi > 5 ? 1.0 : 0.0}, false};
      },
      [](Interval x) {
        if (x.hi <= 5) return FakeGraph::Truth{{0, 0}};
        if (x.lo > 5) return FakeGraph::Truth{{1, 1}};
        return FakeGraph::Truth{{0, 0}, {1, 1}};
      });
}

// The first pole of tan above x, (k + 1/2) pi.
inline double poleAbove(double x) {
  return (std::floor(x / std::numbers::pi - 0.5) + 1.5) * std::numbers::pi;
}

// y = tan(x): finite at every double, with a jump from far above to far below at each pole.
inline FakeGraph tanGraph() {
  return FakeGraph(
      [](Interval x) {
        if (poleAbove(x.lo) < x.hi) return Enclosure{{-DBL_MAX, DBL_MAX}, false};
        return Enclosure{{std::tan(x.lo), std::tan(x.hi)}, false};
      },
      [](Interval x) {
        if (poleAbove(x.lo) < x.hi) {
          return FakeGraph::Truth{{std::tan(x.lo), INFINITY}, {-INFINITY, std::tan(x.hi)}};
        }
        return FakeGraph::Truth{{std::tan(x.lo), std::tan(x.hi)}};
      });
}

// The narrow peak, exp(-(((x - 5.01) * 1000)^2)): a thousandth wide, far narrower than
// a pixel column or the sampled mode's step.
inline FakeGraph peakGraph() {
  return continuousGraph([](double x) { return std::exp(-std::pow((x - 5.01) * 1000, 2)); },
                         [](Interval x) {
                           return x.lo < 5.01 && 5.01 < x.hi ? std::vector<double>{5.01}
                                                             : std::vector<double>{};
                         });
}

// y = sin(1/x): undefined at 0, oscillating ever faster towards it.
inline FakeGraph sinReciprocalGraph() {
  auto range = [](Interval x) {
    const double u0 = 1 / x.hi, u1 = 1 / x.lo;  // 1/x over an interval without 0
    if (u1 - u0 >= 2 * std::numbers::pi) return Interval{-1, 1};
    double lo = std::min(std::sin(u0), std::sin(u1)), hi = std::max(std::sin(u0), std::sin(u1));
    // The maxima pi/2 + 2k pi and minima -pi/2 + 2k pi inside.
    const double top = std::ceil((u0 - std::numbers::pi / 2) / (2 * std::numbers::pi));
    if ((std::numbers::pi / 2) + top * 2 * std::numbers::pi <= u1) hi = 1;
    const double bottom = std::ceil((u0 + std::numbers::pi / 2) / (2 * std::numbers::pi));
    if (-(std::numbers::pi / 2) + bottom * 2 * std::numbers::pi <= u1) lo = -1;
    return Interval{lo, hi};
  };
  return FakeGraph(
      [range](Interval x) {
        if (x.lo > 0 || x.hi < 0) return Enclosure{range(x), false};
        return Enclosure{{-1, 1}, true};
      },
      [range](Interval x) {
        if (x.lo > 0 || x.hi < 0) return FakeGraph::Truth{range(x)};
        return FakeGraph::Truth{{-1, 1}};
      });
}

}  // namespace curvix
