#include "render/device.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "render/device_units.h"

namespace {

// Screen and printer fonts in tenths of a point: 10 points natural width on the screen; 14
// points at 8/7 of the natural width on paper.
constexpr int kScreenFontHeight = 100, kScreenFontWidth = 100;
constexpr int kPrinterFontHeight = 140, kPrinterFontWidth = 160;
constexpr int kPrinterPenWidth = 3;
// The printer entry is cut at its first comma (name, driver, port) and to 99 characters.
constexpr int kPrinterNameSize = 100;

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

bool ask(PlotSurface& s, const char* text, const char* caption) {
  return s.window && s.window->askYesNo(text, caption);
}

void note(PlotSurface& s, const char* text, const char* caption) {
  if (s.window) s.window->showNote(text, caption);
}

// The screen target the surface holds, whether or not the printer's is current.
DrawTarget* heldScreenTarget(const PlotSurface& s) {
  return s.printerDc ? s.screenDc : s.dc;
}

// The default printer entry up to its first comma; false when there is none.
bool defaultPrinter(char (&name)[kPrinterNameSize]) {
  Printers* access = printers();
  if (!access || !access->defaultPrinterName(name, kPrinterNameSize)) return false;
  name[kPrinterNameSize - 1] = '\0';
  if (char* comma = std::strchr(name, ',')) *comma = '\0';
  return true;
}

// Switches the surface to a one-page print job on the named printer, when the user wants it; when
// the user says no, the surface stays on the screen target and the plot goes onto the window.
// False when the job could not be opened: the note is then the whole answer.
bool choosePrinter(PlotSurface& s, const char* name) {
  if (!ask(s, name, "Shall we print to ")) {
    s.printMode = 0;
    return true;
  }
  s.colourOutput = 0;
  if (ask(s, "Colour ?", "Notice")) s.colourOutput = 1;
  Printers* access = printers();
  std::unique_ptr<PrintJob> job = access ? access->startJob(name) : nullptr;
  if (!job) {
    s.printMode = 0;
    s.colourOutput = 1;
    note(s, "The printer could not be opened; nothing was printed", "Note");
    return false;
  }
  const Size page = job->pageSize();
  s.printJob = std::move(job);
  s.printerDc = &s.printJob->target();

  s.screenDc = s.dc;
  s.savedBrushIndex = s.brushIndex;
  s.savedPenIndex = s.penIndex;
  s.savedFramePenIndex = s.framePenIndex;
  s.savedTextColourIndex = s.textColourIndex;

  s.printMode = 1;
  s.deviceWidth = page.width;
  s.deviceHeight = page.height;
  s.dc = s.printerDc;
  s.deviceAspect = double(page.height) / page.width;
  if (s.colourOutput == 0) {
    s.framePenIndex = 0;
    s.brushIndex = 5;
    s.penIndex = 0;
    s.textColourIndex = 0;
  }
  s.font = makeFont(*s.printerDc, kFontFace, kPrinterFontHeight, kPrinterFontWidth);
  s.printerDc->selectFont(*s.font);
  readFontMetrics(s);
  return true;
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
  if (s.printerDc) s.printerDc->selectPen(*s.pens[0]);
}

bool prepareDevice(PlotSurface& s, int toPrinter) {
  s.printMode = toPrinter;
  char name[kPrinterNameSize] = {};
  if (toPrinter == 1 && !defaultPrinter(name)) {
    // Asked before anything is taken or drawn, so that the note is the whole answer.
    s.printMode = 0;
    note(s, "No default printer is set up", "Note");
    return false;
  }
  makePens(s);
  s.textColourIndex = 1;
  s.framePenIndex = 2;
  s.brushIndex = 5;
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
  if (s.printMode == 0 || s.colourOutput != 0) {
    target(s).fillRect(*s.clientRegion, *s.brushes[s.brushIndex]);
  }
  if (s.printMode == 1 && !choosePrinter(s, name)) return false;

  DrawTarget& t = target(s);
  t.setBkColour(brushColours[s.brushIndex]);
  t.setTextColour(penColours[s.textColourIndex]);
  t.selectPen(*s.pens[0]);
  s.penIndex = 0;
  return true;
}

void finishDrawing(PlotSurface& s) {
  setPenWidth(s, 1);
  s.clientRegion.reset();
  s.clipRegion.reset();
  for (auto& pen : s.pens) pen.reset();
  for (auto& brush : s.brushes) brush.reset();
  s.font.reset();

  if (s.printMode == 1) {
    const bool printed = s.printJob && s.printJob->finish();
    s.printJob.reset();
    s.printerDc = nullptr;
    s.dc = s.screenDc;
    s.screenDc = nullptr;
    s.deviceWidth = s.screenWidth;
    s.deviceHeight = s.screenHeight;
    s.brushIndex = s.savedBrushIndex;
    s.framePenIndex = s.savedFramePenIndex;
    s.penIndex = s.savedPenIndex;
    s.textColourIndex = s.savedTextColourIndex;
    s.printMode = 0;
    s.colourOutput = 1;
    target(s).selectFixedFont();
    readMetrics(s);
    if (printed) {
      note(s, "Printing is Finished", "Note");
    } else {
      note(s, "The printer could not finish the page; it may not have been printed", "Note");
    }
  }
  if (s.dc && s.window) s.window->releaseScreenTarget(s.dc);
  s.dc = nullptr;
}
