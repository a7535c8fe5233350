// The exact-curves mode on the recording screen: the drawing from enclosures, checked pixel by
// pixel against what the fake graphs truly do (the runs it draws are vertical, so the trace says
// exactly which pixels they paint), and the adaptive sampling that graphs without enclosures
// get, checked on the lines it draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "calc/calculator.h"
#include "plotdata/curve_sampler.h"
#include "plotdata/param_sheet.h"
#include "render/adaptive_curve.h"
#include "render/enclosed_curve.h"
#include "render/plot_driver.h"
#include "render/world_mapping.h"
#include "tests/render/fake_graphs.h"
#include "tests/render/plotter.h"
#include "tests/render/screen_fixture.h"

namespace curvix {

namespace {

// The graph panel of an 800 x 600 plot of one graph: columns 80..599, rows 114..479.
constexpr PanelPlace kPanel{10, 75, 20, 81};
constexpr int kLeft = 80, kRight = 600, kTop = 114, kBottom = 480;

struct World {
  double x0, x1, y0, y1;
};

// The pixels painted, by column and row of the panel.
struct Pixels {
  std::vector<std::vector<bool>> painted =
      std::vector<std::vector<bool>>(kRight - kLeft, std::vector<bool>(kBottom - kTop));
  bool at(int px, int row) const { return painted[px - kLeft][row - kTop]; }
  int inColumn(int px) const {
    return int(std::count(painted[px - kLeft].begin(), painted[px - kLeft].end(), true));
  }
};

// The pixels of a trace of vertical runs, each a move and a line down that leaves its last
// point out; anything else, or a run outside the panel, fails the test.
Pixels pixelsOf(const RecordingTarget& target) {
  Pixels pixels;
  const std::vector<DrawRecord>& records = target.records();
  for (std::size_t i = 0; i < records.size(); ++i) {
    const DrawRecord& r = records[i];
    if (r.op != DrawOp::MoveTo) {
      ADD_FAILURE() << "not a run: " << target.traceLine(r);
      continue;
    }
    if (i + 1 == records.size() || records[i + 1].op != DrawOp::LineTo) {
      ADD_FAILURE() << "a move without its line: " << target.traceLine(r);
      continue;
    }
    const DrawRecord& line = records[++i];
    if (line.a != r.a || line.b <= r.b || r.a < kLeft || r.a >= kRight || r.b < kTop ||
        line.b > kBottom) {
      ADD_FAILURE() << "not a run down inside the panel: " << target.traceLine(r) << ", "
                    << target.traceLine(line);
      continue;
    }
    for (int row = r.b; row < line.b; ++row) pixels.painted[r.a - kLeft][row - kTop] = true;
  }
  return pixels;
}

// The world mapping, worked out here from the panel's edges.
struct Mapping {
  World w;
  double xAt(double px) const { return w.x0 + (px - kLeft) * (w.x1 - w.x0) / (kRight - kLeft); }
  double rowOf(double y) const { return kBottom - (y - w.y0) * (kBottom - kTop) / (w.y1 - w.y0); }
  // The rows a set of values covers, as real rows, and as the pixel rows that hold them.
  int pixelRow(double row) const { return int(std::floor(row + 0.5)); }
  // The curve is drawn from x0 to x1 and no further.
  Interval columnSpan(int px) const {
    return {std::max(xAt(px - 0.5), w.x0), std::min(xAt(px + 0.5), w.x1)};
  }
};

// The panel's rows, top to bottom, that values in [lo, hi] pass through; empty (first > last)
// when they are out of view.
std::pair<int, int> rowsOf(const Mapping& m, Interval values) {
  const double top = m.rowOf(values.hi), bottom = m.rowOf(values.lo);
  if (bottom < kTop - 0.5 || top >= kBottom - 0.5) return {1, 0};
  return {std::max(m.pixelRow(top), kTop), std::min(m.pixelRow(bottom), kBottom - 1)};
}

struct Drawn {
  Pixels pixels;
  std::int64_t evaluations;
};

Drawn drawEnclosed(FakeGraph& graph, const World& w) {
  Screen screen(800, 600);
  setPanel(screen.surface, kPanel, Clip::On);
  setWorld(screen.surface, w.x0, w.x1, w.y0, w.y1, 500);
  screen.forget();
  EXPECT_TRUE(drawEnclosedCurve(screen.surface, graph, nullptr));
  return Drawn{pixelsOf(screen.window.screen), graph.evaluations()};
}

struct GraphCase {
  const char* name;
  FakeGraph (*graph)();
  World world;
};

FakeGraph halfLine() {
  return continuousGraph([](double x) { return x / 2; }, noExtremes);
}

const GraphCase kGraphs[] = {
    {"x/2", halfLine, {-5, 5, -5, 5}},
    {"1/x", reciprocalGraph, {-5, 5, -5, 5}},
    {"x > 5 ? 1 : 0", stepGraph, {0, 10, -2, 2}},
    {"tan(x)", tanGraph, {-5, 5, -5, 5}},
    {"narrow peak", peakGraph, {0, 10, -2, 2}},
    {"sin(1/x)", sinReciprocalGraph, {-1, 1, -2, 2}},
};

// Every pixel the graph passes through is drawn, and every pixel drawn is at most one row from
// one it passes through in the same column.
TEST(EnclosedCurve, DrawsThePixelsTheGraphPassesThroughAndNoOthers) {
  for (const GraphCase& c : kGraphs) {
    SCOPED_TRACE(c.name);
    FakeGraph graph = c.graph();
    const Mapping m{c.world};
    const Pixels pixels = drawEnclosed(graph, c.world).pixels;
    int missed = 0, stray = 0;
    for (int px = kLeft; px < kRight; ++px) {
      std::vector<std::pair<int, int>> rows;
      for (const Interval values : graph.truth(m.columnSpan(px))) rows.push_back(rowsOf(m, values));
      for (const auto& [first, last] : rows) {
        for (int row = first; row <= last; ++row) {
          if (!pixels.at(px, row) && ++missed <= 5) ADD_FAILURE() << "missed " << px << ", " << row;
        }
      }
      for (int row = kTop; row < kBottom; ++row) {
        if (!pixels.at(px, row)) continue;
        const bool near = std::any_of(rows.begin(), rows.end(), [row](const auto& r) {
          return r.first <= r.second && row >= r.first - 1 && row <= r.second + 1;
        });
        if (!near && ++stray <= 5) ADD_FAILURE() << "not on the graph: " << px << ", " << row;
      }
    }
    EXPECT_EQ(missed, 0);
    EXPECT_EQ(stray, 0);
  }
}

TEST(EnclosedCurve, JumpDrawsTwoPiecesAndNoWall) {
  FakeGraph graph = stepGraph();
  const World w{0, 10, -2, 2};
  const Mapping m{w};
  const Pixels pixels = drawEnclosed(graph, w).pixels;
  const int one = m.pixelRow(m.rowOf(1)), zero = m.pixelRow(m.rowOf(0));
  for (int px = kLeft; px < kRight; ++px) {
    for (int row = one + 2; row <= zero - 2; ++row) {
      EXPECT_FALSE(pixels.at(px, row)) << px << ", " << row;
    }
  }
  // Both pieces reach the column of the jump, x = 5 at 340.
  EXPECT_TRUE(pixels.at(340, zero));
  EXPECT_TRUE(pixels.at(340, one));
  EXPECT_TRUE(pixels.at(339, zero));
  EXPECT_TRUE(pixels.at(341, one));
}

TEST(EnclosedCurve, NarrowPeakIsDrawnToItsTop) {
  FakeGraph graph = peakGraph();
  const World w{0, 10, -2, 2};
  const Mapping m{w};
  const Pixels pixels = drawEnclosed(graph, w).pixels;
  const int peakColumn = int(std::floor((5.01 - w.x0) * 52 + kLeft + 0.5));
  EXPECT_TRUE(pixels.at(peakColumn, m.pixelRow(m.rowOf(1.0))));
  // Up from y = 0, without a gap.
  for (int row = m.pixelRow(m.rowOf(1.0)); row <= m.pixelRow(m.rowOf(0.0)); ++row) {
    EXPECT_TRUE(pixels.at(peakColumn, row)) << row;
  }
}

TEST(EnclosedCurve, PolesOfTanAreNoWalls) {
  FakeGraph graph = tanGraph();
  const Pixels pixels = drawEnclosed(graph, {-5, 5, -5, 5}).pixels;
  for (int px = kLeft; px < kRight; ++px) {
    EXPECT_LE(pixels.inColumn(px), (kBottom - kTop) / 5) << px;
  }
}

// A continuous piece's runs join from column to column: the runs of neighbouring columns
// overlap or touch, so the piece is one stroke.
TEST(EnclosedCurve, ContinuousPieceIsOneStroke) {
  const GraphCase cases[] = {
      {"x/2", halfLine, {-5, 5, -5, 5}},
      {"4 sin(3x)",
       [] {
         return continuousGraph([](double x) { return 4 * std::sin(3 * x); },
                                [](Interval x) {
                                  std::vector<double> e;
                                  for (double k = std::ceil((3 * x.lo - M_PI / 2) / M_PI);
                                       (M_PI / 2 + k * M_PI) / 3 < x.hi; ++k) {
                                    e.push_back((M_PI / 2 + k * M_PI) / 3);
                                  }
                                  return e;
                                });
       },
       {-5, 5, -5, 5}},
  };
  for (const GraphCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeGraph graph = c.graph();
    const Pixels pixels = drawEnclosed(graph, c.world).pixels;
    for (int px = kLeft; px + 1 < kRight; ++px) {
      int first[2] = {kBottom, kBottom}, last[2] = {-1, -1};
      for (int k = 0; k < 2; ++k) {
        for (int row = kTop; row < kBottom; ++row) {
          if (!pixels.at(px + k, row)) continue;
          first[k] = std::min(first[k], row);
          last[k] = std::max(last[k], row);
        }
        // One run per column.
        ASSERT_EQ(pixels.inColumn(px + k), last[k] - first[k] + 1) << px + k;
      }
      EXPECT_TRUE(first[1] <= last[0] + 1 && first[0] <= last[1] + 1) << px;
    }
  }
}

// A graph whose every part stays tall (an oscillation denser than any column) costs each column
// no more than its budget, and fills the column's rows between its bounds.
TEST(EnclosedCurve, DenseOscillationStaysWithinTheBudget) {
  FakeGraph graph(
      [](Interval) {
        return Enclosure{{-1, 1}, false};
      },
      [](Interval) {
        return FakeGraph::Truth{{-1, 1}};
      });
  const World w{0, 10, -2, 2};
  const Mapping m{w};
  const Drawn drawn = drawEnclosed(graph, w);
  EXPECT_LE(drawn.evaluations, std::int64_t(kColumnBudget) * (kRight - kLeft));
  EXPECT_GT(drawn.evaluations, std::int64_t(kColumnBudget / 2) * (kRight - kLeft));
  const auto [first, last] = rowsOf(m, {-1, 1});
  for (int px = kLeft; px < kRight; ++px) EXPECT_EQ(drawn.pixels.inColumn(px), last - first + 1);
}

// A graph with no finite value anywhere, or none in view, draws nothing.
TEST(EnclosedCurve, NothingInViewDrawsNothing) {
  FakeGraph undefined(
      [](Interval) {
        return Enclosure{{1, 0}, true};
      },
      [](Interval) { return FakeGraph::Truth{}; });
  FakeGraph above(
      [](Interval) {
        return Enclosure{{7, 8}, false};
      },
      [](Interval) { return FakeGraph::Truth{}; });
  for (FakeGraph* graph : {&undefined, &above}) {
    const Drawn drawn = drawEnclosed(*graph, {0, 10, -2, 2});
    for (int px = kLeft; px < kRight; ++px) EXPECT_EQ(drawn.pixels.inColumn(px), 0);
    EXPECT_EQ(drawn.evaluations, kRight - kLeft);  // one a column
  }
}

// --- Graphs without enclosures: adaptive sampling with the calculator -------------------------

// A plot of graph 1 in the exact-curves mode on an 800 x 600 recording screen. The formulas
// read h before anything assigns it, which no enclosure can follow, so they are sampled.
struct Adaptive : testing::Test {
  Adaptive() {
    resetSheets(plotter.sheets);
    clearVariables(*plotter.calculator);
    plotter.curves = CurveMode::Exact;
    plotter.counts = &counts;
  }
  ~Adaptive() override { resetSheets(plotter.sheets); }

  // The curve's moves and lines, each a point on the device.
  std::vector<DrawRecord> curve(const char* formula, const World& w) {
    setRowValue(plotter.sheets.fdata.rows[kFdataY1], formula);
    setRowValue(plotter.sheets.gdata.rows[kGdataX0], std::to_string(w.x0).c_str());
    setRowValue(plotter.sheets.gdata.rows[kGdataX1], std::to_string(w.x1).c_str());
    setRowValue(plotter.sheets.gdata.rows[kGdataY0], std::to_string(w.y0).c_str());
    setRowValue(plotter.sheets.gdata.rows[kGdataY1], std::to_string(w.y1).c_str());
    window.screen.clear();
    counts = ExactCurveCounts{};
    PlotSurface surface(&window);
    plotter.full(surface);
    std::vector<DrawRecord> points;
    bool inCurve = false;
    for (const DrawRecord& r : window.screen.records()) {
      if (r.op == DrawOp::Pen) inCurve = r.a == indexOf(kGraphPens[0]);
      if (inCurve && (r.op == DrawOp::MoveTo || r.op == DrawOp::LineTo)) points.push_back(r);
      if (inCurve && r.op == DrawOp::Brush) break;  // the parameter panel
    }
    return points;
  }

  Plotter plotter;
  ExactCurveCounts counts;
  FakeWindow window{800, 600};
};

int countOf(const std::vector<DrawRecord>& points, DrawOp op) {
  return int(std::count_if(points.begin(), points.end(),
                           [op](const DrawRecord& r) { return r.op == op; }));
}

TEST_F(Adaptive, SmoothGraphTakesTheChordTestOnceAColumn) {
  const std::vector<DrawRecord> points = curve("h + sin(a*x)", {0, 10, -2, 2});
  EXPECT_EQ(countOf(points, DrawOp::MoveTo), 1);
  EXPECT_EQ(counts.enclosures, 0);
  // 521 ends of the 520 steps and a midpoint for each; a few steps at the turns need more.
  EXPECT_GE(counts.samples, 521 + 520);
  EXPECT_LE(counts.samples, 521 + 520 + 100);
}

// No line between two samples beyond opposite edges, and none across a jump.
TEST_F(Adaptive, PolesAndJumpsBreakTheCurve) {
  struct Case {
    const char* formula;
    World world;
    int pieces;
  };
  const Case kCases[] = {
      {"h + tan(x)", {-5, 5, -5, 5}, 5},  // poles at -3pi/2, -pi/2, pi/2, 3pi/2
      {"h + 1/x", {-5, 5, -5, 5}, 2},
      {"h + (x > 5 ? 1 : 0)", {0, 10, -2, 2}, 2},
      // A jump of a pixel or less shows as none.
      {"h + (x > 5 ? 1 : 0)", {0, 10, -200, 200}, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.formula);
    const std::vector<DrawRecord> points = curve(c.formula, c.world);
    EXPECT_EQ(countOf(points, DrawOp::MoveTo), c.pieces);
    for (std::size_t i = 1; i < points.size(); ++i) {
      if (points[i].op != DrawOp::LineTo) continue;
      const int from = points[i - 1].b, to = points[i].b;
      EXPECT_FALSE(std::min(from, to) < kTop && std::max(from, to) >= kBottom)
          << "a line across the panel at " << points[i].a;
    }
  }
}

// A jump leaves no line between its two levels; a steep continuous piece is one stroke.
TEST_F(Adaptive, JumpHasNoWallButASteepPieceIsJoined) {
  const World w{0, 10, -2, 2};
  const Mapping m{w};
  const int one = m.pixelRow(m.rowOf(1)), zero = m.pixelRow(m.rowOf(0));
  const std::vector<DrawRecord> step = curve("h + (x > 5 ? 1 : 0)", w);
  for (std::size_t i = 1; i < step.size(); ++i) {
    if (step[i].op == DrawOp::LineTo) {
      EXPECT_EQ(step[i].b, step[i - 1].b) << step[i].a;
    }
    EXPECT_TRUE(step[i].b == one || step[i].b == zero) << step[i].b;
  }
  const std::vector<DrawRecord> steep = curve("h + atan(50*(x - 5))", w);
  EXPECT_EQ(countOf(steep, DrawOp::MoveTo), 1);
}

// Where the formula fails the curve breaks as in the sampled mode; the bisection finds where
// the values begin, so the curve reaches close to the edge of its domain.
TEST_F(Adaptive, FailuresBreakAndTheDomainsEdgeIsFound) {
  const std::vector<DrawRecord> points = curve("h + 1/(x-5)*0 + sqrt(x - 2.001)", {0, 10, -2, 2});
  EXPECT_EQ(countOf(points, DrawOp::MoveTo), 2);  // from 2.001 to 5, and on from 5
  ASSERT_FALSE(points.empty());
  // x = 2.001 is at 184.052; the first point is within a sixteenth of a pixel of it.
  EXPECT_EQ(points.front().op, DrawOp::MoveTo);
  EXPECT_EQ(points.front().a, 184);
}

// Every column stays within its budget, however much the graph wiggles.
TEST_F(Adaptive, ColumnsStayWithinTheirBudget) {
  curve("h + sin(1000*x)", {0, 10, -2, 2});
  EXPECT_LE(counts.samples, 521 + std::int64_t(kStepBudget) * 520);
  EXPECT_GT(counts.samples, 521 + std::int64_t(kStepBudget / 2) * 520);
}

// A world the columns cannot be worked out in is drawn as in the sampled mode.
TEST_F(Adaptive, DegenerateWorldIsSampled) {
  const World worlds[] = {{3, 3, -2, 2}, {0, 10, 1, 1}};
  for (const World& w : worlds) {
    const std::vector<DrawRecord> exact = curve("sin(x)", w);
    plotter.curves = CurveMode::Sampled;
    const std::vector<DrawRecord> sampled = curve("sin(x)", w);
    plotter.curves = CurveMode::Exact;
    ASSERT_EQ(exact.size(), sampled.size());
    EXPECT_EQ(exact.size(), 501u);
    EXPECT_EQ(counts.samples, 0);
  }
}

}  // namespace

}  // namespace curvix
