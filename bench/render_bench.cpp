// Time of whole plots on the Qt image target as the plot window draws them: the default plot at
// 800 x 600, five graphs, one mouse read-out, and one graph of a million steps, whose peak memory
// must not grow with the number of steps. The null target beside them shows how much of a plot
// is evaluation and layout, the rest being painting; the target's plain drawing (every text
// shaped afresh, everything through QPainter) shows what its fast paths save. Last, writing the
// default plot of curvix-render (640 x 480) as a PNG, by our encoder and by Qt's. The exact-curves
// mode's plots come after them: the default sheet, tan(x) and 1/x on [-5, 5] x [-5, 5], sin(1/x)
// on [-1, 1], the narrow peak exp(-(((x-5.01)*1000)**2)) and five graphs, each with the
// enclosures and the calculator's samples it took per plot.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QBuffer>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numbers>

#include "calc/calculator.h"
#include "platform/qt_image_target.h"
#include "platform/qt_png_file.h"
#include "plotdata/interval_graph.h"
#include "plotdata/param_sheet.h"
#include "render/device.h"
#include "render/enclosed_curve.h"
#include "render/null_target.h"
#include "render/plot_driver.h"
#include "render/plot_surface.h"
#include "render/world_mapping.h"
#include "tests/render/image_window.h"
#include "tests/render/plotter.h"

namespace curvix {

namespace {

constexpr int kWidth = 800, kHeight = 600;

long maxRssKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// With `paint` false the plot goes to a target that draws nothing, so that only the evaluation
// and the arithmetic remain.
void fullPlots(benchmark::State& state, const Sheets& sheets, bool paint, bool plain = false,
               CurveMode curves = CurveMode::Sampled) {
  ImageWindow image(kWidth, kHeight, plain);
  TargetWindow noPainting(&nullTarget(), kWidth, kHeight);
  PlotSurface surface(paint ? static_cast<Window*>(&image) : &noPainting);
  Plotter plotter;
  plotter.sheets = sheets;
  plotter.curves = curves;
  ExactCurveCounts counts;
  plotter.counts = &counts;
  for (auto _ : state) {
    plotter.full(surface);
    benchmark::ClobberMemory();
  }
  finishDrawing(surface);
  if (curves == CurveMode::Exact) {
    // What one plot evaluated: enclosures, and samples of the graphs that have none.
    const double plots = double(state.iterations());
    state.counters["enclosures"] = double(counts.enclosures) / plots;
    state.counters["samples"] = double(counts.samples) / plots;
    return;
  }
  // Samples evaluated per second, one per point of every graph.
  const int nf = readInteger(sheets.fdata.rows[kFdataNf].value);
  const int n = readInteger(sheets.gdata.rows[kGdataN].value);
  state.counters["samples"] =
      benchmark::Counter(double(state.iterations()) * nf * (n + 1), benchmark::Counter::kIsRate);
}

void BM_DefaultPlot(benchmark::State& state) {
  fullPlots(state, Sheets(), true);
}
BENCHMARK(BM_DefaultPlot)->Unit(benchmark::kMillisecond);

void BM_DefaultPlotPlainDrawing(benchmark::State& state) {
  fullPlots(state, Sheets(), true, true);
}
BENCHMARK(BM_DefaultPlotPlainDrawing)->Unit(benchmark::kMillisecond);

void BM_DefaultPlotNoPainting(benchmark::State& state) {
  fullPlots(state, Sheets(), false);
}
BENCHMARK(BM_DefaultPlotNoPainting)->Unit(benchmark::kMillisecond);

void BM_FiveGraphs(benchmark::State& state) {
  Sheets sheets;
  setRowValue(sheets.fdata.rows[kFdataNf], "5");
  fullPlots(state, sheets, true);
}
BENCHMARK(BM_FiveGraphs)->Unit(benchmark::kMillisecond);

// One mouse-move message over a plotted window: the graph values there, the two derivative
// points, and the read-out panel drawn afresh. The mouse walks across the graph panel.
void readOuts(benchmark::State& state, bool plain) {
  ImageWindow window(kWidth, kHeight, plain);
  PlotSurface surface(&window);
  Plotter plotter;
  plotter.full(surface);
  int step = 0;
  for (auto _ : state) {
    plotter.mouse = Point{80 + step % 520, 114 + step % 366};
    ++step;
    plotter.readOut(surface);
    benchmark::ClobberMemory();
  }
  finishDrawing(surface);
}

void BM_ReadOut(benchmark::State& state) {
  readOuts(state, false);
}
BENCHMARK(BM_ReadOut)->Unit(benchmark::kMicrosecond);

void BM_ReadOutPlainDrawing(benchmark::State& state) {
  readOuts(state, true);
}
BENCHMARK(BM_ReadOutPlainDrawing)->Unit(benchmark::kMicrosecond);

// n = 10^6: the curve is drawn point by point as it is evaluated, so nothing is kept per point
// and the peak memory stays where the image and the first plot put it.
void millionSteps(benchmark::State& state, bool plain) {
  ImageWindow window(kWidth, kHeight, plain);
  PlotSurface surface(&window);
  Plotter plotter;
  // The default n 500 first, twice, so that what a plot needs anyway is in: the second plot
  // makes the cells of the texts drawn again.
  plotter.full(surface);
  plotter.full(surface);
  const long before = maxRssKilobytes();
  setRowValue(plotter.sheets.gdata.rows[kGdataN], "1000000");
  for (auto _ : state) {
    plotter.full(surface);
    benchmark::ClobberMemory();
  }
  finishDrawing(surface);
  const long after = maxRssKilobytes();
  state.counters["maxRssBeforeKB"] = double(before);
  state.counters["maxRssAfterKB"] = double(after);
  state.counters["maxRssGrowthKB"] = double(after - before);
}

void BM_MillionSteps(benchmark::State& state) {
  millionSteps(state, false);
}
BENCHMARK(BM_MillionSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MillionStepsPlainDrawing(benchmark::State& state) {
  millionSteps(state, true);
}
BENCHMARK(BM_MillionStepsPlainDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);

// The image curvix-render writes by default: the default plot at 640 x 480.
const QImage& defaultPlotImage() {
  static ImageWindow window(640, 480);
  static const bool drawn = [] {
    PlotSurface surface(&window);
    Plotter().full(surface);
    finishDrawing(surface);
    return true;
  }();
  (void)drawn;
  return window.image.image();
}

void BM_PngEncoder(benchmark::State& state) {
  const QImage& image = defaultPlotImage();
  QByteArray bytes;
  for (auto _ : state) {
    bytes = pngFile(image);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_PngEncoder)->Unit(benchmark::kMillisecond);

void BM_PngQt(benchmark::State& state) {
  const QImage& image = defaultPlotImage();
  QByteArray bytes;
  for (auto _ : state) {
    bytes.clear();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_PngQt)->Unit(benchmark::kMillisecond);

// The exact-curves mode. Each sheet sets graph 1's formula and the world window.
Sheets exactSheets(const char* formula, const char* x0, const char* x1, const char* y0,
                   const char* y1) {
  Sheets sheets;
  if (formula) setRowValue(sheets.fdata.rows[kFdataY1], formula);
  setRowValue(sheets.gdata.rows[kGdataX0], x0);
  setRowValue(sheets.gdata.rows[kGdataX1], x1);
  setRowValue(sheets.gdata.rows[kGdataY0], y0);
  setRowValue(sheets.gdata.rows[kGdataY1], y1);
  return sheets;
}

void exactPlots(benchmark::State& state, const Sheets& sheets) {
  fullPlots(state, sheets, true, false, CurveMode::Exact);
}

void BM_ExactDefaultPlot(benchmark::State& state) {
  exactPlots(state, Sheets());
}
BENCHMARK(BM_ExactDefaultPlot)->Unit(benchmark::kMillisecond);

void BM_ExactTan(benchmark::State& state) {
  exactPlots(state, exactSheets("tan(x)", "-5", "5", "-5", "5"));
}
BENCHMARK(BM_ExactTan)->Unit(benchmark::kMillisecond);

void BM_ExactReciprocal(benchmark::State& state) {
  exactPlots(state, exactSheets("1/x", "-5", "5", "-5", "5"));
}
BENCHMARK(BM_ExactReciprocal)->Unit(benchmark::kMillisecond);

void BM_ExactSinReciprocal(benchmark::State& state) {
  exactPlots(state, exactSheets("sin(1/x)", "-1", "1", "-2", "2"));
}
BENCHMARK(BM_ExactSinReciprocal)->Unit(benchmark::kMillisecond);

void BM_ExactNarrowPeak(benchmark::State& state) {
  exactPlots(state, exactSheets("exp(-(((x-5.01)*1000)**2))", "0", "10", "-2", "2"));
}
BENCHMARK(BM_ExactNarrowPeak)->Unit(benchmark::kMillisecond);

// sin(x) enclosed exactly and cheaply: its values at the ends and at the turns inside.
class SineEnclosure : public IntervalGraph {
 public:
  Enclosure evaluate(Interval x) override {
    ++count_;
    double lo = std::min(std::sin(x.lo), std::sin(x.hi)),
           hi = std::max(std::sin(x.lo), std::sin(x.hi));
    for (double k = std::ceil(x.lo / std::numbers::pi - 0.5); (k + 0.5) * std::numbers::pi < x.hi;
         ++k) {
      const double turn = std::sin((k + 0.5) * std::numbers::pi);
      lo = std::min(lo, turn);
      hi = std::max(hi, turn);
    }
    return Enclosure{{lo, hi}, false};
  }
  std::int64_t evaluations() const override { return count_; }

 private:
  std::int64_t count_ = 0;
};

// The column drawing alone, on enclosures that cost next to nothing: the default curve sin(x)
// onto the default plot's graph panel.
void BM_EnclosedColumnsOnly(benchmark::State& state) {
  ImageWindow image(kWidth, kHeight);
  PlotSurface surface(&image);
  Plotter().full(surface);
  setPanel(surface, {10, 75, 20, 81}, Clip::On);
  setWorld(surface, 0, 10, -2, 2, 500);
  selectPen(surface, kGraphPens[0]);
  SineEnclosure graph;
  for (auto _ : state) {
    drawEnclosedCurve(surface, graph, nullptr);
    benchmark::ClobberMemory();
  }
  finishDrawing(surface);
  state.counters["enclosures"] = double(graph.evaluations()) / double(state.iterations());
}
BENCHMARK(BM_EnclosedColumnsOnly)->Unit(benchmark::kMillisecond);

void BM_ExactFiveGraphs(benchmark::State& state) {
  Sheets sheets;
  setRowValue(sheets.fdata.rows[kFdataNf], "5");
  exactPlots(state, sheets);
}
BENCHMARK(BM_ExactFiveGraphs)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace curvix

using namespace curvix;

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
