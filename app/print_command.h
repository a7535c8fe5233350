// Plot > Print around the plot driver: the default printer and the questions whether to print
// on it and whether in colour, the one-page job on it, and the note that says how it ended. The
// boxes are the window's, which the plot of a declined print goes onto.
#pragma once

#include "platform/printer.h"
#include "platform/window.h"
#include "render/plot_driver.h"

namespace curvix {

// How a print request ended.
enum class PrintEnd {
  NoteOnly,  // with a note before anything was printed: no default printer, or it did not open
  Plotted,   // the plot went onto the page, or onto the window when printing was declined
};

// Prints the plot of `request` (its medium, page and colour are set here) with `surface` on
// `window`; without printer access there is no default printer.
PrintEnd printPlot(PlotSurface& surface, Window& window, Printers* printers, PlotRequest request);

}  // namespace curvix
