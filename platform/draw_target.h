// The drawing operations a plot needs, with the effects the plot relies on, over whatever
// draws: a QPainter on an image (screen or page) or a recorder for tests.
//   - fillRect and rectangle cover the left and top edges but not the right and bottom ones;
//   - lineTo does not paint its last point;
//   - pens are solid, of the given width; nothing is antialiased;
//   - text is drawn opaque on the background colour, its cell's top-left corner at (x, y).
#pragma once

#include <cstdint>

namespace curvix {

struct Rgb {
  std::uint8_t red, green, blue;
  bool operator==(const Rgb&) const = default;
};

struct Rect {
  int left, top, right, bottom;
  bool operator==(const Rect&) const = default;
};

struct Size {
  int width, height;
  bool operator==(const Size&) const = default;
};

// A pen or brush carries the index it has in its surface's table, so that a trace can name it.
struct Pen {
  int index;
  Rgb colour;
  int width;
};

struct Brush {
  int index;
  Rgb colour;
};

// A font as asked for: height in device units (negative: the character height without
// internal leading), width 0 for the face's natural width.
struct FontRequest {
  char face[32];
  int height;
  int width;
};

struct TextMetrics {
  int averageCharWidth;  // tmAveCharWidth
  int height;            // tmHeight
};

class DrawTarget {
 public:
  virtual ~DrawTarget() = default;

  virtual int dotsPerInchX() const = 0;
  virtual int dotsPerInchY() const = 0;

  virtual void selectPen(const Pen& pen) = 0;
  virtual void selectBrush(const Brush& brush) = 0;
  virtual void selectFont(const FontRequest& font) = 0;
  // The stock fixed-pitch font, selected when printing ends.
  virtual void selectFixedFont() = 0;
  // Metrics of the font now selected.
  virtual TextMetrics textMetrics() = 0;
  // Metrics the request would give, without changing what is selected.
  virtual TextMetrics metricsOf(const FontRequest& font) = 0;

  virtual void setBkColour(Rgb colour) = 0;
  virtual void setTextColour(Rgb colour) = 0;

  // Clips all following drawing to the rectangle; null switches clipping off.
  virtual void setClip(const Rect* rect) = 0;
  virtual void fillRect(const Rect& rect, const Brush& brush) = 0;
  // Outlines with the current pen and fills the inside with the current brush.
  virtual void rectangle(int left, int top, int right, int bottom) = 0;

  virtual Size textExtent(const char* text, int length) = 0;
  virtual void textOut(int x, int y, const char* text, int length) = 0;

  virtual void moveTo(int x, int y) = 0;
  virtual void lineTo(int x, int y) = 0;
};

}  // namespace curvix
