#include "render/device.h"

#include <cmath>
#include <cstdio>

#include "render/device_units.h"

namespace {

// Screen and printer fonts in tenths of a point: 10 points natural width on the screen; 14
// points at 8/7 of the natural width on paper.
constexpr int kScreenFontHeight = 100, kScreenFontWidth = 100;
constexpr int kPrinterFontHeight = 140, kPrinterFontWidth = 160;

// Everything of a black-and-white print is drawn with these; colours are not chosen meanwhile.
constexpr PanelColours kBlackAndWhite{
    .brush = Paper::White, .framePen = Ink::Black, .pen = Ink::Black, .text = Ink::Black};

void makePens(PlotSurface& s) {
  for (int i = 0; i < kPenCount; ++i) s.pens[i] = Pen{i, penColours[i], s.penWidth};
}

void makeBrushes(PlotSurface& s) {
  for (int i = 0; i < kBrushCount; ++i) s.brushes[i] = Brush{i, brushColours[i]};
}

void readMetrics(PlotSurface& s) {
  s.textMetrics = target(s).textMetrics();
  s.charWidth = s.textMetrics.averageCharWidth;
  s.lineHeight = s.textMetrics.height;
}

// Metrics of a newly made font, and the text cursor's start that goes with them.
void readFontMetrics(PlotSurface& s) {
  readMetrics(s);
  s.cursorY = s.textMetrics.height;
  s.lineStartX = s.cursorX = 10 * s.charWidth;
}

// The screen target the surface holds, whether or not the printer's is current.
DrawTarget* heldScreenTarget(const PlotSurface& s) {
  return s.printerDc ? s.screenDc : s.dc;
}

// The pens, brushes and font made for the window's screen target, and its client area cleared.
void attachScreen(PlotSurface& s) {
  makePens(s);
  // Dark blue text on white and dark green frames until the first panel; the pen is chosen last.
  s.textColourIndex = Ink::DarkBlue;
  s.framePenIndex = Ink::DarkGreen;
  s.brushIndex = Paper::White;
  makeBrushes(s);
  if (DrawTarget* held = heldScreenTarget(s); held && s.window) s.window->releaseScreenTarget(held);
  s.dc = s.window ? s.window->takeScreenTarget() : nullptr;
  s.screenDc = nullptr;

  s.font = makeFont(target(s), kFontFace, kScreenFontHeight, kScreenFontWidth);
  target(s).selectFont(*s.font);
  readFontMetrics(s);

  s.clientRect = s.window ? s.window->clientRect() : Rect{0, 0, 0, 0};
  s.screenWidth = s.deviceWidth = s.clientRect.right - s.clientRect.left;
  s.screenHeight = s.deviceHeight = s.clientRect.bottom - s.clientRect.top;
  s.screenAspect = s.deviceAspect = double(s.screenHeight) / s.screenWidth;
  s.clientRegion = s.clientRect;
  if (s.window) s.window->invalidate();
  target(s).fillRect(*s.clientRegion, *s.brushes[indexOf(s.brushIndex)]);
}

// Moves the drawing onto the job's page, keeping the screen's target and colours for
// finishDrawing.
void usePage(PlotSurface& s, PrintJob& job, Colour colour) {
  s.colour = colour;
  const Size page = job.pageSize();
  s.printerDc = &job.target();

  s.screenDc = s.dc;
  s.savedBrushIndex = s.brushIndex;
  s.savedPenIndex = s.penIndex;
  s.savedFramePenIndex = s.framePenIndex;
  s.savedTextColourIndex = s.textColourIndex;

  s.medium = Medium::Printer;
  s.deviceWidth = page.width;
  s.deviceHeight = page.height;
  s.dc = s.printerDc;
  s.deviceAspect = double(page.height) / page.width;
  if (colour == Colour::BlackAndWhite) {
    s.framePenIndex = kBlackAndWhite.framePen;
    s.brushIndex = kBlackAndWhite.brush;
    s.penIndex = kBlackAndWhite.pen;
    s.textColourIndex = kBlackAndWhite.text;
  }
  s.font = makeFont(*s.printerDc, kFontFace, kPrinterFontHeight, kPrinterFontWidth);
  s.printerDc->selectFont(*s.font);
  readFontMetrics(s);
}

// The colours every plot starts with, on the target now current.
void selectStartColours(PlotSurface& s) {
  DrawTarget& t = target(s);
  t.setBkColour(colourOf(s.brushIndex));
  t.setTextColour(colourOf(s.textColourIndex));
  t.selectPen(*s.pens[indexOf(Ink::Black)]);
  s.penIndex = Ink::Black;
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
  s.penWidth = width;
  makePens(s);
  if (s.printerDc) s.printerDc->selectPen(*s.pens[indexOf(Ink::Black)]);
}

void prepareDevice(PlotSurface& s) {
  s.medium = Medium::Screen;
  attachScreen(s);
  selectStartColours(s);
}

void prepareDevice(PlotSurface& s, PrintJob& job, Colour colour) {
  s.medium = Medium::Screen;
  attachScreen(s);
  usePage(s, job, colour);
  selectStartColours(s);
}

void clearWindow(PlotSurface& s) {
  s.medium = Medium::Screen;
  attachScreen(s);
  finishDrawing(s);
}

void finishDrawing(PlotSurface& s) {
  setPenWidth(s, 1);
  s.clientRegion.reset();
  s.clipRegion.reset();
  for (auto& pen : s.pens) pen.reset();
  for (auto& brush : s.brushes) brush.reset();
  s.font.reset();

  if (s.medium == Medium::Printer) {
    s.printerDc = nullptr;
    s.dc = s.screenDc;
    s.screenDc = nullptr;
    s.deviceWidth = s.screenWidth;
    s.deviceHeight = s.screenHeight;
    s.brushIndex = s.savedBrushIndex;
    s.framePenIndex = s.savedFramePenIndex;
    s.penIndex = s.savedPenIndex;
    s.textColourIndex = s.savedTextColourIndex;
    s.medium = Medium::Screen;
    s.colour = Colour::Full;
    target(s).selectFixedFont();
    readMetrics(s);
  }
  if (s.dc && s.window) s.window->releaseScreenTarget(s.dc);
  s.dc = nullptr;
}
