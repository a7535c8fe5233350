#include "render/enclosed_curve.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "render/pixel_columns.h"

namespace curvix {

namespace {

// What an enclosure shows of the graph over a part of a column.
enum class Place {
  Hidden,  // no finite value, or all of it beyond the top or the bottom edge
  Drawn,   // in view and at most a pixel tall
  Tall,    // in view and taller: to be halved
};

// A part of a column's interval of x, with its enclosure as rows in view.
struct Part {
  Interval x;
  double top = 0, bottom = 0;  // the rows it covers, cut to the edges of the panel's rows
  double parentHeight = 0;     // bottom - top of the part it was halved from
  bool partlyUndefined = false;
};

// How a part ended.
enum class Outcome {
  Drawn,             // at most a pixel tall
  Hidden,            // nothing in view
  GivenUp,           // still tall at a limit
  GivenUpUndefined,  // still tall at a limit, and undefined somewhere
};

// A part that is halved no further.
struct Leaf {
  double from;  // the part's low x, which orders the leaves of a column
  Outcome outcome;
  double top, bottom;  // the part's rows
  bool narrowed;       // its height is at most kNarrowingShare of its parent's
};

// The rows of a run of pixels in one column, top to bottom.
struct Run {
  int top, bottom;
};

// What a column is worked out with; kept from column to column so that it is allocated once.
struct ColumnWork {
  std::vector<Part> level;  // the tall parts being halved
  std::vector<Part> tall;   // the tall parts the halves gave, for the next level
  std::vector<Leaf> leaves;
  std::vector<Run> runs;
  std::int64_t evaluations = 0;
};

Place placeOf(const PlotSurface& s, const Enclosure& e, Part& part) {
  part.partlyUndefined = e.partlyUndefined;
  // Written so that a NaN bound counts as empty too.
  if (!(e.y.lo <= e.y.hi)) return Place::Hidden;
  const double a = deviceRowOf(s, e.y.hi), b = deviceRowOf(s, e.y.lo);
  const double top = std::min(a, b), bottom = std::max(a, b);
  if (bottom < topEdge(s) || top >= bottomEdge(s) || !(top <= bottom)) return Place::Hidden;
  part.top = std::max(top, topEdge(s));
  part.bottom = std::min(bottom, bottomEdge(s));
  return part.bottom - part.top <= 1 ? Place::Drawn : Place::Tall;
}

double heightOf(const Part& part) {
  return part.bottom - part.top;
}

Leaf leafOf(const Part& part, Outcome outcome) {
  return Leaf{part.x.lo, outcome, part.top, part.bottom,
              heightOf(part) <= kNarrowingShare * part.parentHeight};
}

// Evaluates the part and files it: as a leaf, or among the parts still to be halved.
void evaluatePart(const PlotSurface& s, IntervalGraph& graph, Part part, ColumnWork& w) {
  const Enclosure e = graph.evaluate(part.x);
  ++w.evaluations;
  switch (placeOf(s, e, part)) {
    case Place::Hidden:
      w.leaves.push_back(leafOf(part, Outcome::Hidden));
      break;
    case Place::Drawn:
      w.leaves.push_back(leafOf(part, Outcome::Drawn));
      break;
    case Place::Tall:
      w.tall.push_back(part);
      break;
  }
}

void giveUp(const Part& part, ColumnWork& w) {
  w.leaves.push_back(
      leafOf(part, part.partlyUndefined ? Outcome::GivenUpUndefined : Outcome::GivenUp));
}

// Halves the column's tall parts level by level, so that a budget that runs out leaves the
// column evenly worked out rather than its left end alone.
void workOutColumn(const PlotSurface& s, IntervalGraph& graph, Interval x, ColumnWork& w) {
  w.level.clear();
  w.tall.clear();
  w.leaves.clear();
  w.evaluations = 0;
  evaluatePart(s, graph, Part{.x = x, .parentHeight = std::numeric_limits<double>::infinity()}, w);
  for (int depth = 0; !w.tall.empty(); ++depth) {
    w.level.swap(w.tall);
    w.tall.clear();
    const bool limited =
        depth == kColumnDepth ||
        w.evaluations + 2 * static_cast<std::int64_t>(w.level.size()) > kColumnBudget;
    for (const Part& part : w.level) {
      const double middle = part.x.lo + (part.x.hi - part.x.lo) / 2;
      if (limited || !(middle > part.x.lo && middle < part.x.hi)) {
        giveUp(part, w);
        continue;
      }
      const double height = heightOf(part);
      evaluatePart(s, graph, Part{.x = {part.x.lo, middle}, .parentHeight = height}, w);
      evaluatePart(s, graph, Part{.x = {middle, part.x.hi}, .parentHeight = height}, w);
    }
  }
  std::sort(w.leaves.begin(), w.leaves.end(),
            [](const Leaf& a, const Leaf& b) { return a.from < b.from; });
}

bool givenUpDefined(const std::vector<Leaf>& leaves, std::size_t i) {
  return i < leaves.size() && leaves[i].outcome == Outcome::GivenUp;
}

bool drawsRows(const std::vector<Leaf>& leaves, std::size_t i) {
  const Leaf& leaf = leaves[i];
  if (leaf.outcome == Outcome::Drawn) return true;
  if (leaf.outcome != Outcome::GivenUp) return false;
  return leaf.narrowed || (i > 0 && givenUpDefined(leaves, i - 1)) || givenUpDefined(leaves, i + 1);
}

// The column's runs, merged where they overlap or touch, drawn top to bottom.
void drawColumn(PlotSurface& s, int px, ColumnWork& w) {
  w.runs.clear();
  const int lastRow = s.panel.bottom - 1;
  for (std::size_t i = 0; i < w.leaves.size(); ++i) {
    if (!drawsRows(w.leaves, i)) continue;
    const Leaf& leaf = w.leaves[i];
    w.runs.push_back(Run{std::max(rowHolding(leaf.top), s.panel.top),
                         std::min(rowHolding(leaf.bottom), lastRow)});
  }
  std::sort(w.runs.begin(), w.runs.end(), [](const Run& a, const Run& b) { return a.top < b.top; });
  DrawTarget& t = target(s);
  for (std::size_t i = 0; i < w.runs.size();) {
    Run run = w.runs[i++];
    while (i < w.runs.size() && w.runs[i].top <= run.bottom + 1) {
      run.bottom = std::max(run.bottom, w.runs[i++].bottom);
    }
    t.moveTo(px, run.top);
    t.lineTo(px, run.bottom + 1);  // which leaves its last point out
  }
}

}  // namespace

bool drawEnclosedCurve(PlotSurface& s, IntervalGraph& graph, CurveWork* work) {
  ColumnWork w;
  for (int column = 0; column < s.panel.width; ++column) {
    workOutColumn(s, graph, columnSpan(s, column), w);
    drawColumn(s, s.panel.left + column, w);
    if (work == nullptr) continue;
    work->enclosures += w.evaluations;
    if (!columnDone(*work, w.evaluations)) return false;
  }
  return true;
}

}  // namespace curvix
