// Time of whole plots on the Qt image target as the plot window draws them: the default plot at
// 800 x 600, five graphs, one mouse read-out, and one graph of a million steps, whose peak memory
// must not grow with the number of steps. The null target beside them shows how much of a plot
// is evaluation and layout, the rest being painting.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "calc/calculator.h"
#include "platform/qt_image_target.h"
#include "plotdata/param_sheet.h"
#include "render/device.h"
#include "render/null_target.h"
#include "render/plot_driver.h"
#include "render/plot_surface.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

// The plot window's client area as an image; or, with `paint` false, a target that draws
// nothing, so that only the evaluation and the arithmetic remain.
class BenchWindow : public Window {
 public:
  explicit BenchWindow(bool paint) : paint_(paint) {}
  DrawTarget* takeScreenTarget() override {
    return paint_ ? static_cast<DrawTarget*>(&image) : &nullTarget();
  }
  void releaseScreenTarget(DrawTarget*) override {}
  Rect clientRect() override { return Rect{0, 0, kWidth, kHeight}; }
  void invalidate() override {}
  bool askYesNo(const char*, const char*) override { return false; }
  void showNote(const char*, const char*) override {}

  QtImageTarget image{kWidth, kHeight, 96};

 private:
  bool paint_;
};

void setRow(ParamSheet& sheet, int row, const char* value) {
  char name[kNameCapacity];
  std::snprintf(name, sizeof name, "%s", sheet.rows[row].name);
  composeRow(sheet.rows[row], name, value);
}

long maxRssKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void fullPlots(benchmark::State& state, bool paint) {
  BenchWindow window(paint);
  PlotSurface surface(&window);
  for (auto _ : state) {
    plotGraphs(surface, 0, 0);
    benchmark::ClobberMemory();
  }
  finishDrawing(surface);
  // Samples evaluated per second, one per point of every graph.
  const int nf = readInteger(fdataSheet().rows[kFdataNf].value);
  const int n = readInteger(gdataSheet().rows[kGdataN].value);
  state.counters["samples"] =
      benchmark::Counter(double(state.iterations()) * nf * (n + 1), benchmark::Counter::kIsRate);
}

void BM_DefaultPlot(benchmark::State& state) {
  resetSheets();
  fullPlots(state, true);
}
BENCHMARK(BM_DefaultPlot)->Unit(benchmark::kMillisecond);

void BM_DefaultPlotNoPainting(benchmark::State& state) {
  resetSheets();
  fullPlots(state, false);
}
BENCHMARK(BM_DefaultPlotNoPainting)->Unit(benchmark::kMillisecond);

void BM_FiveGraphs(benchmark::State& state) {
  resetSheets();
  setRow(fdataSheet(), kFdataNf, "5");
  fullPlots(state, true);
  resetSheets();
}
BENCHMARK(BM_FiveGraphs)->Unit(benchmark::kMillisecond);

// One mouse-move message over a plotted window: the graph values there, the two derivative
// points, and the read-out panel drawn afresh. The mouse walks across the graph panel.
void BM_ReadOut(benchmark::State& state) {
  resetSheets();
  BenchWindow window(true);
  PlotSurface surface(&window);
  plotGraphs(surface, 0, 0);
  int step = 0;
  for (auto _ : state) {
    plotState().mouseX = 80 + step % 520;
    plotState().mouseY = 114 + step % 366;
    ++step;
    plotGraphs(surface, 1, 0);
    benchmark::ClobberMemory();
  }
  finishDrawing(surface);
  plotState() = PlotState{};
}
BENCHMARK(BM_ReadOut)->Unit(benchmark::kMicrosecond);

// n = 10^6: the curve is drawn point by point as it is evaluated, so nothing is kept per point
// and the peak memory stays where the image and the first plot put it.
void BM_MillionSteps(benchmark::State& state) {
  resetSheets();
  BenchWindow window(true);
  PlotSurface surface(&window);
  plotGraphs(surface, 0, 0);  // the default n 500 first, so that what a plot needs anyway is in
  const long before = maxRssKilobytes();
  setRow(gdataSheet(), kGdataN, "1000000");
  for (auto _ : state) {
    plotGraphs(surface, 0, 0);
    benchmark::ClobberMemory();
  }
  finishDrawing(surface);
  const long after = maxRssKilobytes();
  state.counters["maxRssBeforeKB"] = double(before);
  state.counters["maxRssAfterKB"] = double(after);
  state.counters["maxRssGrowthKB"] = double(after - before);
  resetSheets();
}
BENCHMARK(BM_MillionSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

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
