#include "plotdata/interval_graph.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "calc/calculator.h"
#include "plotdata/curve_sampler.h"

namespace curvix {

namespace {

std::string repeated(const std::string& piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// A sheet line changed from the default sheet, the graph compiled, and whether it has an
// enclosure.
struct CompileCase {
  const char* why;
  int row;
  std::string line;
  int graph;
  bool compiles;
};

TEST(IntervalGraphCompile, WhichGraphsAreEnclosed) {
  const CompileCase cases[] = {
      {"the default sheet", kFdataY1, "y1   = sin(a*x)", 1, true},
      {"the default sheet's fifth graph", kFdataY5, "y5   = sin(5*x)", 5, true},
      {"no such graph", kFdataY1, "y1   = sin(a*x)", 0, false},
      {"no such graph", kFdataY1, "y1   = sin(a*x)", 6, false},
      {"a line comment", kFdataY1, "y1   = sin(x) // wave", 1, true},
      {"a temporary sorting before y1", kFdataY1, "y1   = (t = x/2) * t", 1, true},
      {"a temporary sorting after y1", kFdataY1, "y1   = (z = x) * z", 1, false},
      {"a variable read before it is assigned", kFdataY1, "y1   = z + 1", 1, false},
      {"y1 read from the sample before", kFdataY1, "y1   = y1 + x", 1, false},
      {"y1 never assigned", kFdataY1, "y1   + x", 1, false},
      {"another graph's name", kFdataY1, "y2   = x", 1, false},
      {"an unknown function", kFdataY1, "y1   = Sin(x)", 1, false},
      {"a syntax error", kFdataY1, "y1   = sin(x", 1, false},
      {"a division by zero at every x", kFdataY1, "y1   = 1/0", 1, false},
      {"a division by zero at one x", kFdataY1, "y1   = 1/(x - 5)", 1, true},
      {"a division by zero at the trial x", kFdataY1, "y1   = 1/(x - 0.5)", 1, true},
      {"nesting the calculator's stack refuses", kFdataY1,
       "y1   = " + repeated("(", 31) + "x" + repeated(")", 31), 1, false},
      {"a parameter line that reads x", kFdataA, "a    = x", 1, false},
      {"a parameter line that assigns x", kFdataE, "e    = 1, x = 2", 1, false},
      {"a parameter read before its line", kFdataA, "a    = b + 1", 1, false},
      {"a parameter from one before it", kFdataB, "b    = 2*a", 1, true},
      {"a parameter line that fails", kFdataA, "a    = 1/0", 1, false},
      {"a parameter line's variable sorting after y1", kFdataE, "e    = 1, z = 5", 1, false},
      {"a parameter line's variable sorting before y1", kFdataE, "e    = 1, q = 5", 1, true},
      {"a parameter line with a comment", kFdataE, "e    = 1 // one", 1, true},
  };
  for (const CompileCase& c : cases) {
    SCOPED_TRACE(std::string(c.why) + ": " + c.line);
    Sheets sheets;
    setRowLine(sheets.fdata.rows[c.row], c.line.c_str());
    EXPECT_EQ(IntervalGraph::compile(sheets.fdata, c.graph) != nullptr, c.compiles);
  }
}

// The oracle on the sheet: at every point of an interval the sampler's value, which the
// calculator computes from x written with 14 decimals, is in the enclosure, and where the sample
// fails or is not finite the enclosure says so.
struct SheetCase {
  const char* formula;  // the line of y1
  const char* b;        // the line of b
};

constexpr SheetCase kSheets[] = {
    {"y1   = sin(b*x)", "b    = 2"},
    {"y1   = 1/(x - b)", "b    = 5"},
    {"y1   = tan(x)", "b    = 1"},
    {"y1   = x > b ? 1 : 0", "b    = 5"},
    {"y1   = sqrt(x) + log(x)", "b    = 1"},
    {"y1   = exp(-(((x-5.01)*1000)**2))", "b    = 1"},
    {"y1   = (t = x - b) * t // shifted", "b    = 0.5"},
    {"y1   = fmod(x, b)", "b    = 3"},
    {"y1   = atan2(sin(x), cos(x))", "b    = 1"},
    {"y1   = sin(1/x)", "b    = 1"},
    {"y1   = x ** b", "b    = 0.5"},
};

// Intervals at the places where writing x with 14 decimals matters most: next to the pole at 5,
// next to 0, and at large x, where the decimals are finer than the doubles.
struct XInterval {
  double lo;
  double hi;
};

constexpr XInterval kIntervals[] = {
    {5.000000000000001, 5.1},
    {4.9, 4.999999999999999},
    {4.9, 5.1},
    {-1e-15, 1e-15},
    {0.0, 1e-14},
    {-1e-14, 0.0},
    {0.1, 0.3},
    {1.5, 1.6},
    {3.0, 3.0},
    {1e6, 1e6 + 1},
    {-10, 10},
    {5.005, 5.015},
    {123456.789, 123456.79},
    {-7.5, -7.25},
    {2.9, 3.1},
    {1e15, 1e15 + 0.5},
};

struct XorShift {
  std::uint64_t state;
  double unit() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<double>(state >> 11) * 0x1p-53;
  }
};

TEST(IntervalGraphOracle, EnclosuresHoldTheSamplersValues) {
  auto calc = std::make_unique<Calculator>();
  XorShift random{0x2545f4914f6cdd1du};
  int disagreements = 0;
  for (const SheetCase& s : kSheets) {
    Sheets sheets;
    setRowLine(sheets.fdata.rows[kFdataY1], s.formula);
    setRowLine(sheets.fdata.rows[kFdataB], s.b);
    auto graph = IntervalGraph::compile(sheets.fdata, 1);
    ASSERT_NE(graph, nullptr) << s.formula;
    CurveSampler sampler(sheets.fdata, *calc);
    clearVariables(*calc);
    for (const XInterval& x : kIntervals) {
      for (int split = 0; split < 40; ++split) {
        // The interval itself, then pieces of it.
        double lo = x.lo;
        double hi = x.hi;
        if (split > 0) {
          lo = x.lo + (x.hi - x.lo) * random.unit();
          hi = lo + (x.hi - lo) * random.unit() * random.unit();
        }
        const Enclosure e = graph->evaluate(Interval{lo, hi});
        for (int p = 0; p < 8; ++p) {
          const double point = p == 0 ? lo : p == 1 ? hi : lo + (hi - lo) * random.unit();
          const double y = sampler.valueAt(point);
          const bool undefined = sampler.lastFailed != 0 || !std::isfinite(y);
          const bool holds = undefined ? e.partlyUndefined : e.y.lo <= y && y <= e.y.hi;
          if (!holds && ++disagreements <= 10) {
            ADD_FAILURE() << s.formula << " with " << s.b << " over [" << lo << ", " << hi
                          << "] at x = " << point << ": the sampler gives " << y
                          << (sampler.lastFailed ? " (failed)" : "") << ", the enclosure ["
                          << e.y.lo << ", " << e.y.hi << "]"
                          << (e.partlyUndefined ? " partly undefined" : "");
          }
        }
      }
    }
  }
  EXPECT_EQ(disagreements, 0);
}

// Just past the pole of 1/(x - 5) the plotted x still reads as 5: the sample fails there, and
// the enclosure of an interval that starts there must say so.
TEST(IntervalGraphOracle, XReadsAsItsFourteenDecimals) {
  Sheets sheets;
  setRowLine(sheets.fdata.rows[kFdataY1], "y1   = 1/(x - 5)");
  auto calc = std::make_unique<Calculator>();
  CurveSampler sampler(sheets.fdata, *calc);
  const double justPast = 5.000000000000001;
  sampler.valueAt(justPast);
  EXPECT_EQ(sampler.lastFailed, 1);
  auto graph = IntervalGraph::compile(sheets.fdata, 1);
  ASSERT_NE(graph, nullptr);
  EXPECT_TRUE(graph->evaluate(Interval{justPast, 5.1}).partlyUndefined);
  EXPECT_FALSE(graph->evaluate(Interval{5.001, 5.1}).partlyUndefined);
}

TEST(IntervalGraphEvaluate, EnclosureBoundsAndCount) {
  Sheets sheets;
  setRowLine(sheets.fdata.rows[kFdataY1], "y1   = 1/x");
  auto graph = IntervalGraph::compile(sheets.fdata, 1);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->evaluations(), 0);
  // Across the pole: every finite value, as finite bounds.
  Enclosure e = graph->evaluate(Interval{-1.0, 1.0});
  EXPECT_TRUE(e.partlyUndefined);
  EXPECT_EQ(e.y.lo, -DBL_MAX);
  EXPECT_EQ(e.y.hi, DBL_MAX);
  // A branch: about [0.5, 1], a little wider for the written x.
  e = graph->evaluate(Interval{1.0, 2.0});
  EXPECT_FALSE(e.partlyUndefined);
  EXPECT_NEAR(e.y.lo, 0.5, 1e-12);
  EXPECT_NEAR(e.y.hi, 1.0, 1e-12);
  EXPECT_LE(e.y.lo, 0.5);
  EXPECT_GE(e.y.hi, 1.0);
  // No x the sampler can write, and no x at all.
  e = graph->evaluate(Interval{1.0, INFINITY});
  EXPECT_TRUE(e.partlyUndefined);
  e = graph->evaluate(Interval{2.0, 1.0});
  EXPECT_GT(e.y.lo, e.y.hi);
  EXPECT_EQ(graph->evaluations(), 4);
  // No finite value anywhere: an empty enclosure.
  setRowLine(sheets.fdata.rows[kFdataY1], "y1   = sqrt(-1 - x**2)");
  graph = IntervalGraph::compile(sheets.fdata, 1);
  ASSERT_NE(graph, nullptr);
  e = graph->evaluate(Interval{-1.0, 1.0});
  EXPECT_TRUE(e.partlyUndefined);
  EXPECT_GT(e.y.lo, e.y.hi);
}

}  // namespace

}  // namespace curvix
