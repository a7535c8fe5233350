#include "render/device.h"

#include <cmath>
#include <cstdio>

#include "render/device_units.h"

namespace curvix {

namespace {

// Screen and printer fonts in tenths of a point: 10 points natural width on the screen; 14
// points at 8/7 of the natural width on paper.
constexpr int kScreenFontHeight = 100, kScreenFontWidth = 100;
constexpr int kPrinterFontHeight = 140, kPrinterFontWidth = 160;

// Everything of a black-and-white print is drawn with these; colours are not chosen meanwhile.
constexpr PanelColours kBlackAndWhite{
    .brush = Paper::White, .framePen = Ink::Black, .pen = Ink::Black, .text = Ink::Black};

void makePens(PlotSurface& s) {
  for (int i = 0; i < kPenCount; ++i) s.tools.pens[i] = Pen{i, penColours[i], s.tools.penWidth};
}

void makeBrushes(PlotSurface& s) {
  for (int i = 0; i < kBrushCount; ++i) s.tools.brushes[i] = Brush{i, brushColours[i]};
}

void readMetrics(PlotSurface& s) {
  s.text.metrics = target(s).textMetrics();
  s.text.charWidth = s.text.metrics.averageCharWidth;
  s.text.lineHeight = s.text.metrics.height;
}

// Metrics of a newly made font, and the text cursor's start that goes with them.
void readFontMetrics(PlotSurface& s) {
  readMetrics(s);
  s.text.cursorY = s.text.metrics.height;
  s.text.lineStartX = s.text.cursorX = 10 * s.text.charWidth;
}

// The screen target the surface holds, whether or not the printer's is current.
DrawTarget* heldScreenTarget(const PlotSurface& s) {
  return s.device.printerDc ? s.device.screenDc : s.device.dc;
}

// The pens, brushes and font made for the window's screen target, and its client area cleared.
void attachScreen(PlotSurface& s) {
  makePens(s);
  // Dark blue text on white and dark green frames until the first panel; the pen is chosen last.
  s.colours.text = Ink::DarkBlue;
  s.colours.framePen = Ink::DarkGreen;
  s.colours.brush = Paper::White;
  makeBrushes(s);
  Window* window = s.device.window;
  if (DrawTarget* held = heldScreenTarget(s); held && window) window->releaseScreenTarget(held);
  s.device.dc = window ? window->takeScreenTarget() : nullptr;
  s.device.screenDc = nullptr;

  s.tools.font = makeFont(target(s), kFontFace, kScreenFontHeight, kScreenFontWidth);
  target(s).selectFont(*s.tools.font);
  readFontMetrics(s);

  s.screen.clientRect = window ? window->clientRect() : Rect{0, 0, 0, 0};
  s.screen.width = s.device.width = s.screen.clientRect.right - s.screen.clientRect.left;
  s.screen.height = s.device.height = s.screen.clientRect.bottom - s.screen.clientRect.top;
  s.screen.aspect = s.device.aspect = double(s.screen.height) / s.screen.width;
  s.screen.clientRegion = s.screen.clientRect;
  if (window) window->invalidate();
  target(s).fillRect(*s.screen.clientRegion, *s.tools.brushes[indexOf(s.colours.brush)]);
}

// Moves the drawing onto the job's page, keeping the screen's target and colours for
// finishDrawing.
void usePage(PlotSurface& s, PrintJob& job, Colour colour) {
  s.print.colour = colour;
  const Size page = job.pageSize();
  s.device.printerDc = &job.target();

  s.device.screenDc = s.device.dc;
  s.print.savedColours = s.colours;

  s.device.medium = Medium::Printer;
  s.device.width = page.width;
  s.device.height = page.height;
  s.device.dc = s.device.printerDc;
  s.device.aspect = double(page.height) / page.width;
  if (colour == Colour::BlackAndWhite) s.colours = kBlackAndWhite;
  s.tools.font = makeFont(*s.device.printerDc, kFontFace, kPrinterFontHeight, kPrinterFontWidth);
  s.device.printerDc->selectFont(*s.tools.font);
  readFontMetrics(s);
}

// The colours every plot starts with, on the target now current.
void selectStartColours(PlotSurface& s) {
  DrawTarget& t = target(s);
  t.setBkColour(colourOf(s.colours.brush));
  t.setTextColour(colourOf(s.colours.text));
  t.selectPen(*s.tools.pens[indexOf(Ink::Black)]);
  s.colours.pen = Ink::Black;
}

}  // namespace

FontRequest makeFont(DrawTarget& t, const char* face, int height, int width) {
  // 1/72 as a single-precision number, slightly above 1/72; the products are doubles.
  const float r = 1.0f / 72;
  const int x = deviceUnits(double(width) * t.dotsPerInchX() * r);
  const int y = deviceUnits(double(height) * t.dotsPerInchY() * r);
  // Device and logical units are the same on our targets, so (x, y) is used as it is.
  FontRequest font{};
  std::snprintf(font.face, sizeof font.face, "%s", face);
  // Negative: the character height without internal leading.
  font.height = -deviceUnits(std::fabs(double(y)) * 0.1 + 0.5);
  font.width = 0;
  const TextMetrics natural = t.metricsOf(font);
  // A zero height has no natural width to scale; the face's own width is kept.
  if (y != 0) {
    font.width =
        deviceUnits(std::fabs(double(x)) * natural.averageCharWidth / std::fabs(double(y)) + 0.5);
  }
  return font;
}

void setPenWidth(PlotSurface& s, int width) {
  s.tools.penWidth = width;
  makePens(s);
  if (s.device.printerDc) s.device.printerDc->selectPen(*s.tools.pens[indexOf(Ink::Black)]);
}

void prepareDevice(PlotSurface& s) {
  s.device.medium = Medium::Screen;
  attachScreen(s);
  selectStartColours(s);
}

void prepareDevice(PlotSurface& s, PrintJob& job, Colour colour) {
  s.device.medium = Medium::Screen;
  attachScreen(s);
  usePage(s, job, colour);
  selectStartColours(s);
}

void clearWindow(PlotSurface& s) {
  s.device.medium = Medium::Screen;
  attachScreen(s);
  finishDrawing(s);
}

void finishDrawing(PlotSurface& s) {
  setPenWidth(s, 1);
  s.screen.clientRegion.reset();
  s.panel.clipRegion.reset();
  for (auto& pen : s.tools.pens) pen.reset();
  for (auto& brush : s.tools.brushes) brush.reset();
  s.tools.font.reset();

  if (s.device.medium == Medium::Printer) {
    s.device.printerDc = nullptr;
    s.device.dc = s.device.screenDc;
    s.device.screenDc = nullptr;
    s.device.width = s.screen.width;
    s.device.height = s.screen.height;
    s.colours = s.print.savedColours;
    s.device.medium = Medium::Screen;
    s.print.colour = Colour::Full;
    target(s).selectFixedFont();
    readMetrics(s);
  }
  if (s.device.dc && s.device.window) s.device.window->releaseScreenTarget(s.device.dc);
  s.device.dc = nullptr;
}

}  // namespace curvix
