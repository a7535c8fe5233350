// The cost of the interval evaluator behind the exact curves: one enclosure of a graph over an
// interval of x, and the enclosures of a whole plot 800 by 600 pixels found the simple way, each
// column's interval halved while its enclosure is taller than a pixel within the panel or may be
// undefined, at most 12 times. The drawing's own search may take more or fewer; this gives the
// evaluator's share.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "plotdata/interval_graph.h"
#include "plotdata/param_sheet.h"

namespace curvix {

namespace {

// A graph of the default sheet with its formula line replaced, over the x and y of a plot.
struct Plot {
  const char* formula;
  double x0, x1, y0, y1;
};

constexpr Plot kPlots[] = {
    {"y1   = sin(a*x)", 0.0, 10.0, -2.0, 2.0},  // the default sheet
    {"y1   = tan(x)", -5.0, 5.0, -5.0, 5.0},
    {"y1   = 1/x", -1.0, 1.0, -2.0, 2.0},
    {"y1   = sin(1/x)", -1.0, 1.0, -2.0, 2.0},
    {"y1   = exp(-(((x-5.01)*1000)**2))", 0.0, 10.0, -2.0, 2.0},
    {"y1   = x > 5 ? 1 : 0", 0.0, 10.0, -2.0, 2.0},
};

constexpr int kColumns = 800;
constexpr int kRows = 600;
constexpr int kDepth = 12;

std::unique_ptr<IntervalGraph> compiled(const Plot& plot) {
  Sheets sheets;
  setRowLine(sheets.fdata.rows[kFdataY1], plot.formula);
  return IntervalGraph::compile(sheets.fdata, 1);
}

// One enclosure per column.
void BM_IntervalEvaluate(benchmark::State& state) {
  const Plot& plot = kPlots[state.range(0)];
  state.SetLabel(plot.formula);
  auto graph = compiled(plot);
  if (!graph) {
    state.SkipWithError("no interval program");
    return;
  }
  const double width = (plot.x1 - plot.x0) / kColumns;
  for (auto _ : state) {
    for (int c = 0; c < kColumns; ++c) {
      const double lo = plot.x0 + c * width;
      benchmark::DoNotOptimize(graph->evaluate(Interval{lo, lo + width}));
    }
  }
  state.counters["per_evaluation"] = benchmark::Counter(
      kColumns, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Halves [lo, hi] while its enclosure reaches into the panel's rows [y0, y1] and is taller than
// a pixel there, or may be undefined, up to kDepth halvings.
void subdivide(IntervalGraph& graph, const Plot& plot, double lo, double hi, double pixel,
               int depth) {
  const Enclosure e = graph.evaluate(Interval{lo, hi});
  if (depth == kDepth) return;
  const bool outside = e.y.lo > plot.y1 || e.y.hi < plot.y0;  // an empty enclosure too
  if (!e.partlyUndefined && (outside || e.y.hi - e.y.lo <= pixel)) return;
  const double middle = lo + (hi - lo) / 2;
  subdivide(graph, plot, lo, middle, pixel, depth + 1);
  subdivide(graph, plot, middle, hi, pixel, depth + 1);
}

void BM_IntervalPlot(benchmark::State& state) {
  const Plot& plot = kPlots[state.range(0)];
  state.SetLabel(plot.formula);
  auto graph = compiled(plot);
  if (!graph) {
    state.SkipWithError("no interval program");
    return;
  }
  const double width = (plot.x1 - plot.x0) / kColumns;
  const double pixel = (plot.y1 - plot.y0) / kRows;
  std::int64_t plots = 0;
  for (auto _ : state) {
    for (int c = 0; c < kColumns; ++c) {
      const double lo = plot.x0 + c * width;
      subdivide(*graph, plot, lo, lo + width, pixel, 0);
    }
    ++plots;
  }
  state.counters["evaluations_per_plot"] =
      static_cast<double>(graph->evaluations()) / static_cast<double>(plots);
  state.counters["evaluations_per_second"] =
      benchmark::Counter(static_cast<double>(graph->evaluations()), benchmark::Counter::kIsRate);
}

void BM_IntervalCompile(benchmark::State& state) {
  const Sheets sheets;
  for (auto _ : state) benchmark::DoNotOptimize(IntervalGraph::compile(sheets.fdata, 1));
}

constexpr int kPlotCount = static_cast<int>(sizeof kPlots / sizeof kPlots[0]);

}  // namespace

BENCHMARK(BM_IntervalEvaluate)->DenseRange(0, kPlotCount - 1);
BENCHMARK(BM_IntervalPlot)->DenseRange(0, kPlotCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntervalCompile)->Unit(benchmark::kMicrosecond);

}  // namespace curvix

BENCHMARK_MAIN();
