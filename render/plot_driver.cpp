#include "render/plot_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "calc/calculator.h"
#include "plotdata/curve_sampler.h"
#include "plotdata/param_sheet.h"
#include "render/axes.h"
#include "render/curve_pen.h"
#include "render/curve_work.h"
#include "render/device.h"
#include "render/exact_curves.h"
#include "render/plot_progress.h"
#include "render/plot_surface.h"
#include "render/world_mapping.h"

namespace curvix {

namespace {

// The graph count has no lower bound; below this every panel lies far outside the target
// anyway, and the bound keeps the percentages (3 per graph) inside int.
constexpr int kLowestLayoutCount = -1000000;

// Percentages of the panels for nf graphs: each graph fewer raises the graph panel's top by 3.
struct Layout {
  int k;     // top of the graph panel
  int g;     // how far the parameter panel's top lies below k
  int base;  // bottom of the graph and parameter panels
};

Layout layoutFor(int nf, Medium medium) {
  nf = std::max(nf, kLowestLayoutCount);
  return Layout{
      .k = 84 - 3 * nf, .g = nf == 1 ? 15 : 10, .base = medium == Medium::Printer ? 35 : 20};
}

// The panels, in the order a full plot draws them; the read-out panel replaces the parameter
// panel's upper part. Places are percentages of the target (PanelPlace).
PanelPlace graphPanel(const Layout& l) {
  return PanelPlace{.left = 10, .right = 75, .bottom = l.base, .top = l.k};
}
PanelPlace parameterPanel(const Layout& l) {
  return PanelPlace{.left = 77, .right = 98, .bottom = l.base, .top = l.k - l.g};
}
PanelPlace legendPanel(const Layout& l) {
  return PanelPlace{.left = 10, .right = 75, .bottom = l.k + 2, .top = 90};
}
PanelPlace readoutPanel(const Layout& l) {
  return PanelPlace{.left = 77, .right = 98, .bottom = l.k - l.g + 2, .top = 90};
}

constexpr PanelColours kGraphColours{.brush = Paper::GraphPanel,
                                     .framePen = Ink::DarkGreen,
                                     .pen = Ink::DarkBlue,
                                     .text = Ink::DarkBlue};
constexpr PanelColours kParameterColours{.brush = Paper::Parameters,
                                         .framePen = Ink::Cyan,
                                         .pen = Ink::DarkGreen,
                                         .text = Ink::DarkGreen};
constexpr PanelColours kLegendColours{.brush = Paper::Legend,
                                      .framePen = Ink::DarkGreen,
                                      .pen = Ink::DarkBlue,
                                      .text = Ink::DarkBlue};
constexpr PanelColours kReadoutColours{
    .brush = Paper::Readout, .framePen = Ink::Cyan, .pen = Ink::DarkBlue, .text = Ink::DarkBlue};

// Names the panel's colours for the drawing that follows; nothing is selected.
void presetColours(PlotSurface& s, const PanelColours& colours) {
  if (selectionAllowed(s)) s.colours = colours;
}

void startPanelText(PlotSurface& s) {
  s.text.cursorX = s.text.lineStartX = s.panel.left + s.text.charWidth;
  s.text.cursorY = s.panel.top + s.text.lineHeight / 3;
}

// The samples of a full plot's curves, counted for the progress reports.
struct SampleCount {
  PlotProgress* progress;
  std::int64_t done;
  std::int64_t total;
};

// False when the plot is to stop after the samples counted so far.
bool reportProgress(SampleCount& count) {
  PlotProgress& progress = *count.progress;
  if (progress.proceed(count.done, count.total) && !progress.stopRequested()) return true;
  progress.requestStop();
  return false;
}

// plotCurve with the samples counted; false when the plot was stopped, after the last sample
// that was drawn.
bool drawCurve(PlotSurface& s, CurveSampler& sampler, double x0, double x1, int n,
               SampleCount* count) {
  const double step = (x1 - x0) / n;
  CurvePen pen;
  auto visit = [&](double x) {
    const double y = sampler.valueAt(x);
    penSample(s, pen, x, y, sampleKind(sampler, y));
  };
  auto counted = [&] {
    return count == nullptr || ++count->done % kProgressChunk != 0 || reportProgress(*count);
  };
  visit(x0);
  if (!counted()) return false;
  for (std::int64_t i = 1; i <= n; ++i) {
    visit(double(i) * step + x0);
    if (!counted()) return false;
  }
  return true;
}

// The curves of a full plot, reported to the progress; false when they were stopped.
bool drawSampledCurves(PlotSurface& s, CurveSampler& sampler, PlotProgress* progress) {
  const int nf = sampler.graphCount;
  SampleCount count{progress, 0,
                    std::int64_t(std::max(nf, 0)) * (std::max(s.world.pointCount, 0) + 1)};
  if (progress) progress->begin(count.total);
  bool completed = true;
  for (int i = 1; i <= nf && completed; ++i) {
    sampler.graphIndex = i;
    clearVariables(sampler.calculator);
    selectPen(s, kGraphPens[i - 1]);
    completed = drawCurve(s, sampler, s.world.xMin, s.world.xMax, s.world.pointCount,
                          progress ? &count : nullptr);
  }
  if (progress) progress->end();
  return completed;
}

// The same in the exact-curves mode, whose progress counts pixel columns.
bool drawExactCurves(PlotSurface& s, CurveSampler& sampler, const PlotRequest& r) {
  const int nf = sampler.graphCount;
  CurveWork work{.progress = r.progress,
                 .columnsTotal = std::int64_t(std::max(nf, 0)) * s.panel.width};
  if (r.progress) r.progress->begin(work.columnsTotal);
  bool completed = true;
  for (int i = 1; i <= nf && completed; ++i) {
    sampler.graphIndex = i;
    clearVariables(sampler.calculator);
    selectPen(s, kGraphPens[i - 1]);
    completed = drawExactCurve(s, r.fdata, sampler, work);
  }
  if (r.progress) r.progress->end();
  if (r.counts) {
    r.counts->enclosures += work.enclosures;
    r.counts->samples += work.samples;
  }
  return completed;
}

bool drawCurves(PlotSurface& s, CurveSampler& sampler, const PlotRequest& r) {
  if (r.curves == CurveMode::Exact && exactCurvesFit(s)) return drawExactCurves(s, sampler, r);
  return drawSampledCurves(s, sampler, r.progress);
}

void fullPlot(PlotSurface& s, CurveSampler& sampler, const Layout& l, const PlotRequest& r) {
  const int nf = sampler.graphCount;
  const ParamSheet& fdata = r.fdata;
  if (r.progress) r.progress->clearStop();
  if (r.medium == Medium::Printer && r.page) {
    prepareDevice(s, *r.page, r.colour);
  } else {
    prepareDevice(s);
  }

  presetColours(s, kGraphColours);
  setPanel(s, graphPanel(l), Clip::On);
  drawBorder(s);
  drawAxes(s, r.gdata);
  const PlotTitle title = placeTitle(s, r.gdata);
  // A stopped plot keeps what it drew and is not a plot the read-out can work on.
  if (!drawCurves(s, sampler, r)) {
    if (r.medium == Medium::Screen) r.state.plotted = false;
    return;
  }
  if (r.medium == Medium::Screen) {
    r.state.graphPanel = s.panel;
    r.state.graphWorld = s.world;
  }

  presetColours(s, kParameterColours);
  setPanel(s, parameterPanel(l), Clip::On);
  fillPanel(s, kParameterColours.brush);
  drawBorder(s);
  startPanelText(s);
  // The parameter rows a to e, which end where nf begins.
  for (int row = kFdataA; row < kFdataNf; ++row) {
    drawText(s, fdata.rows[row].line);
    newLine(s, 1);
  }

  presetColours(s, kLegendColours);
  setPanel(s, legendPanel(l), Clip::On);
  fillPanel(s, kLegendColours.brush);
  drawBorder(s);
  startPanelText(s);
  for (int i = 1; i <= nf; ++i) {
    if (selectionAllowed(s)) s.colours.text = kGraphPens[i - 1];
    drawText(s, fdata.rows[kFdataY1 + i - 1].line);
    newLine(s, 1);
  }
  // Last, so that no panel covers it, in the band above the legend that every layout leaves
  // free; the band stops above the rows a wide pen paints over the legend's top edge.
  drawTitle(s, title, s.panel.top - (s.tools.penWidth - 1) / 2);

  if (r.medium == Medium::Screen) r.state.plotted = true;
}

// A graph's value at one x as the read-out shows it: the number, or the calculator's report when
// the sample failed.
struct ReadValue {
  double value = 0;
  char failure[kPrintLineLength + 1] = "";  // empty when the sample did not fail
};

ReadValue readValue(CurveSampler& sampler, double x) {
  ReadValue read;
  read.value = sampler.valueAt(x);
  // Copied: a syntax error's message is rewritten by the calculator's next one.
  if (sampler.failure) std::snprintf(read.failure, sizeof read.failure, "%s", sampler.failure);
  return read;
}

// The first failure among the samples a derived value needs; null when none failed.
const char* firstFailure(std::initializer_list<const ReadValue*> needed) {
  for (const ReadValue* read : needed) {
    if (read->failure[0] != '\0') return read->failure;
  }
  return nullptr;
}

// A line of the read-out: "label = number", or "label = report" for a failed sample.
void printValue(PlotSurface& s, const char* label, double value, const char* failure) {
  if (failure) {
    printLine(s, "%s = %s", label, failure);
  } else {
    printLine(s, "%s = %.5f", label, value);
  }
}

void readOut(PlotSurface& s, CurveSampler& sampler, const Layout& l, const PlotRequest& r) {
  if (r.medium != Medium::Screen || !r.state.plotted) return;
  const int nf = sampler.graphCount;
  presetColours(s, kGraphColours);
  setPanel(s, graphPanel(l), Clip::On);
  const double x = deviceToWorldX(s, r.mouse.x, Clamp::AtPanelEdges);
  const double y = deviceToWorldY(s, r.mouse.y, Clamp::AtPanelEdges);
  ReadValue f[kMaxGraphs];
  for (int i = 1; i <= nf; ++i) {
    sampler.graphIndex = i;
    clearVariables(sampler.calculator);
    f[i - 1] = readValue(sampler, x);
  }
  sampler.graphIndex = 1;
  clearVariables(sampler.calculator);
  double slope = 0, curvature = 0;
  ReadValue fp, fm;
  if (nf == 1) {
    // Central differences with h = 0.001: 1 / (2h) is 500 and 1 / h^2 is 1000000.
    const double h = 0.001;
    fp = readValue(sampler, x + h);
    fm = readValue(sampler, x - h);
    slope = (fp.value - fm.value) * 500;
    curvature = (fp.value - 2 * f[0].value + fm.value) * 1000000;
  }

  PanelSpec spec{.place = readoutPanel(l), .colours = kReadoutColours, .cursorX = 1, .cursorY = 1};
  openPanel(s, spec, Decoration::FillAndFrame);
  printLine(s, "x = %.5f", x);
  printLine(s, "Y = %.5f", y);
  for (int i = 1; i <= nf; ++i) {
    char label[8];
    std::snprintf(label, sizeof label, "f%d(x)", i);
    printValue(s, label, f[i - 1].value, firstFailure({&f[i - 1]}));
  }
  if (nf == 1) {
    printValue(s, "f1'(x)", slope, firstFailure({&fp, &fm}));
    printValue(s, "f1\"(x)", curvature, firstFailure({&f[0], &fp, &fm}));
  }
}

}  // namespace

void plotGraphs(PlotSurface& s, const PlotRequest& request) {
  CurveSampler sampler(request.fdata, request.calculator);
  const Layout layout = layoutFor(sampler.graphCount, request.medium);
  const bool toPrinter = request.medium == Medium::Printer;
  if (toPrinter) setPenWidth(s, kPrinterPenWidth);
  if (request.mode == PlotMode::Full) {
    fullPlot(s, sampler, layout, request);
  } else {
    readOut(s, sampler, layout, request);
  }
  if (toPrinter) finishDrawing(s);
}

void plotCurve(PlotSurface& s, CurveSampler& sampler, double x0, double x1, int n) {
  drawCurve(s, sampler, x0, x1, n, nullptr);
}

}  // namespace curvix
