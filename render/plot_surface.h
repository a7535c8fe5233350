// The drawing context of a plot: the pens, brushes and font made for the current drawing target,
// the colour indices in use, the current panel (placed in percentages of the target) with its clip
// region, the text cursor, the world window and the state kept while printing. The operations
// here place panels and write text; world mapping, axes and device set-up build on them.
#pragma once

#include <optional>

#include "platform/draw_target.h"
#include "platform/window.h"
#include "render/colours.h"

// Where a plot is drawn: the window's screen target, or a page of the printer.
enum class Medium { Screen, Printer };
// How a page is printed: in the plot's colours, or with black pens on white alone.
enum class Colour { Full, BlackAndWhite };
// Whether drawing is clipped to the current panel.
enum class Clip { Off, On };

// Drawing objects are value records; an empty optional is a handle that is not held.
struct PlotSurface {
  explicit PlotSurface(Window* window = nullptr) : window(window) {}
  // Gives back a screen target still held.
  ~PlotSurface();
  PlotSurface(const PlotSurface&) = delete;
  PlotSurface& operator=(const PlotSurface&) = delete;

  std::optional<Pen> pens[kPenCount];
  std::optional<Brush> brushes[kBrushCount];
  Medium medium = Medium::Screen;  // Printer while the drawing goes onto a page
  int penWidth = 1;
  Window* window = nullptr;
  DrawTarget* dc = nullptr;         // where all drawing goes
  DrawTarget* screenDc = nullptr;   // the screen target, kept while dc is the printer's
  DrawTarget* printerDc = nullptr;  // the target of the print job's page; null when not printing
  std::optional<FontRequest> font;
  TextMetrics textMetrics{};
  Size textExtent{};
  int charWidth = 0;
  int lineHeight = 0;
  int lineStartX = 0;
  int cursorX = 0;
  int cursorY = 0;
  int titlePercent = 50;
  Rect clientRect{};
  Rect panelRect{};
  std::optional<Rect> clientRegion;
  std::optional<Rect> clipRegion;
  Paper brushIndex = Paper::Black;
  Paper savedBrushIndex = Paper::Black;
  Ink textColourIndex = Ink::Black;
  Ink savedTextColourIndex = Ink::Black;
  Ink framePenIndex = Ink::Black;
  Ink savedFramePenIndex = Ink::Black;
  Ink penIndex = Ink::Black;
  Ink savedPenIndex = Ink::Black;
  Colour colour = Colour::Full;
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  double xSpan = 0, ySpan = 0;
  double xScale = 0, yScale = 0;
  double savedWorld[4] = {};
  double charWidthWorld = 0, lineHeightWorld = 0;
  int panelLeft = 0, panelRight = 0, panelBottom = 0, panelTop = 0;
  int panelHeight = 0, panelWidth = 0;
  double penWorldX = 0, penWorldY = 0;
  int penX = 0, penY = 0;
  int screenWidth = 0, screenHeight = 0;
  int deviceWidth = 0, deviceHeight = 0;
  double screenAspect = 0;
  double deviceAspect = 1.0;
  double panelAspect = 1.0;
  double worldAspect = 0;
  int pointCount = 0;
  Clip clipActive = Clip::On;
  char numberFormat[16] = "%.6g";
};

// A panel's edges in percent of the target, left and right from its left edge, bottom and top
// from its bottom edge.
struct PanelPlace {
  int left, right, bottom, top;
};

// A panel as openPanel takes it; the cursor is read and written back.
struct PanelSpec {
  PanelPlace place;
  PanelColours colours;
  int cursorX, cursorY;
};

// Whether openPanel fills and outlines the panel and starts its text a third of a line down.
enum class Decoration { None, FillAndFrame };

// Colours may change only on the screen or in a colour print; a black-and-white print keeps the
// black pens and the white brush it was given.
bool selectionAllowed(const PlotSurface& surface);

// The target drawing goes to; a target that draws and measures nothing when the surface has
// none (before set-up, after finishing, or when the window gave no target).
DrawTarget& target(PlotSurface& surface);

// A pen or brush beyond the tables changes nothing.
void selectPen(PlotSurface& surface, Ink pen);
void selectBrush(PlotSurface& surface, Paper brush);
void fillPanel(PlotSurface& surface, Paper brush);
void setPanel(PlotSurface& surface, const PanelPlace& place, Clip clip);
void openPanel(PlotSurface& surface, PanelSpec& spec, Decoration decoration);
// Outlines the panel with its frame pen, or with `pen`.
void drawBorder(PlotSurface& surface);
void drawBorder(PlotSurface& surface, Ink pen);

// Sets the background to the panel's brush colour and the text colour, as every text does.
void setTextColours(PlotSurface& surface);
void drawText(PlotSurface& surface, const char* text);
void newLine(PlotSurface& surface, int count);
// Lines are cut after this many characters (an 80-byte line with its terminator).
constexpr int kPrintLineLength = 79;
void printLine(PlotSurface& surface, const char* format, ...) __attribute__((format(printf, 2, 3)));
