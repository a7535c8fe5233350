// Plots as the programs ask for them, on the process-wide sheets and calculator, with the plot
// state and the mouse position that a window keeps between its plots.
#pragma once

#include "calc/global_calculator.h"
#include "plotdata/param_sheet.h"
#include "render/plot_driver.h"

struct Plotter {
  PlotRequest request(PlotMode mode, Medium medium = Medium::Screen) {
    return PlotRequest{.fdata = fdataSheet(),
                       .gdata = gdataSheet(),
                       .calculator = globalCalculator(),
                       .state = state,
                       .medium = medium,
                       .mode = mode,
                       .mouse = mouse,
                       .progress = progress};
  }
  // A click in the plot window.
  void full(PlotSurface& surface) { plotGraphs(surface, request(PlotMode::Full)); }
  // A mouse move to `mouse`.
  void readOut(PlotSurface& surface) { plotGraphs(surface, request(PlotMode::Readout)); }
  void readOut(PlotSurface& surface, Point at) {
    mouse = at;
    readOut(surface);
  }

  PlotState state;
  Point mouse;
  PlotProgress* progress = nullptr;
};
