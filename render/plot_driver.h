// Draws a whole plot onto a surface, or, while the mouse moves over a plotted window,
// rewrites the read-out panel with the coordinates and the graph values under the mouse.
#pragma once

struct PlotSurface;

// Shell state that the driver reads and sets; one instance for the run.
struct PlotState {
  int plotted = 0;
  int mouseX = 0;
  int mouseY = 0;
};
PlotState& plotState();

void plotGraphs(PlotSurface& surface, int readout, int toPrinter);
