// The interactive path of a view change: a left drag's pan of five graphs with n = 500 at
// 1920 x 1080 on the Qt image target, each frame the view worked out from the pixels, written
// into the gdata rows and drawn as a full plot. Reports the median and the 99th percentile of
// 1,000 pans and the heap allocations per frame, counted by the replaced operator new below,
// beside those of as many plain full plots (clicks) of one view.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "plotdata/view_rows.h"
#include "render/device.h"
#include "render/plot_surface.h"
#include "render/view_change.h"
#include "tests/render/image_window.h"
#include "tests/render/plotter.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

namespace curvix {

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kPans = 1000;

void BM_PanFiveGraphs(benchmark::State& state) {
  ImageWindow image(kWidth, kHeight);
  PlotSurface surface(&image);
  Plotter plotter;
  setRowValue(plotter.sheets.fdata.rows[kFdataNf], "5");
  // The press: a full plot, whose mapping the whole drag pans with.
  plotter.full(surface);
  const PlotState pressed = plotter.state;
  const View start = readView(plotter.sheets.gdata);
  const Point from{900, 500};
  std::vector<double> frames;
  frames.reserve(kPans);
  long allocated = 0;
  for (auto _ : state) {
    frames.clear();
    const long before = allocations.load();
    for (int i = 1; i <= kPans; ++i) {
      const auto begin = std::chrono::steady_clock::now();
      // The mouse moves back and forth over 200 pixels, as a hand dragging does.
      const Point to{from.x + (i % 200) - 100, from.y + (i % 50) - 25};
      writeView(plotter.sheets.gdata, panByPixels(start, pressed, from, to));
      plotter.full(surface);
      frames.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
              .count());
    }
    allocated += allocations.load() - before;
  }
  // The same number of plots of an unchanged view: what a click allocates already, so that the
  // difference is what the view change adds.
  const long beforeClicks = allocations.load();
  for (int i = 1; i <= kPans; ++i) plotter.full(surface);
  const long clicks = allocations.load() - beforeClicks;
  finishDrawing(surface);
  std::sort(frames.begin(), frames.end());
  state.counters["p50_ms"] = frames[frames.size() / 2];
  state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
  state.counters["allocs_per_frame"] = double(allocated) / (double(state.iterations()) * kPans);
  state.counters["allocs_per_click"] = double(clicks) / kPans;
}
BENCHMARK(BM_PanFiveGraphs)->Unit(benchmark::kMillisecond)->Iterations(1);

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
