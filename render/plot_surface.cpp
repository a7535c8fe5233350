#include "render/plot_surface.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "render/device_units.h"
#include "render/null_target.h"

PlotSurface::~PlotSurface() {
  DrawTarget* screen = printerDc ? screenDc : dc;
  if (window && screen) window->releaseScreenTarget(screen);
}

bool selectionAllowed(const PlotSurface& surface) {
  return surface.printMode == 0 || surface.colourOutput == 1;
}

DrawTarget& target(PlotSurface& surface) {
  return surface.dc ? *surface.dc : nullTarget();
}

void selectPen(PlotSurface& surface, int index) {
  if (index < 0 || index >= kPenCount || !selectionAllowed(surface)) return;
  if (surface.pens[index]) target(surface).selectPen(*surface.pens[index]);
  surface.penIndex = index;
}

void selectBrush(PlotSurface& surface, int index) {
  if (index < 0 || index >= kBrushCount || !selectionAllowed(surface)) return;
  if (surface.brushes[index]) target(surface).selectBrush(*surface.brushes[index]);
  surface.brushIndex = index;
}

void fillPanel(PlotSurface& surface, int index) {
  if (index < 0 || index >= kBrushCount || !selectionAllowed(surface)) return;
  selectBrush(surface, index);
  if (surface.clipRegion && surface.brushes[index]) {
    target(surface).fillRect(*surface.clipRegion, *surface.brushes[index]);
  }
}

namespace {

// Each edge is the integer product of percent and size, taken as a real, times 0.01, truncated.
// The product is formed in reals so that no percentage can overflow it; it is exact wherever the
// int product would have been.
int percentOf(double percent, int size) {
  return deviceUnits(percent * size * 0.01);
}

void placePanel(PlotSurface& s, int leftPercent, int rightPercent, int bottomPercent,
                int topPercent) {
  const int w = s.deviceWidth;
  const int h = s.deviceHeight;
  s.panelLeft = percentOf(leftPercent, w);
  s.panelRight = percentOf(rightPercent, w);
  s.panelTop = percentOf(100.0 - topPercent, h);
  s.panelBottom = percentOf(100.0 - bottomPercent, h);
  s.panelRect = Rect{s.panelLeft, s.panelTop, s.panelRight, s.panelBottom};
  s.panelWidth = s.panelRight - s.panelLeft;
  s.panelHeight = s.panelBottom - s.panelTop;
  // From the percentages, not the truncated edges.
  s.panelAspect =
      (double(topPercent) - bottomPercent) * s.deviceAspect / (double(rightPercent) - leftPercent);
  s.cursorX = s.lineStartX = s.panelLeft + s.charWidth;
  s.cursorY = s.panelTop + s.lineHeight;
  s.clipRegion = s.panelRect;
}

// The panel's brush and text colours go to the target without the selection test: in a
// black-and-white print the indices already name the white brush and black.
void useBrushAndTextColour(PlotSurface& s) {
  DrawTarget& t = target(s);
  if (s.brushes[s.brushIndex]) t.selectBrush(*s.brushes[s.brushIndex]);
  t.setBkColour(brushColours[s.brushIndex]);
  t.setTextColour(penColours[s.textColourIndex]);
}

}  // namespace

void setPanel(PlotSurface& s, int leftPercent, int rightPercent, int bottomPercent, int topPercent,
              int clip) {
  placePanel(s, leftPercent, rightPercent, bottomPercent, topPercent);
  useBrushAndTextColour(s);
  target(s).setClip(clip ? &*s.clipRegion : nullptr);
  s.clipActive = clip ? 1 : 0;
}

void openPanel(PlotSurface& s, PanelSpec& spec, int decorate) {
  if (selectionAllowed(s)) {
    s.brushIndex = spec.brushIndex;
    s.framePenIndex = spec.framePenIndex;
    s.penIndex = spec.penIndex;
    s.textColourIndex = spec.textColourIndex;
  }
  placePanel(s, spec.leftPercent, spec.rightPercent, spec.bottomPercent, spec.topPercent);
  useBrushAndTextColour(s);
  target(s).setClip(&*s.clipRegion);
  s.clipActive = 1;
  s.cursorX = spec.cursorX;
  s.cursorY = spec.cursorY;
  if (decorate == 0) return;
  fillPanel(s, spec.brushIndex);
  drawBorder(s, -1);
  s.cursorX = s.lineStartX = s.panelLeft + s.charWidth;
  s.cursorY = s.panelTop + s.lineHeight / 3;
  spec.cursorX = s.cursorX;
  spec.cursorY = s.cursorY;
}

void drawBorder(PlotSurface& s, int index) {
  // The outline lies on the panel's right and bottom edges, which its own clip region excludes.
  const bool wasClipping = s.clipActive == 1;
  if (wasClipping) {
    target(s).setClip(nullptr);
    s.clipActive = 0;
  }
  const int kept = s.penIndex;
  selectPen(s, index == -1 ? s.framePenIndex : index);
  target(s).rectangle(s.panelLeft, s.panelTop, s.panelRight, s.panelBottom);
  if (wasClipping) {
    s.clipActive = 1;
    if (s.clipRegion) target(s).setClip(&*s.clipRegion);
  }
  selectPen(s, kept);
}

void setTextColours(PlotSurface& s) {
  target(s).setBkColour(brushColours[s.brushIndex]);
  target(s).setTextColour(penColours[s.textColourIndex]);
}

void drawText(PlotSurface& s, const char* text) {
  setTextColours(s);
  const int length = static_cast<int>(std::strlen(text));
  s.textExtent = target(s).textExtent(text, length);
  target(s).textOut(s.cursorX, s.cursorY, text, length);
  s.cursorX += s.textExtent.width;
}

void newLine(PlotSurface& s, int count) {
  s.cursorX = s.lineStartX;
  if (count != 0) {
    s.cursorY += count * s.lineHeight;
  } else {
    s.cursorY = s.panelTop + s.lineHeight;
  }
}

void printLine(PlotSurface& s, const char* format, ...) {
  char line[kPrintLineLength + 1];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  setTextColours(s);
  const int length = static_cast<int>(std::strlen(line));
  s.textExtent = target(s).textExtent(line, length);
  target(s).textOut(s.cursorX, s.cursorY, line, length);
  s.cursorY += s.lineHeight;
  s.cursorX = s.lineStartX;
}
