// The sampler is the hot path of plotting: every point of every curve writes and parses one
// statement text. Goal: under 1 microsecond per sample, formatting included.
#include <benchmark/benchmark.h>

#include "calc/calculator.h"
#include "plotdata/curve_sampler.h"

namespace {

void composeOnly(benchmark::State& state) {
  resetSheets();
  char text[kStatementCapacity];
  double x = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(composeStatement(text, fdataSheet(), 5, 1, x));
    x += 0.02;
  }
}
BENCHMARK(composeOnly);

// One default curve: 501 samples from 0 to 10, as a plot with the default sheets draws it.
void defaultCurve(benchmark::State& state) {
  resetSheets();
  CurveSampler sampler(fdataSheet());
  for (auto _ : state) {
    clearVariables();
    for (int i = 0; i <= 500; ++i) benchmark::DoNotOptimize(sampler.valueAt(i * 0.02));
  }
  state.SetItemsProcessed(state.iterations() * 501);
}
BENCHMARK(defaultCurve);

}  // namespace

BENCHMARK_MAIN();
