// Draws a whole plot onto a surface, or, while the mouse moves over a plotted window,
// rewrites the read-out panel with the coordinates and the graph values under the mouse.
#pragma once

class CurveSampler;
struct PlotSurface;

// Shell state that the driver reads and sets; one instance for the run.
struct PlotState {
  int plotted = 0;
  int mouseX = 0;
  int mouseY = 0;
};
PlotState& plotState();

// The pen of graphs 1 to 5 (graphPens[0] is graph 1's).
constexpr int kMaxGraphs = 5;
constexpr int graphPens[kMaxGraphs] = {13, 1, 2, 3, 11};

// readout 1 redraws only the read-out panel, and only after a full screen plot; toPrinter 1
// offers the plot to the default printer.
void plotGraphs(PlotSurface& surface, int readout, int toPrinter);
// The sampler's current graph from x0 to x1 as a polyline of n steps.
void plotCurve(PlotSurface& surface, CurveSampler& sampler, double x0, double x1, int n);
