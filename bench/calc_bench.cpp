// The cost of one plotted sample: the statement text written afresh as the sampler writes it
// (x, the five default parameter lines, the y1 line), then parsed and evaluated; beside it the
// same job done by muparser (a new expression set and evaluated per sample), and the pieces alone.
// A summary at the end gives nanoseconds per sample and the ratio to muparser.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "calc/calculator.h"
#include "plotdata/curve_sampler.h"
#include "plotdata/param_sheet.h"

namespace curvix {

namespace {

// The default sheet's graph 1 over the default x range [0, 10] with 500 steps.
constexpr int kSamples = 501;
constexpr double kXMin = 0.0;
constexpr double kXMax = 10.0;
constexpr const char* kParameterLines[] = {"a    = 1", "b    = 1", "c    = 1", "d    = 1",
                                           "e    = 1"};
constexpr const char* kFormulaLine = "y1   = sin(a*x)";
constexpr int kTextCapacity = kStatementCapacity;

double sampleX(int i) {
  return kXMin + i * (kXMax - kXMin) / (kSamples - 1);
}

// The lines after x, each followed by "," but the formula's.
int appendLines(char* out) {
  char* p = out;
  for (const char* line : kParameterLines) {
    const std::size_t length = std::strlen(line);
    std::memcpy(p, line, length);
    p += length;
    *p++ = ',';
  }
  const std::size_t length = std::strlen(kFormulaLine);
  std::memcpy(p, kFormulaLine, length + 1);
  return static_cast<int>(p + length - out);
}

// The default sheet's lines as literals, whatever the sheet holds.
int writeTextPrintf(const ParamSheet&, char* text, double x) {
  const int head = std::snprintf(text, kTextCapacity, "x = %18.14f,", x);
  return head + appendLines(text + head);
}

// The text exactly as the sampler writes it from `fdata`.
int writeTextSampler(const ParamSheet& fdata, char* text, double x) {
  return composeStatement(text, fdata, 5, 1, x);
}

// What a benchmark works on: the default sheets and a calculator of its own, on the heap since
// it is large for a stack.
struct Setup {
  Sheets sheets;
  std::unique_ptr<Calculator> calculator = std::make_unique<Calculator>();
};

void setSamplesCounter(benchmark::State& state) {
  // Shown as seconds per sample (for instance "612n" for 612 ns).
  state.counters["per_sample"] = benchmark::Counter(
      kSamples, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <int (*writeText)(const ParamSheet&, char*, double)>
void curvixSamples(benchmark::State& state) {
  const Setup setup;
  Calculator& calc = *setup.calculator;
  char text[kTextCapacity];
  for (auto _ : state) {
    for (int i = 0; i < kSamples; ++i) {
      const int length = writeText(setup.sheets.fdata, text, sampleX(i));
      const int failed = evaluateText(calc, text, length);
      const double y = variableValue(calc, variableCount(calc) - 1);
      benchmark::DoNotOptimize(failed);
      benchmark::DoNotOptimize(y);
    }
  }
  setSamplesCounter(state);
}

void BM_CurvixSampleSnprintf(benchmark::State& state) {
  curvixSamples<writeTextPrintf>(state);
}
void BM_CurvixSampleSampler(benchmark::State& state) {
  curvixSamples<writeTextSampler>(state);
}

// The whole sample through CurveSampler::valueAt, as the plot driver calls it.
void BM_CurveSamplerValueAt(benchmark::State& state) {
  const Setup setup;
  CurveSampler sampler(setup.sheets.fdata, *setup.calculator);
  for (auto _ : state) {
    for (int i = 0; i < kSamples; ++i) benchmark::DoNotOptimize(sampler.valueAt(sampleX(i)));
  }
  setSamplesCounter(state);
}

void BM_CurvixEvaluateOnly(benchmark::State& state) {
  const Setup setup;
  std::vector<std::string> texts;
  char text[kTextCapacity];
  for (int i = 0; i < kSamples; ++i) {
    writeTextPrintf(setup.sheets.fdata, text, sampleX(i));
    texts.emplace_back(text);
  }
  for (auto _ : state) {
    for (const std::string& t : texts) {
      benchmark::DoNotOptimize(
          evaluateText(*setup.calculator, t.c_str(), static_cast<int>(t.size())));
    }
  }
  setSamplesCounter(state);
}

template <int (*writeText)(const ParamSheet&, char*, double)>
void formatOnly(benchmark::State& state) {
  const Sheets sheets;
  char text[kTextCapacity];
  for (auto _ : state) {
    for (int i = 0; i < kSamples; ++i) {
      benchmark::DoNotOptimize(writeText(sheets.fdata, text, sampleX(i)));
      benchmark::ClobberMemory();
    }
  }
  setSamplesCounter(state);
}

void BM_FormatSnprintf(benchmark::State& state) {
  formatOnly<writeTextPrintf>(state);
}
void BM_FormatSampler(benchmark::State& state) {
  formatOnly<writeTextSampler>(state);
}

void BM_MuparserSample(benchmark::State& state) {
  double x = 0, a = 0, b = 0, c = 0, d = 0, e = 0, y1 = 0;
  mu::Parser parser;
  parser.DefineVar("x", &x);
  parser.DefineVar("a", &a);
  parser.DefineVar("b", &b);
  parser.DefineVar("c", &c);
  parser.DefineVar("d", &d);
  parser.DefineVar("e", &e);
  parser.DefineVar("y1", &y1);
  const Sheets sheets;
  char text[kTextCapacity];
  for (auto _ : state) {
    for (int i = 0; i < kSamples; ++i) {
      writeTextPrintf(sheets.fdata, text, sampleX(i));
      parser.SetExpr(text);
      parser.Eval();
      benchmark::DoNotOptimize(y1);
    }
  }
  setSamplesCounter(state);
}

BENCHMARK(BM_CurvixSampleSnprintf);
BENCHMARK(BM_CurvixSampleSampler);
BENCHMARK(BM_CurveSamplerValueAt);
BENCHMARK(BM_CurvixEvaluateOnly);
BENCHMARK(BM_FormatSnprintf);
BENCHMARK(BM_FormatSampler);
BENCHMARK(BM_MuparserSample);

// Both evaluators must compute the same curve, or the comparison means nothing. The calculator
// reads digits its own way, so x can differ from muparser's in the last bit.
bool sameCurves() {
  double x = 0, a = 0, b = 0, c = 0, d = 0, e = 0, y1 = 0;
  mu::Parser parser;
  for (auto [name, place] :
       {std::pair{"x", &x}, {"a", &a}, {"b", &b}, {"c", &c}, {"d", &d}, {"e", &e}, {"y1", &y1}}) {
    parser.DefineVar(name, place);
  }
  const Setup setup;
  Calculator& calc = *setup.calculator;
  char text[kTextCapacity];
  for (int i = 0; i < kSamples; ++i) {
    writeTextPrintf(setup.sheets.fdata, text, sampleX(i));
    parser.SetExpr(text);
    parser.Eval();
    const bool accepted = evaluateText(calc, text) == 0;
    if (!accepted || std::fabs(variableValue(calc, variableCount(calc) - 1) - y1) > 1e-14) {
      std::fprintf(stderr, "curves differ at %s\n", text);
      return false;
    }
    writeTextSampler(setup.sheets.fdata, text + 500, sampleX(i));
    if (std::strcmp(text, text + 500) != 0) {
      std::fprintf(stderr, "texts differ: %s | %s\n", text, text + 500);
      return false;
    }
  }
  return true;
}

// Keeps every run's time per sample for the summary; with repetitions, the median's.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if ((run.run_type == Run::RT_Iteration && run.iterations > 0) || median) {
        const double ns = run.GetAdjustedRealTime() * 1e9 /
                          benchmark::GetTimeUnitMultiplier(run.time_unit) / kSamples;
        if (median || medians_.count(run.run_name.function_name) == 0) {
          nsPerSample[run.run_name.function_name] = ns;
        }
        if (median) medians_[run.run_name.function_name] = true;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> nsPerSample;

 private:
  std::map<std::string, bool> medians_;
};

}  // namespace

// `calc_bench --curves=N` draws N default curves through CurveSampler::valueAt and exits: a run
// short and steady enough for callgrind, which counts the instructions of each sample with
//   valgrind --tool=callgrind --toggle-collect='curvix::CurveSampler::valueAt(double)' build/calc_bench
//   --curves=20
// (the total divided by 20 * 501 samples).
int drawCurves(int curves) {
  const Setup setup;
  CurveSampler sampler(setup.sheets.fdata, *setup.calculator);
  double sum = 0.0;
  for (int c = 0; c < curves; ++c) {
    clearVariables(*setup.calculator);
    for (int i = 0; i < kSamples; ++i) sum += sampler.valueAt(sampleX(i));
  }
  std::printf("%d samples, sum of values %.17g\n", curves * kSamples, sum);
  return 0;
}

}  // namespace curvix

using namespace curvix;

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], "--curves=", 9) == 0) {
    return drawCurves(std::atoi(argv[1] + 9));
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!sameCurves()) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& ns = reporter.nsPerSample;
  const auto get = [&](const char* name) {
    const auto found = ns.find(name);
    return found == ns.end() ? 0.0 : found->second;
  };
  const double muparser = get("BM_MuparserSample");
  std::printf("\nPer sample (text written afresh, parsed, evaluated):\n");
  for (const char* name :
       {"BM_CurvixSampleSnprintf", "BM_CurvixSampleSampler", "BM_CurveSamplerValueAt",
        "BM_CurvixEvaluateOnly", "BM_FormatSnprintf", "BM_FormatSampler", "BM_MuparserSample"}) {
    const double value = get(name);
    if (value == 0.0) continue;
    std::printf("  %-28s %9.1f ns", name, value);
    if (muparser > 0.0 && (std::strncmp(name, "BM_CurvixSample", 15) == 0 ||
                           std::strncmp(name, "BM_CurveSampler", 15) == 0)) {
      std::printf("   muparser / curvix = %.1fx", muparser / value);
    }
    std::printf("\n");
  }
  benchmark::Shutdown();
  return 0;
}
