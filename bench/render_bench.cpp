// Time of whole plots on the Qt image target as the plot window draws them: the default plot at
// 800 x 600, five graphs, one mouse read-out, and one graph of a million steps, whose peak memory
// must not grow with the number of steps. The null target beside them shows how much of a plot
// is evaluation and layout, the rest being painting; the target's plain drawing (every text
// shaped afresh, everything through QPainter) shows what its fast paths save. Last, writing the
// default plot of curvix-render (640 x 480) as a PNG, by our encoder and by Qt's.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QBuffer>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "calc/calculator.h"
#include "platform/qt_image_target.h"
#include "platform/qt_png_file.h"
#include "plotdata/param_sheet.h"
#include "render/device.h"
#include "render/null_target.h"
#include "render/plot_driver.h"
#include "render/plot_surface.h"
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
void fullPlots(benchmark::State& state, const Sheets& sheets, bool paint, bool plain = false) {
  ImageWindow image(kWidth, kHeight, plain);
  TargetWindow noPainting(&nullTarget(), kWidth, kHeight);
  PlotSurface surface(paint ? static_cast<Window*>(&image) : &noPainting);
  Plotter plotter;
  plotter.sheets = sheets;
  for (auto _ : state) {
    plotter.full(surface);
    benchmark::ClobberMemory();
  }
  finishDrawing(surface);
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
