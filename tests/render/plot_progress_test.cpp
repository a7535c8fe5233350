// The plot driver's progress reports on the recording screen: when they come, what they say,
// and that a stop leaves exactly the part drawn before it.
#include "render/plot_progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "calc/calculator.h"
#include "plotdata/curve_sampler.h"
#include "plotdata/param_sheet.h"
#include "render/plot_driver.h"
#include "tests/render/plotter.h"
#include "tests/render/screen_fixture.h"

namespace curvix {

namespace {

// Writes down every call; stops at report `stopAt` (1 for the first; 0 never), by its answer or
// by asking for a stop as a window would from inside the report.
class RecordingProgress : public PlotProgress {
 public:
  void begin(std::int64_t total) override { calls.push_back("begin " + std::to_string(total)); }
  bool proceed(std::int64_t done, std::int64_t total) override {
    calls.push_back("proceed " + std::to_string(done) + " " + std::to_string(total));
    ++reports;
    if (reports != stopAt) return true;
    if (byRequest) {
      requestStop();
      return true;
    }
    return false;
  }
  void end() override { calls.push_back("end"); }

  std::vector<std::string> calls;
  int reports = 0;
  int stopAt = 0;
  bool byRequest = false;
};

struct Progress : testing::Test {
  Progress() {
    resetSheets(plotter.sheets);
    clearVariables(*plotter.calculator);
    plotter.progress = &progress;
  }
  ~Progress() override { resetSheets(plotter.sheets); }

  // A full plot on a fresh 400 x 300 screen; its trace.
  std::string plot() {
    FakeWindow window(400, 300);
    PlotSurface surface(&window);
    plotter.full(surface);
    return window.screen.trace();
  }

  RecordingProgress progress;
  Plotter plotter;
};

int countOf(const std::string& trace, const std::string& piece, std::size_t from = 0) {
  int count = 0;
  for (std::size_t at = trace.find(piece, from); at != std::string::npos;
       at = trace.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

TEST_F(Progress, ReportsEveryChunkOfSamplesAndDrawsAsWithout) {
  struct Case {
    const char* nf;
    const char* n;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      // 501 samples: fewer than a chunk, no report at all.
      {"1", "500", {"begin 501", "end"}},
      // A chunk exactly, and one sample fewer.
      {"1", "4095", {"begin 4096", "proceed 4096 4096", "end"}},
      {"1", "4094", {"begin 4095", "end"}},
      // Two curves are counted as one run: 2 x 10001 samples.
      {"2",
       "10000",
       {"begin 20002", "proceed 4096 20002", "proceed 8192 20002", "proceed 12288 20002",
        "proceed 16384 20002", "end"}},
      // No curves: the run is empty.
      {"0", "10000", {"begin 0", "end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("nf ") + c.nf + ", n " + c.n);
    setRowValue(plotter.sheets.fdata.rows[kFdataNf], c.nf);
    setRowValue(plotter.sheets.gdata.rows[kGdataN], c.n);
    progress.calls.clear();
    const std::string reported = plot();
    EXPECT_EQ(progress.calls, c.calls);
    EXPECT_TRUE(plotter.state.plotted);
    EXPECT_FALSE(progress.stopRequested());

    plotter.progress = nullptr;
    EXPECT_EQ(plot(), reported) << "the same drawing with and without progress";
    plotter.progress = &progress;
  }
}

// nf 2, n 5000: 5001 samples of graph 1, then graph 2. The samples up to the stopping report
// are drawn; nothing after them, not even the parameter and legend panels.
TEST_F(Progress, StopKeepsExactlyTheSamplesDrawnBeforeIt) {
  struct Case {
    int stopAt;
    bool byRequest;
    int lines;  // LineTo of the curves
  };
  const Case cases[] = {
      {1, false, 4095},         // graph 1 up to its 4096th sample
      {1, true, 4095},          // the same, asked for from inside the report
      {2, false, 5000 + 3190},  // graph 1 whole, then 8192 - 5001 = 3191 samples of graph 2
  };
  setRowValue(plotter.sheets.fdata.rows[kFdataNf], "2");
  setRowValue(plotter.sheets.gdata.rows[kGdataN], "5000");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stopAt);
    progress.calls.clear();
    progress.reports = 0;
    progress.stopAt = c.stopAt;
    progress.byRequest = c.byRequest;
    plotter.state.plotted = true;  // from an earlier plot
    const std::string trace = plot();
    const std::size_t curves = trace.find("Pen 13\n");
    ASSERT_NE(curves, std::string::npos);
    EXPECT_EQ(countOf(trace, "\nLineTo ", curves), c.lines);
    EXPECT_EQ(countOf(trace, "\nMoveTo ", curves), c.stopAt);
    EXPECT_EQ(trace.find("a    = 1"), std::string::npos);
    EXPECT_EQ(trace.find("y1   = "), std::string::npos);
    EXPECT_EQ(progress.calls.size(), std::size_t(c.stopAt) + 2);
    EXPECT_EQ(progress.calls.back(), "end");
    EXPECT_TRUE(progress.stopRequested());
    EXPECT_FALSE(plotter.state.plotted) << "a stopped plot is no plot for the read-out";
  }
  // The next plot starts afresh and runs to its end.
  progress.stopAt = 0;
  const std::string whole = plot();
  EXPECT_FALSE(progress.stopRequested());
  EXPECT_NE(whole.find("a    = 1"), std::string::npos);
  EXPECT_TRUE(plotter.state.plotted);
}

// In the exact-curves mode a plot counts pixel columns, 260 a graph on the 400 x 300 screen,
// and reports after every chunk of evaluations, however the columns share them: a smooth graph
// takes about two samples a column and reports nothing; one that wiggles within every column
// takes up to 65 and reports several times. A stop ends the curves where they are.
TEST_F(Progress, ExactCurvesCountColumnsAndStop) {
  plotter.curves = CurveMode::Exact;
  setRowValue(plotter.sheets.fdata.rows[kFdataNf], "2");
  plot();
  EXPECT_EQ(progress.calls, (std::vector<std::string>{"begin 520", "end"}));

  // h is read before it is assigned: these graphs are sampled.
  setRowValue(plotter.sheets.fdata.rows[kFdataY1], "h + sin(1000*x)");
  progress.calls.clear();
  const std::string whole = plot();
  ASSERT_GT(progress.calls.size(), 3u);
  EXPECT_EQ(progress.calls.front(), "begin 520");
  EXPECT_EQ(progress.calls.back(), "end");
  long long last = 0;
  for (std::size_t i = 1; i + 1 < progress.calls.size(); ++i) {
    long long done = 0, total = 0;
    ASSERT_EQ(std::sscanf(progress.calls[i].c_str(), "proceed %lld %lld", &done, &total), 2);
    EXPECT_GT(done, last);
    EXPECT_LT(done, 260) << "graph 1 alone wiggles";
    EXPECT_EQ(total, 520);
    last = done;
  }
  EXPECT_TRUE(plotter.state.plotted);

  progress.calls.clear();
  progress.reports = 0;
  progress.stopAt = 1;
  const std::string stopped = plot();
  EXPECT_TRUE(progress.stopRequested());
  EXPECT_FALSE(plotter.state.plotted);
  EXPECT_EQ(stopped.find("a    = 1"), std::string::npos);
  EXPECT_LT(countOf(stopped, "\nLineTo "), countOf(whole, "\nLineTo "));
}

TEST_F(Progress, ReadOutAndPlotCurveReportNothing) {
  setRowValue(plotter.sheets.gdata.rows[kGdataN], "100000");
  FakeWindow window(400, 300);
  PlotSurface surface(&window);
  plotter.full(surface);
  progress.calls.clear();
  plotter.mouse = {100, 100};
  plotter.readOut(surface);
  CurveSampler sampler(plotter.sheets.fdata, *plotter.calculator);
  sampler.graphIndex = 1;
  plotCurve(surface, sampler, 0, 10, 100000);
  EXPECT_TRUE(progress.calls.empty());
}

}  // namespace

}  // namespace curvix
