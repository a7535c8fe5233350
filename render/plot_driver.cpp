#include "render/plot_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "calc/global_calculator.h"
#include "plotdata/curve_sampler.h"
#include "plotdata/param_sheet.h"
#include "render/axes.h"
#include "render/device.h"
#include "render/plot_progress.h"
#include "render/plot_surface.h"
#include "render/world_mapping.h"

PlotState& plotState() {
  static PlotState state;
  return state;
}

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

Layout layoutFor(int nf, int toPrinter) {
  nf = std::max(nf, kLowestLayoutCount);
  return Layout{84 - 3 * nf, nf == 1 ? 15 : 10, toPrinter ? 35 : 20};
}

// Names the panel's colours for the drawing that follows; nothing is selected.
void presetColours(PlotSurface& s, int brush, int framePen, int pen, int textColour) {
  if (!selectionAllowed(s)) return;
  s.brushIndex = brush;
  s.framePenIndex = framePen;
  s.penIndex = pen;
  s.textColourIndex = textColour;
}

void startPanelText(PlotSurface& s) {
  s.cursorX = s.lineStartX = s.panelLeft + s.charWidth;
  s.cursorY = s.panelTop + s.lineHeight / 3;
}

// The samples of a full plot's curves, counted for the progress reports.
struct SampleCount {
  PlotProgress* progress;
  std::int64_t done;
  std::int64_t total;
};

// False when the plot is to stop after the samples counted so far.
bool reportProgress(SampleCount& count) {
  if (count.progress->proceed(count.done, count.total) && !plotStopRequested()) return true;
  requestPlotStop();
  return false;
}

// plotCurve with the samples counted; false when the plot was stopped, after the last sample
// that was drawn.
bool drawCurve(PlotSurface& s, CurveSampler& sampler, double x0, double x1, int n,
               SampleCount* count) {
  const double step = (x1 - x0) / n;
  // A sample without a finite value has no place on the plot: the polyline breaks there and
  // the next finite sample starts a new piece with a move.
  bool joined = false;
  auto visit = [&](double x) {
    const double y = sampler.valueAt(x);
    if (!std::isfinite(x) || !std::isfinite(y)) {
      joined = false;
      return;
    }
    if (joined) {
      lineToWorld(s, x, y);
    } else {
      moveToWorld(s, x, y);
    }
    joined = true;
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

// The curves of a full plot, reported to the installed progress; false when they were stopped.
bool drawCurves(PlotSurface& s, CurveSampler& sampler) {
  const int nf = sampler.graphCount;
  PlotProgress* progress = plotProgress();
  SampleCount count{progress, 0, std::int64_t(std::max(nf, 0)) * (std::max(s.pointCount, 0) + 1)};
  if (progress) progress->begin(count.total);
  bool completed = true;
  for (int i = 1; i <= nf && completed; ++i) {
    sampler.graphIndex = i;
    clearVariables();
    selectPen(s, graphPens[i - 1]);
    completed = drawCurve(s, sampler, s.xMin, s.xMax, s.pointCount, progress ? &count : nullptr);
  }
  if (progress) progress->end();
  return completed;
}

void fullPlot(PlotSurface& s, CurveSampler& sampler, const Layout& l, int toPrinter) {
  const int nf = sampler.graphCount;
  const ParamSheet& fdata = fdataSheet();
  clearPlotStop();
  if (!prepareDevice(s, toPrinter)) return;

  presetColours(s, 6, 2, 1, 1);
  setPanel(s, 10, 75, l.base, l.k, 1);
  drawBorder(s, -1);
  drawAxes(s, gdataSheet());
  const PlotTitle title = placeTitle(s, gdataSheet());
  // A stopped plot keeps what it drew and is not a plot the read-out can work on.
  if (!drawCurves(s, sampler)) {
    if (toPrinter == 0) plotState().plotted = 0;
    return;
  }

  presetColours(s, 4, 12, 2, 2);
  setPanel(s, 77, 98, l.base, l.k - l.g, 1);
  fillPanel(s, 4);
  drawBorder(s, -1);
  startPanelText(s);
  for (int row = 1; row <= 5; ++row) {
    drawText(s, fdata.rows[row].line);
    newLine(s, 1);
  }

  presetColours(s, 3, 2, 1, 1);
  setPanel(s, 10, 75, l.k + 2, 90, 1);
  fillPanel(s, 3);
  drawBorder(s, -1);
  startPanelText(s);
  for (int i = 1; i <= nf; ++i) {
    if (selectionAllowed(s)) s.textColourIndex = graphPens[i - 1];
    drawText(s, fdata.rows[6 + i].line);
    newLine(s, 1);
  }
  // Last, so that no panel covers it, in the band above the legend that every layout leaves
  // free; the band stops above the rows a wide pen paints over the legend's top edge.
  drawTitle(s, title, s.panelTop - (s.penWidth - 1) / 2);

  if (toPrinter == 0) plotState().plotted = 1;
}

void readOut(PlotSurface& s, CurveSampler& sampler, const Layout& l, int toPrinter) {
  if (toPrinter != 0 || plotState().plotted == 0) return;
  const int nf = sampler.graphCount;
  presetColours(s, 6, 2, 1, 1);
  setPanel(s, 10, 75, l.base, l.k, 1);
  const double x = deviceToWorldX(s, plotState().mouseX, 1);
  const double y = deviceToWorldY(s, plotState().mouseY, 1);
  double f[kMaxGraphs] = {};
  for (int i = 1; i <= nf; ++i) {
    sampler.graphIndex = i;
    clearVariables();
    f[i - 1] = sampler.valueAt(x);
  }
  sampler.graphIndex = 1;
  clearVariables();
  double slope = 0, curvature = 0;
  if (nf == 1) {
    // Central differences with h = 0.001: 1 / (2h) is 500 and 1 / h^2 is 1000000.
    const double h = 0.001;
    const double fp = sampler.valueAt(x + h);
    const double fm = sampler.valueAt(x - h);
    slope = (fp - fm) * 500;
    curvature = (fp - 2 * f[0] + fm) * 1000000;
  }

  PanelSpec spec{77, 98, l.k - l.g + 2, 90, 2, 12, 1, 1, 1, 1};
  openPanel(s, spec, 1);
  printLine(s, "x = %.5f", x);
  printLine(s, "Y = %.5f", y);
  for (int i = 1; i <= nf; ++i) printLine(s, "f%d(x) = %.5f", i, f[i - 1]);
  if (nf == 1) {
    printLine(s, "f1'(x) = %.5f", slope);
    printLine(s, "f1\"(x) = %.5f", curvature);
  }
}

}  // namespace

void plotGraphs(PlotSurface& s, int readout, int toPrinter) {
  CurveSampler sampler(fdataSheet(), globalCalculator());
  const Layout layout = layoutFor(sampler.graphCount, toPrinter);
  if (toPrinter == 1) setPenWidth(s, 3);
  if (readout == 0) {
    fullPlot(s, sampler, layout, toPrinter);
  } else {
    readOut(s, sampler, layout, toPrinter);
  }
  if (toPrinter == 1) finishDrawing(s);
}

void plotCurve(PlotSurface& s, CurveSampler& sampler, double x0, double x1, int n) {
  drawCurve(s, sampler, x0, x1, n, nullptr);
}
