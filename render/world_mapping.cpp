/*
 * Converts between world coordinates and device units, and keeps the surface's pen position in
 * step with the target's when moving or drawing to world points. setWorld stores the scales that
 * the conversions in both directions share, so placing another panel afterwards leaves them out of
 * date until it is called again. The overloads taking a surface forward to those taking a panel
 * and world, so live and saved mappings give the same results.
 */
#include "render/world_mapping.h"

#include <cstring>

#include "render/device_units.h"

namespace curvix {

void setWorld(PlotSurface& s, double xMin, double xMax, double yMin, double yMax, int pointCount) {
  s.world.xMin = xMin;
  s.world.xMax = xMax;
  s.world.yMin = yMin;
  s.world.yMax = yMax;
  s.world.pointCount = pointCount;
  s.world.xSpan = xMax - xMin;
  s.world.ySpan = yMax - yMin;
  // A zero span makes these infinite (and 0 x infinity NaN below); the conversions to device
  // units absorb both, so a degenerate world draws nothing sensible but never fails.
  s.world.xScale = (1 / s.world.xSpan) * s.panel.width;
  s.world.yScale = (1 / s.world.ySpan) * s.panel.height;
  s.world.aspect = s.world.xSpan * s.panel.aspect / s.world.ySpan;
  // The font metrics must already be set, since the character and line sizes are fixed here.
  s.world.charWidth = s.text.charWidth / s.world.xScale;
  s.world.lineHeight = s.text.lineHeight / s.world.yScale;
}

int worldToDeviceX(const PlotSurface& s, double x) {
  // With left 100, xMin 0 and 50 units per world unit, x = 1.3 gives 165.5 and so pixel 165.
  return deviceUnits((x - s.world.xMin) * s.world.xScale + s.panel.left + 0.5);
}

int worldToDeviceY(const PlotSurface& s, double y) {
  // Subtracted from the bottom because device y grows downward: yMin lands on the bottom edge.
  return deviceUnits(s.panel.bottom - (y - s.world.yMin) * s.world.yScale + 0.5);
}

double deviceToWorldX(const PlotSurface& s, int px, Clamp clamp) {
  return deviceToWorldX(s.panel, s.world, px, clamp);
}

double deviceToWorldY(const PlotSurface& s, int py, Clamp clamp) {
  return deviceToWorldY(s.panel, s.world, py, clamp);
}

double deviceToWorldX(const PanelArea& panel, const WorldWindow& world, int px, Clamp clamp) {
  // Returning the stored limits gives the exact ends, free of the rounding in the division below.
  if (clamp == Clamp::AtPanelEdges) {
    if (px <= panel.left) return world.xMin;
    if (px >= panel.right) return world.xMax;
  }
  return (double(px) - panel.left) / world.xScale + world.xMin;
}

double deviceToWorldY(const PanelArea& panel, const WorldWindow& world, int py, Clamp clamp) {
  if (clamp == Clamp::AtPanelEdges) {
    if (py <= panel.top) return world.yMax;
    if (py >= panel.bottom) return world.yMin;
  }
  // With bottom 300, yMin 0 and 20 units per world unit, pixel 240 gives 0 + 60 / 20 = 3.
  return world.yMin - (double(py) - panel.bottom) / world.yScale;
}

namespace {

void placePen(PlotSurface& s, double x, double y) {
  s.pen.worldX = x;
  s.pen.worldY = y;
  // The device position is kept beside the world one so that dotAtPen can reuse it without
  // converting again.
  s.pen.x = worldToDeviceX(s, x);
  s.pen.y = worldToDeviceY(s, y);
}

}  // namespace

void moveToWorld(PlotSurface& s, double x, double y) {
  placePen(s, x, y);
  target(s).moveTo(s.pen.x, s.pen.y);
}

void lineToWorld(PlotSurface& s, double x, double y) {
  placePen(s, x, y);
  target(s).lineTo(s.pen.x, s.pen.y);
}

void dotAtPen(PlotSurface& s) {
  target(s).lineTo(s.pen.x + 1, s.pen.y);
}

void drawTextAtWorld(PlotSurface& s, double x, double y, Align align, const char* text) {
  setTextColours(s);
  const int length = static_cast<int>(std::strlen(text));
  s.text.extent = target(s).textExtent(text, length);
  const int w = s.text.extent.width;
  // The halving is on whole units: a width of 41 shifts a centred text left by 20.
  const int offset = align == Align::Left ? 0 : align == Align::Centre ? -(w / 2) : -w;
  const int px = worldToDeviceX(s, x);
  target(s).textOut(px + offset, worldToDeviceY(s, y) - s.text.lineHeight / 2, text, length);
  // The right end is turned back into a world x because moveToWorld takes world points; text
  // starting at pixel 120 and 40 wide leaves the pen at 160.
  moveToWorld(s, s.world.xMin + (px + w + offset - s.panel.left) / s.world.xScale, y);
}

}  // namespace curvix
