// The pixel work behind QtPainterTarget: one-pixel lines as runs of pixels in exact integer
// arithmetic, and the fast paths on an RGB32 image of the target's own, which write fills and
// the finished cells of texts drawn before straight into its pixels. Each writes exactly what
// QPainter writes for the same operation; the target decides which path an operation takes.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QString>

#include "platform/draw_target.h"
#include "platform/qt_text_cache.h"

namespace curvix {

// Pixels [left, right) x [top, bottom) of a device, in numbers wide enough for any line's ends.
struct PixelBox {
  long long left, top, right, bottom;
};

// Paints the runs of a one-pixel line: each run [left, right) x [top, bottom) is one pixel high
// or one pixel wide.
class LineRuns {
 public:
  virtual void paint(long long left, long long top, long long right, long long bottom) = 0;

 protected:
  ~LineRuns() = default;
};

// The one-pixel line from (x0, y0) to (x1, y1) without its last point, as the runs of its pixels
// that lie in `visible`, in order from the start point.
void thinLineRuns(int x0, int y0, int x1, int y1, const PixelBox& visible, LineRuns& runs);

// Paints the colour into every pixel of `rect` that lies in `visible`, a part of the image.
void rasterFill(QImage& raster, const QRect& visible, const QRect& rect, Rgb colour);

// Copies `cell` into the image with its top-left corner at (left, top), the part in `visible`.
void rasterCopy(QImage& raster, const QRect& visible, const QImage& cell, int left, int top);

// Draws the text in the colour with the top-left corner of its cell at (left, top); `painter`
// has the font of `metrics` selected. Every text the target shapes is drawn so, a cell included.
void drawTextAt(QPainter& painter, const QFontMetrics& metrics, int left, int top,
                const QString& text, Rgb colour);
// The same with the pen of the text's colour already made (TextPens), which allocates nothing.
void drawTextAt(QPainter& painter, const QFontMetrics& metrics, int left, int top,
                const QString& text, const QPen& pen);

// Decides, the first time, whether the text's cell alone shows it exactly (sets `checked` and
// `drawAfresh`) and, when it does, draws `entry.cell` in the entry's colours. `font` and
// `metrics` are the target's; the cell has the resolution of `raster`, the target's image.
void makeCell(CachedText& entry, const QString& text, const QFont& font,
              const QFontMetrics& metrics, const QImage& raster);

}  // namespace curvix
