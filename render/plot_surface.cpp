/*
 * Drawing calls here go through target(), which falls back to a null target, so callers need no
 * test for a missing one. setPanel and openPanel both use placePanel to turn percentages into
 * device edges, reset the text cursor and renew the clip region; fills, borders and text then work
 * from that shared state. Pen and brush changes pass one gate, selectionAllowed, which a
 * black-and-white print closes. Device size and font metrics must be in the surface before a panel
 * is placed, because its edges and cursor are computed from them once.
 */
#include "render/plot_surface.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "render/device_units.h"
#include "render/null_target.h"

namespace curvix {

PlotSurface::~PlotSurface() {
  // While a page is in use, dc is the printer's target, so the one to give back to the window is
  // in screenDc.
  DrawTarget* held = device.printerDc ? device.screenDc : device.dc;
  if (device.window && held) device.window->releaseScreenTarget(held);
}

bool selectionAllowed(const PlotSurface& surface) {
  return surface.device.medium == Medium::Screen || surface.print.colour == Colour::Full;
}

DrawTarget& target(PlotSurface& surface) {
  return surface.device.dc ? *surface.device.dc : nullTarget();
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
  // The range test comes first because the index goes straight into the table of pens.
  if (!inTable(pen) || !selectionAllowed(surface)) return;
  const std::optional<Pen>& made = surface.tools.pens[indexOf(pen)];
  if (made) target(surface).selectPen(*made);
  // Recorded even when no pen object was made, so that drawBorder can still read and restore the
  // current choice.
  surface.colours.pen = pen;
}

void selectBrush(PlotSurface& surface, Paper brush) {
  if (!inTable(brush) || !selectionAllowed(surface)) return;
  const std::optional<Brush>& made = surface.tools.brushes[indexOf(brush)];
  if (made) target(surface).selectBrush(*made);
  surface.colours.brush = brush;
}

void fillPanel(PlotSurface& surface, Paper brush) {
  if (!inTable(brush) || !selectionAllowed(surface)) return;
  selectBrush(surface, brush);
  const std::optional<Brush>& made = surface.tools.brushes[indexOf(brush)];
  // Before the first panel there is no clip region, and nothing is filled.
  if (surface.panel.clipRegion && made) target(surface).fillRect(*surface.panel.clipRegion, *made);
}

namespace {

// Each edge is the integer product of percent and size, taken as a real, times 0.01, truncated.
// The product is formed in reals so that no percentage can overflow it; it is exact wherever the
// int product would have been.
int percentOf(double percent, int size) {
  return deviceUnits(percent * size * 0.01);
}

void placePanel(PlotSurface& s, const PanelPlace& place) {
  const int w = s.device.width;
  const int h = s.device.height;
  s.panel.left = percentOf(place.left, w);
  s.panel.right = percentOf(place.right, w);
  // Places count upward from the bottom edge and device y grows downward, hence the subtraction:
  // on a target 400 units high, top 90 and bottom 25 become the edges 40 and 300.
  s.panel.top = percentOf(100.0 - place.top, h);
  s.panel.bottom = percentOf(100.0 - place.bottom, h);
  s.panel.rect = Rect{s.panel.left, s.panel.top, s.panel.right, s.panel.bottom};
  s.panel.width = s.panel.right - s.panel.left;
  s.panel.height = s.panel.bottom - s.panel.top;
  // From the percentages, not the truncated edges.
  s.panel.aspect =
      (double(place.top) - place.bottom) * s.device.aspect / (double(place.right) - place.left);
  // One character in and one line down; openPanel replaces this cursor but, without decoration,
  // keeps lineStartX.
  s.text.cursorX = s.text.lineStartX = s.panel.left + s.text.charWidth;
  s.text.cursorY = s.panel.top + s.text.lineHeight;
  s.panel.clipRegion = s.panel.rect;
}

// The panel's brush and text colours go to the target without the selection test: in a
// black-and-white print the indices already name the white brush and black.
void useBrushAndTextColour(PlotSurface& s) {
  DrawTarget& t = target(s);
  if (const std::optional<Brush>& made = s.tools.brushes[indexOf(s.colours.brush)])
    t.selectBrush(*made);
  t.setBkColour(colourOf(s.colours.brush));
  t.setTextColour(colourOf(s.colours.text));
}

}  // namespace

void setPanel(PlotSurface& s, const PanelPlace& place, Clip clip) {
  placePanel(s, place);
  useBrushAndTextColour(s);
  // placePanel has just filled clipRegion, so it can be dereferenced; a null clip lets drawing
  // leave the panel.
  target(s).setClip(clip == Clip::On ? &*s.panel.clipRegion : nullptr);
  s.panel.clip = clip;
}

void openPanel(PlotSurface& s, PanelSpec& spec, Decoration decoration) {
  // Must precede useBrushAndTextColour, which reads these colours. A black-and-white print ignores
  // those in the spec.
  if (selectionAllowed(s)) s.colours = spec.colours;
  placePanel(s, spec.place);
  useBrushAndTextColour(s);
  target(s).setClip(&*s.panel.clipRegion);
  s.panel.clip = Clip::On;
  // Without decoration the text resumes at the spec's cursor, so a panel can be reopened and
  // continued.
  s.text.cursorX = spec.cursorX;
  s.text.cursorY = spec.cursorY;
  if (decoration == Decoration::None) return;
  // Does nothing in a black-and-white print, where the outline is still drawn with the pen already
  // selected.
  fillPanel(s, spec.colours.brush);
  drawBorder(s);
  s.text.cursorX = s.text.lineStartX = s.panel.left + s.text.charWidth;
  s.text.cursorY = s.panel.top + s.text.lineHeight / 3;
  spec.cursorX = s.text.cursorX;
  spec.cursorY = s.text.cursorY;
}

void drawBorder(PlotSurface& s) {
  drawBorder(s, s.colours.framePen);
}

void drawBorder(PlotSurface& s, Ink pen) {
  // The outline lies on the panel's right and bottom edges, which its own clip region excludes.
  const bool wasClipping = s.panel.clip == Clip::On;
  if (wasClipping) {
    target(s).setClip(nullptr);
    s.panel.clip = Clip::Off;
  }
  // Remembered so that the curve or text code that follows finds its own pen again.
  const Ink kept = s.colours.pen;
  selectPen(s, pen);
  target(s).rectangle(s.panel.left, s.panel.top, s.panel.right, s.panel.bottom);
  if (wasClipping) {
    s.panel.clip = Clip::On;
    if (s.panel.clipRegion) target(s).setClip(&*s.panel.clipRegion);
  }
  selectPen(s, kept);
}

void setTextColours(PlotSurface& s) {
  target(s).setBkColour(colourOf(s.colours.brush));
  target(s).setTextColour(colourOf(s.colours.text));
}

void drawText(PlotSurface& s, const char* text) {
  setTextColours(s);
  const int length = static_cast<int>(std::strlen(text));
  s.text.extent = target(s).textExtent(text, length);
  target(s).textOut(s.text.cursorX, s.text.cursorY, text, length);
  // Only x advances, so successive calls continue on the same line.
  s.text.cursorX += s.text.extent.width;
}

void newLine(PlotSurface& s, int count) {
  s.text.cursorX = s.text.lineStartX;
  // Zero means back to the panel's first line, not "stay here": with top 40 and line height 16, a
  // count of 2 adds 32 to y, while 0 sets it to 56.
  if (count != 0) {
    s.text.cursorY += count * s.text.lineHeight;
  } else {
    s.text.cursorY = s.panel.top + s.text.lineHeight;
  }
}

void printLine(PlotSurface& s, const char* format, ...) {
  char line[kPrintLineLength + 1];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  setTextColours(s);
  // Measured from the buffer because vsnprintf returns the length before cutting, which could run
  // past the array.
  const int length = static_cast<int>(std::strlen(line));
  s.text.extent = target(s).textExtent(line, length);
  target(s).textOut(s.text.cursorX, s.text.cursorY, line, length);
  // Unlike drawText, this ends the line, so the next text starts below it at lineStartX.
  s.text.cursorY += s.text.lineHeight;
  s.text.cursorX = s.text.lineStartX;
}

}  // namespace curvix
