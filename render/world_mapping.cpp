#include "render/world_mapping.h"

#include <cstring>

#include "render/device_units.h"

void setWorld(PlotSurface& s, double xMin, double xMax, double yMin, double yMax, int pointCount) {
  s.xMin = xMin;
  s.xMax = xMax;
  s.yMin = yMin;
  s.yMax = yMax;
  s.pointCount = pointCount;
  s.xSpan = xMax - xMin;
  s.ySpan = yMax - yMin;
  // A zero span makes these infinite (and 0 x infinity NaN below); the conversions to device
  // units absorb both, so a degenerate world draws nothing sensible but never fails.
  s.xScale = (1 / s.xSpan) * s.panelWidth;
  s.yScale = (1 / s.ySpan) * s.panelHeight;
  s.worldAspect = s.xSpan * s.panelAspect / s.ySpan;
  s.charWidthWorld = s.charWidth / s.xScale;
  s.lineHeightWorld = s.lineHeight / s.yScale;
}

int worldToDeviceX(const PlotSurface& s, double x) {
  return deviceUnits((x - s.xMin) * s.xScale + s.panelLeft + 0.5);
}

int worldToDeviceY(const PlotSurface& s, double y) {
  return deviceUnits(s.panelBottom - (y - s.yMin) * s.yScale + 0.5);
}

double deviceToWorldX(const PlotSurface& s, int px, Clamp clamp) {
  if (clamp == Clamp::AtPanelEdges) {
    if (px <= s.panelLeft) return s.xMin;
    if (px >= s.panelRight) return s.xMax;
  }
  return (double(px) - s.panelLeft) / s.xScale + s.xMin;
}

double deviceToWorldY(const PlotSurface& s, int py, Clamp clamp) {
  if (clamp == Clamp::AtPanelEdges) {
    if (py <= s.panelTop) return s.yMax;
    if (py >= s.panelBottom) return s.yMin;
  }
  return s.yMin - (double(py) - s.panelBottom) / s.yScale;
}

namespace {

void placePen(PlotSurface& s, double x, double y) {
  s.penWorldX = x;
  s.penWorldY = y;
  s.penX = worldToDeviceX(s, x);
  s.penY = worldToDeviceY(s, y);
}

}  // namespace

void moveToWorld(PlotSurface& s, double x, double y) {
  placePen(s, x, y);
  target(s).moveTo(s.penX, s.penY);
}

void lineToWorld(PlotSurface& s, double x, double y) {
  placePen(s, x, y);
  target(s).lineTo(s.penX, s.penY);
}

void drawTextAtWorld(PlotSurface& s, double x, double y, Align align, const char* text) {
  setTextColours(s);
  const int length = static_cast<int>(std::strlen(text));
  s.textExtent = target(s).textExtent(text, length);
  const int w = s.textExtent.width;
  const int offset = align == Align::Left ? 0 : align == Align::Centre ? -(w / 2) : -w;
  const int px = worldToDeviceX(s, x);
  target(s).textOut(px + offset, worldToDeviceY(s, y) - s.lineHeight / 2, text, length);
  moveToWorld(s, s.xMin + (px + w + offset - s.panelLeft) / s.xScale, y);
}
