// The world window of a plot mapped onto the current panel of a surface and back, and the pen and
// text placed at world points. The scales come from the panel's size, so the world window is set
// after the panel is made.
#pragma once

#include "render/plot_surface.h"

namespace curvix {

void setWorld(PlotSurface& surface, double xMin, double xMax, double yMin, double yMax,
              int pointCount);

// World to device adds 0.5 and truncates toward zero; results are clamped to the device limit.
int worldToDeviceX(const PlotSurface& surface, double x);
int worldToDeviceY(const PlotSurface& surface, double y);
// Clamp::AtPanelEdges: a device point on or beyond a panel edge gives that edge's world value.
enum class Clamp { Off, AtPanelEdges };
double deviceToWorldX(const PlotSurface& surface, int px, Clamp clamp);
double deviceToWorldY(const PlotSurface& surface, int py, Clamp clamp);
// The same on a panel and world kept apart from their surface (a plot's GraphMapping).
double deviceToWorldX(const PanelArea& panel, const WorldWindow& world, int px, Clamp clamp);
double deviceToWorldY(const PanelArea& panel, const WorldWindow& world, int py, Clamp clamp);

void moveToWorld(PlotSurface& surface, double x, double y);
void lineToWorld(PlotSurface& surface, double x, double y);
// The pixel the pen was last moved or drawn to, alone: a line from it one unit to the right,
// which leaves its own last point out. Nothing continues from a dot, so the target's pen is left
// where the line ends.
void dotAtPen(PlotSurface& surface);

// Where a text lies across from its x: starting there, centred on it, or ending there.
enum class Align { Left, Centre, Right };
// The text is centred vertically on y; the pen ends at its right end, at height y.
void drawTextAtWorld(PlotSurface& surface, double x, double y, Align align, const char* text);

}  // namespace curvix
