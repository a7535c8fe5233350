// A graph of the fdata sheet in a form evaluated over whole intervals of x: what the exact-curves
// mode draws from. Every enclosure holds the calculator's own value of the graph at every point
// of the interval, so a curve drawn from enclosures misses nothing in view.
#pragma once

#include <cstdint>
#include <memory>

#include "plotdata/param_sheet.h"

namespace curvix {

// A closed interval of doubles, lo <= hi.
struct Interval {
  double lo = 0.0;
  double hi = 0.0;
};

// What a graph does over an interval of x.
struct Enclosure {
  // Holds every finite value the graph takes at a point of the interval. Empty (lo > hi) when
  // no point of the interval has a finite value.
  Interval y;
  // Some point of the interval may have no finite value: the calculator's evaluation fails
  // there (a report such as "Divide by Zero"), or yields a NaN or an infinity.
  bool partlyUndefined = false;
};

class IntervalGraph {
 public:
  // Graph `graphIndex` (1 to 5) of the sheet with the parameters' values as the sheet holds them.
  // Null when the graph cannot be enclosed: its text does not parse, it has hidden state (it
  // reads a variable other than x, a to e before its own text assigns it, or the variable that
  // sorts last is not yk), or it uses a construct the interval evaluator does not take. Those
  // graphs are drawn by sampling the calculator instead.
  static std::unique_ptr<IntervalGraph> compile(const ParamSheet& fdata, int graphIndex);
  virtual ~IntervalGraph() = default;

  virtual Enclosure evaluate(Interval x) = 0;
  // The enclosures evaluated so far, for the benchmarks.
  virtual std::int64_t evaluations() const = 0;
};

}  // namespace curvix
