// Attaching a plot surface to a drawing target before a plot: the pens, brushes and font made for
// the screen target of its window, or, for a print, for the page of a print job that the caller
// opened; and releasing all of it afterwards.
#pragma once

#include "platform/printer.h"
#include "render/plot_surface.h"

namespace curvix {

// The pens of a printed plot, in device units.
constexpr int kPrinterPenWidth = 3;

// Takes the window's screen target, makes the pens, brushes and font for it and clears the
// client area to white.
void prepareDevice(PlotSurface& surface);
// The same, then the drawing moves onto the job's page (with black pens and the white brush
// only, in black and white) until finishDrawing. The job stays the caller's to finish.
void prepareDevice(PlotSurface& surface, PrintJob& job, Colour colour);
// Clears the window's client area as prepareDevice does and gives everything back: all that a
// print leaves on the window when its printer would not open.
void clearWindow(PlotSurface& surface);
// Remakes the 16 pens in the new width.
void setPenWidth(PlotSurface& surface, int width);
// Releases the drawing objects, leaves the page of a print and restores the screen state, then
// gives back the screen target.
void finishDrawing(PlotSurface& surface);

// A font of height and width in tenths of a point, sized for the target's resolution; width
// equal to height asks for the face's natural width. The target is left as it was.
FontRequest makeFont(DrawTarget& target, const char* face, int height, int width);

constexpr const char* kFontFace = "Times New Roman";

}  // namespace curvix
