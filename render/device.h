// Attaching a plot surface to a drawing target before a plot: the pens, brushes and font made for
// the screen target of its window, or, for an accepted print request, for a one-page print job on
// the default printer; and releasing all of it afterwards.
#pragma once

#include "render/plot_surface.h"

// toPrinter 1 asks whether to print on the default printer and whether in colour. False when a
// print request ended with a note (no default printer, a printer that could not be opened): then
// nothing is to be drawn.
bool prepareDevice(PlotSurface& surface, int toPrinter);
// Remakes the 16 pens in the new width.
void setPenWidth(PlotSurface& surface, int width);
// Releases the drawing objects, ends an open print job and restores the screen state, then gives
// back the screen target.
void finishDrawing(PlotSurface& surface);

// A font of height and width in tenths of a point, sized for the target's resolution; width
// equal to height asks for the face's natural width. The target is left as it was.
FontRequest makeFont(DrawTarget& target, const char* face, int height, int width);

constexpr const char* kFontFace = "Times New Roman";
