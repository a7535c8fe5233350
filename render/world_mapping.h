// The world window of a plot mapped onto the current panel of a surface and back, and the pen and
// text placed at world points. The scales come from the panel's size, so the world window is set
// after the panel is made.
#pragma once

#include "render/plot_surface.h"

void setWorld(PlotSurface& surface, double xMin, double xMax, double yMin, double yMax,
              int pointCount);

// World to device adds 0.5 and truncates toward zero; results are clamped to the device limit.
int worldToDeviceX(const PlotSurface& surface, double x);
int worldToDeviceY(const PlotSurface& surface, double y);
// With clamp 1 a device point on or beyond a panel edge gives that edge's world value.
double deviceToWorldX(const PlotSurface& surface, int px, int clamp);
double deviceToWorldY(const PlotSurface& surface, int py, int clamp);

void moveToWorld(PlotSurface& surface, double x, double y);
void lineToWorld(PlotSurface& surface, double x, double y);

enum TextAlignment { kAlignLeft = 1, kAlignCentre = 2, kAlignRight = 3 };
// The text is centred vertically on y; the pen ends at its right end, at height y.
void drawTextAtWorld(PlotSurface& surface, double x, double y, int alignment, const char* text);
