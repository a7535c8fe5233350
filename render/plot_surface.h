// The drawing context of a plot: the target drawn on, the pens, brushes and font made for it,
// the colours in use, the current panel (placed in percentages of the target) with its clip
// region, the text cursor, the world window and the state kept while printing. The operations
// here place panels and write text; world mapping, axes and device set-up build on them.
#pragma once

#include <optional>

#include "platform/draw_target.h"
#include "platform/window.h"
#include "render/colours.h"

namespace curvix {

// Where a plot is drawn: the window's screen target, or a page of the printer.
enum class Medium { Screen, Printer };
// How a page is printed: in the plot's colours, or with black pens on white alone.
enum class Colour { Full, BlackAndWhite };
// Whether drawing is clipped to the current panel.
enum class Clip { Off, On };

// Where the drawing goes: the window drawn for, the target in use and its size.
struct SurfaceDevice {
  Window* window = nullptr;         // gives the screen target, the client size and the repaint
  DrawTarget* dc = nullptr;         // where all drawing goes
  DrawTarget* screenDc = nullptr;   // the screen target, kept while dc is the page's
  DrawTarget* printerDc = nullptr;  // the target of the print job's page; null when not printing
  Medium medium = Medium::Screen;   // Printer while the drawing goes onto a page
  int width = 0, height = 0;        // of the target in use, in device units
  double aspect = 1.0;              // height / width
};

// The window's client area as the set-up found it, kept while a page is drawn on.
struct ScreenArea {
  Rect clientRect{};
  std::optional<Rect> clientRegion;  // the area the set-up cleared; empty once finished
  int width = 0, height = 0;
  double aspect = 0;  // height / width
};

// The drawing objects made for the target in use. They are value records; an empty optional is
// a handle that is not held.
struct DrawingTools {
  std::optional<Pen> pens[kPenCount];         // by Ink
  std::optional<Brush> brushes[kBrushCount];  // by Paper
  int penWidth = 1;                           // of every pen, in device units
  std::optional<FontRequest> font;
};

// What a print keeps while its page is drawn on.
struct PrintSession {
  Colour colour = Colour::Full;  // of the page; Full whenever no page is drawn on
  PanelColours savedColours;     // the screen's, given back when the page is left
};

// The text: the metrics of the font in use and the cursor where the next text goes.
struct TextCursor {
  TextMetrics metrics{};
  int charWidth = 0;   // the average character width
  int lineHeight = 0;  // the font's height
  Size extent{};       // of the text drawn last
  int lineStartX = 0;  // where a new line starts
  int cursorX = 0;     // the top-left corner of the next text
  int cursorY = 0;
};

// The current panel in device units, and its clipping.
struct PanelArea {
  int left = 0, right = 0, top = 0, bottom = 0;
  int width = 0, height = 0;
  Rect rect{};
  std::optional<Rect> clipRegion;  // the panel's rectangle; empty before the first panel
  Clip clip = Clip::On;            // whether drawing is clipped to it at present
  double aspect = 1.0;             // height / width, from its percentages and the device's
};

// The world window mapped onto the current panel (world_mapping.h).
struct WorldWindow {
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  double xSpan = 0, ySpan = 0;
  double xScale = 0, yScale = 0;  // device units per world unit
  // xSpan / ySpan times the panel's aspect: an x length divided by it is the y length of the
  // same extent on the device.
  double aspect = 0;
  double charWidth = 0;   // a character's width in world units across
  double lineHeight = 0;  // a line's height in world units up
  int pointCount = 0;     // the steps of a curve across the window
  double saved[4] = {};   // xMin, xMax, yMin, yMax kept while ticks are drawn
};

// Where the pen was moved or drawn to last.
struct PenPosition {
  double worldX = 0, worldY = 0;
  int x = 0, y = 0;  // in device units
};

// How the tick labels and the title are written.
struct LabelStyle {
  int titlePercent = 50;           // the title's x, in percent of the tick range
  char numberFormat[16] = "%.6g";  // of a tick label
};

// The drawing context of one window's plots.
struct PlotSurface {
  explicit PlotSurface(Window* window = nullptr) { device.window = window; }
  // Gives back a screen target still held.
  ~PlotSurface();
  PlotSurface(const PlotSurface&) = delete;
  PlotSurface& operator=(const PlotSurface&) = delete;

  SurfaceDevice device;
  ScreenArea screen;
  DrawingTools tools;
  PrintSession print;
  PanelColours colours;  // in use: the current panel's, or those of a black-and-white print
  TextCursor text;
  PanelArea panel;
  WorldWindow world;
  PenPosition pen;
  LabelStyle labels;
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

}  // namespace curvix
