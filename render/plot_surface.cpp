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
  return surface.medium == Medium::Screen || surface.colour == Colour::Full;
}

DrawTarget& target(PlotSurface& surface) {
  return surface.dc ? *surface.dc : nullTarget();
}

namespace {

bool inTable(Ink pen) {
  return indexOf(pen) >= 0 && indexOf(pen) < kPenCount;
}

bool inTable(Paper brush) {
  return indexOf(brush) >= 0 && indexOf(brush) < kBrushCount;
}

}  // namespace

void selectPen(PlotSurface& surface, Ink pen) {
  if (!inTable(pen) || !selectionAllowed(surface)) return;
  const std::optional<Pen>& made = surface.pens[indexOf(pen)];
  if (made) target(surface).selectPen(*made);
  surface.penIndex = pen;
}

void selectBrush(PlotSurface& surface, Paper brush) {
  if (!inTable(brush) || !selectionAllowed(surface)) return;
  const std::optional<Brush>& made = surface.brushes[indexOf(brush)];
  if (made) target(surface).selectBrush(*made);
  surface.brushIndex = brush;
}

void fillPanel(PlotSurface& surface, Paper brush) {
  if (!inTable(brush) || !selectionAllowed(surface)) return;
  selectBrush(surface, brush);
  const std::optional<Brush>& made = surface.brushes[indexOf(brush)];
  if (surface.clipRegion && made) target(surface).fillRect(*surface.clipRegion, *made);
}

namespace {

// Each edge is the integer product of percent and size, taken as a real, times 0.01, truncated.
// The product is formed in reals so that no percentage can overflow it; it is exact wherever the
// int product would have been.
int percentOf(double percent, int size) {
  return deviceUnits(percent * size * 0.01);
}

void placePanel(PlotSurface& s, const PanelPlace& place) {
  const int w = s.deviceWidth;
  const int h = s.deviceHeight;
  s.panelLeft = percentOf(place.left, w);
  s.panelRight = percentOf(place.right, w);
  s.panelTop = percentOf(100.0 - place.top, h);
  s.panelBottom = percentOf(100.0 - place.bottom, h);
  s.panelRect = Rect{s.panelLeft, s.panelTop, s.panelRight, s.panelBottom};
  s.panelWidth = s.panelRight - s.panelLeft;
  s.panelHeight = s.panelBottom - s.panelTop;
  // From the percentages, not the truncated edges.
  s.panelAspect =
      (double(place.top) - place.bottom) * s.deviceAspect / (double(place.right) - place.left);
  s.cursorX = s.lineStartX = s.panelLeft + s.charWidth;
  s.cursorY = s.panelTop + s.lineHeight;
  s.clipRegion = s.panelRect;
}

// The panel's brush and text colours go to the target without the selection test: in a
// black-and-white print the indices already name the white brush and black.
void useBrushAndTextColour(PlotSurface& s) {
  DrawTarget& t = target(s);
  if (const std::optional<Brush>& made = s.brushes[indexOf(s.brushIndex)]) t.selectBrush(*made);
  t.setBkColour(colourOf(s.brushIndex));
  t.setTextColour(colourOf(s.textColourIndex));
}

}  // namespace

void setPanel(PlotSurface& s, const PanelPlace& place, Clip clip) {
  placePanel(s, place);
  useBrushAndTextColour(s);
  target(s).setClip(clip == Clip::On ? &*s.clipRegion : nullptr);
  s.clipActive = clip;
}

void openPanel(PlotSurface& s, PanelSpec& spec, Decoration decoration) {
  if (selectionAllowed(s)) {
    s.brushIndex = spec.colours.brush;
    s.framePenIndex = spec.colours.framePen;
    s.penIndex = spec.colours.pen;
    s.textColourIndex = spec.colours.text;
  }
  placePanel(s, spec.place);
  useBrushAndTextColour(s);
  target(s).setClip(&*s.clipRegion);
  s.clipActive = Clip::On;
  s.cursorX = spec.cursorX;
  s.cursorY = spec.cursorY;
  if (decoration == Decoration::None) return;
  fillPanel(s, spec.colours.brush);
  drawBorder(s);
  s.cursorX = s.lineStartX = s.panelLeft + s.charWidth;
  s.cursorY = s.panelTop + s.lineHeight / 3;
  spec.cursorX = s.cursorX;
  spec.cursorY = s.cursorY;
}

void drawBorder(PlotSurface& s) {
  drawBorder(s, s.framePenIndex);
}

void drawBorder(PlotSurface& s, Ink pen) {
  // The outline lies on the panel's right and bottom edges, which its own clip region excludes.
  const bool wasClipping = s.clipActive == Clip::On;
  if (wasClipping) {
    target(s).setClip(nullptr);
    s.clipActive = Clip::Off;
  }
  const Ink kept = s.penIndex;
  selectPen(s, pen);
  target(s).rectangle(s.panelLeft, s.panelTop, s.panelRight, s.panelBottom);
  if (wasClipping) {
    s.clipActive = Clip::On;
    if (s.clipRegion) target(s).setClip(&*s.clipRegion);
  }
  selectPen(s, kept);
}

void setTextColours(PlotSurface& s) {
  target(s).setBkColour(colourOf(s.brushIndex));
  target(s).setTextColour(colourOf(s.textColourIndex));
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
