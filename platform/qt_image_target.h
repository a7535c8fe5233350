// Our drawing target over Qt. QtPainterTarget draws with a QPainter that is active on any paint
// device (an image for the screen and for headless plots, a printer page), QtImageTarget owns an
// RGB32 image and draws into it. Both keep the pixel rules of draw_target.h exactly. The pixel
// work of one-pixel lines and the fast paths is in qt_raster.h, the cutting for vector output
// in qt_vector_clip.h.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "platform/draw_target.h"
#include "platform/qt_text_cache.h"
#include "platform/qt_text_pens.h"

namespace curvix {

// Rectangles, text positions, clip rectangles and the ends of wide lines are brought within
// +-kCoordinateLimit before they reach QPainter, whose rasterizer works in fixed point and
// misbehaves far outside that range. Rectangles and text are clamped (their visible part on any
// device smaller than the limit stays the same); a wide line is cut to the square so that its
// direction is kept. One-pixel lines are rasterized here in exact integer arithmetic and need no
// limit.
constexpr int kCoordinateLimit = 1 << 20;

// Fonts. A request's negative height is the character height without internal leading, that is
// the em in device pixels; a positive height is the cell height (ascent + descent); 0 takes the
// toolkit's default size. A width other than 0 stretches the face horizontally so that its
// average character width comes to that width.
//
// The average character width is the weighted mean of the advances of a to z and the blank that
// TrueType fonts traditionally record as their average width (the OS/2 table's original
// definition). That is what the Windows metric reports for Times New Roman; Liberation Serif,
// which stands in for it, records a newer all-glyph average that is a third larger, so it is
// measured instead of read. Rounded to the nearest pixel.
//
// The fixed font is the system's fixed-pitch face with a cell 13 pixels high at 96 dpi, scaled
// with the vertical resolution.
//
// Speed. Shaping a text is most of what a plot costs in Qt, and a plot draws the same labels each
// time, so fonts are made once per request and texts measured once per font (TextCache). On an
// RGB32 image of its own (QtImageTarget, pixel output) the target also paints fills and runs of
// line pixels straight into the image, and copies a text drawn before in the same colours from
// its finished cell, unless a glyph of it reaches outside the cell or the font is too large for
// Qt's glyph cache. In vector output a line leaves out a point that repeats the one before it,
// which a dense curve does at most of its samples. setPlainDrawing(true) turns all of this off:
// every operation then goes through QPainter, every text is shaped afresh and every point is
// kept, the reference that the fast paths must match pixel for pixel (vector output once it is
// rasterised).
class QtPainterTarget : public DrawTarget {
 public:
  // `painter` must stay active on its device while this target draws; dpi are the device's dots
  // per logical inch. Drawing on a painter that is not active does nothing.
  QtPainterTarget(QPainter* painter, int dpiX, int dpiY);

  int dotsPerInchX() const override { return dpiX_; }
  int dotsPerInchY() const override { return dpiY_; }

  void selectPen(const Pen& pen) override;
  void selectBrush(const Brush& brush) override;
  void selectFont(const FontRequest& font) override;
  void selectFixedFont() override;
  TextMetrics textMetrics() override;
  TextMetrics metricsOf(const FontRequest& font) override;

  void setBkColour(Rgb colour) override;
  void setTextColour(Rgb colour) override;

  void setClip(const Rect* rect) override;
  void fillRect(const Rect& rect, const Brush& brush) override;
  void rectangle(int left, int top, int right, int bottom) override;

  Size textExtent(const char* text, int length) override;
  void textOut(int x, int y, const char* text, int length) override;

  void moveTo(int x, int y) override;
  void lineTo(int x, int y) override;

  const QFont& font() const { return font_; }
  // The family the fixed font asks for, as a device that keeps texts names it.
  QString fixedFamily() const { return fixedFont().family(); }

  // Plain drawing, without the fast paths above; off by default.
  void setPlainDrawing(bool plain);

  // Vector output, for devices that keep shapes (SVG, PDF): lines become polylines through the
  // pixel centres (without repeated points, see above), a rectangle one outlined rectangle, a
  // text one text, all cut to the clip rectangle here because an SVG device does not clip. Pixel
  // output (the default) is unchanged.
  void setVectorOutput(bool on) { vector_ = on; }
  // Draws the polyline still being collected; due before the painter ends.
  void flushLines();

 protected:
  // For a subclass that owns the painter and starts it after this base is built.
  QtPainterTarget(int dpiX, int dpiY);
  // `raster`, when given, is the RGB32 image the painter is active on, to be painted directly.
  void attach(QPainter* painter, QImage* raster = nullptr);

 private:
  // A font made for a request (or the fixed font), with its metrics once asked for. `serial`
  // names it in the text cache.
  struct MadeFont {
    bool fixed = false;
    FontRequest request{};
    QFont font;
    std::optional<TextMetrics> metrics;
    int serial = 0;
  };
  static constexpr int kMadeFonts = 8;

  bool active() const;
  QFont makeFont(const FontRequest& request) const;
  TextMetrics metricsFor(const QFont& font) const;
  // The made font for the request (null: the fixed font), made now if it is not kept.
  MadeFont& madeFont(const FontRequest* request);
  QFont fixedFont() const;
  void useFont(const QFont& font, int serial);
  CachedText& cachedText(const char* text, int length);
  // The part of the device that drawing may change: the image, within the clip when clipping.
  QRect visibleRect() const;
  // The clip rectangle, null when not clipping.
  const Rect* clip() const { return clipping_ ? &clip_ : nullptr; }
  // Metrics of font_ on the painter's device, made once per font: every text is measured, and
  // making them anew each time costs more than the measuring.
  const QFontMetrics& currentMetrics();
  // Paints [left, right) x [top, bottom), coordinates clamped first.
  void fill(long long left, long long top, long long right, long long bottom, Rgb colour);
  void thinLine(int x0, int y0, int x1, int y1);
  void wideLine(int x0, int y0, int x1, int y1);
  void vectorLine(int x0, int y0, int x1, int y1);
  void vectorText(int x, int y, const QString& text);

  QPainter* painter_ = nullptr;
  QImage* raster_ = nullptr;
  bool plain_ = false;
  std::array<MadeFont, kMadeFonts> madeFonts_;
  int nextMadeFont_ = 0;
  int nextSerial_ = 1;
  int fontSerial_ = 0;  // of font_; 0 while font_ was not made through madeFont
  TextCache texts_;
  int dpiX_;
  int dpiY_;
  Pen pen_{0, Rgb{0, 0, 0}, 1};
  Brush brush_{0, Rgb{255, 255, 255}};
  Rgb bkColour_{255, 255, 255};
  Rgb textColour_{0, 0, 0};
  TextPens textPens_;
  QFont font_;
  std::optional<QFontMetrics> metrics_;
  bool clipping_ = false;
  Rect clip_{0, 0, 0, 0};
  int currentX_ = 0;
  int currentY_ = 0;
  bool vector_ = false;
  // Consecutive lines of one pen, joined into one polyline in vector output.
  std::vector<QPointF> run_;
};

// An image of the given size in QImage::Format_RGB32, filled white, drawn on by its own painter.
// The painter writes straight into the image, so image() shows every operation at once.
class QtImageTarget : public QtPainterTarget {
 public:
  QtImageTarget(int width, int height, int dpi = 96);
  ~QtImageTarget() override;

  const QImage& image() const { return image_; }

 private:
  QImage image_;
  QPainter painter_;
};

}  // namespace curvix
