// Plots as the programs ask for them, on sheets and a calculator of the plotter's own, with the
// plot state and the mouse position that a window keeps between its plots.
#pragma once

#include <memory>

#include "calc/calculator.h"
#include "plotdata/param_sheet.h"
#include "render/plot_driver.h"

namespace curvix {

struct Plotter {
  PlotRequest request(PlotMode mode, Medium medium = Medium::Screen) {
    return PlotRequest{.fdata = sheets.fdata,
                       .gdata = sheets.gdata,
                       .calculator = *calculator,
                       .state = state,
                       .medium = medium,
                       .mode = mode,
                       .mouse = mouse,
                       .progress = progress,
                       .curves = curves,
                       .counts = counts};
  }
  // A click in the plot window.
  void full(PlotSurface& surface) { plotGraphs(surface, request(PlotMode::Full)); }
  // A mouse move to `mouse`.
  void readOut(PlotSurface& surface) { plotGraphs(surface, request(PlotMode::Readout)); }
  void readOut(PlotSurface& surface, Point at) {
    mouse = at;
    readOut(surface);
  }

  Sheets sheets;
  // About 105 KB: on the heap, so that a plotter may live on a test's stack.
  std::unique_ptr<Calculator> calculator = std::make_unique<Calculator>();
  PlotState state;
  Point mouse;
  PlotProgress* progress = nullptr;
  CurveMode curves = CurveMode::Sampled;
  ExactCurveCounts* counts = nullptr;
};

}  // namespace curvix
