// One-pixel lines in exact integer arithmetic, and fills and text cells written straight into
// an RGB32 image as QPainter would write them.
#include "platform/qt_raster.h"

#include <QFontInfo>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "calc/int128.h"
#include "platform/qt_colour.h"

namespace curvix {

namespace {

// The largest glyphs Qt's raster engine draws from its glyph cache.
constexpr int kCachedGlyphPixels = 64;

// Cells are kept for texts of up to this many pixels (128 KiB each), so that the cache holds a
// few megabytes at most; a plot's labels and lines are a few thousand pixels each.
constexpr std::int64_t kMaxCellPixels = 1 << 15;

// The painter writes into the image's own pixels, shared or not; so do we. (bits() would detach
// a shared image from the buffer the painter draws into.)
uchar* rasterBits(QImage& raster) {
  return const_cast<uchar*>(raster.constBits());
}

// A painter on a scratch image that draws text as the target's painter does.
void startScratch(QPainter& painter, QImage& image, const QFont& font, const QImage& raster) {
  image.setDotsPerMeterX(raster.dotsPerMeterX());
  image.setDotsPerMeterY(raster.dotsPerMeterY());
  painter.begin(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setFont(font);
}

// Qt's raster engine draws glyphs up to a pixel size (64, or QT_MAX_CACHED_GLYPH_SIZE) from
// its glyph cache, the same pixels at every whole-pixel position; larger ones it fills as paths.
bool glyphsFromCache(const QFont& font) {
  int limit = kCachedGlyphPixels;
  bool set = false;
  const int asked = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE", &set);
  if (set) limit = std::min(limit, asked);
  return QFontInfo(font).pixelSize() <= limit;
}

}  // namespace

// Along the major axis every step paints one pixel; the minor coordinate of step i is the nearest
// to the exact line, a tie going to the side of the start point (as QPainter's own rasterizer
// does). It is computed directly so that only the steps inside `visible` are visited. The
// products need up to 66 bits, hence __int128.
void thinLineRuns(int x0, int y0, int x1, int y1, const PixelBox& visible, LineRuns& runs) {
  const long long dx = (long long)x1 - x0, dy = (long long)y1 - y0;
  if (dx == 0 && dy == 0) return;
  if (visible.right <= visible.left || visible.bottom <= visible.top) return;

  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  // Work in (major, minor) coordinates; `steps` pixels are painted.
  const long long major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
  const long long majorDelta = xMajor ? dx : dy, minorDelta = xMajor ? dy : dx;
  const long long steps = std::llabs(majorDelta);
  const long long majorSign = majorDelta > 0 ? 1 : -1, minorSign = minorDelta >= 0 ? 1 : -1;
  const long long minorAbs = std::llabs(minorDelta);
  const long long majorLow = xMajor ? visible.left : visible.top;
  const long long majorHigh = (xMajor ? visible.right : visible.bottom) - 1;
  const long long minorLow = xMajor ? visible.top : visible.left;
  const long long minorHigh = (xMajor ? visible.bottom : visible.right) - 1;

  long long first, last;
  if (majorSign > 0) {
    first = majorLow - major0;
    last = majorHigh - major0;
  } else {
    first = major0 - majorHigh;
    last = major0 - majorLow;
  }
  first = std::max<long long>(first, 0);
  last = std::min<long long>(last, steps - 1);

  // Pixels that share the minor coordinate make one run.
  long long runStart = 0, runMinor = 0;
  bool inRun = false;
  auto flush = [&](long long runEnd) {
    if (!inRun) return;
    const long long a = std::min(runStart, runEnd), b = std::max(runStart, runEnd) + 1;
    if (xMajor) {
      runs.paint(a, runMinor, b, runMinor + 1);
    } else {
      runs.paint(runMinor, a, runMinor + 1, b);
    }
    inRun = false;
  };
  long long previousMajor = 0;
  for (long long i = first; i <= last; ++i) {
    const Int128 offset = (Int128{2} * i * minorAbs + steps - 1) / (Int128{2} * steps);
    const long long minor = minor0 + minorSign * (long long)offset;
    const long long major = major0 + majorSign * i;
    if (inRun && minor != runMinor) flush(previousMajor);
    if (minor >= minorLow && minor <= minorHigh && !inRun) {
      inRun = true;
      runStart = major;
      runMinor = minor;
    }
    previousMajor = major;
  }
  flush(previousMajor);
}

// What QPainter's solid fill writes: the opaque colour in every pixel.
void rasterFill(QImage& raster, const QRect& visible, const QRect& rect, Rgb colour) {
  const QRect painted = visible.intersected(rect);
  if (painted.isEmpty()) return;
  const QRgb word = qRgb(colour.red, colour.green, colour.blue);
  uchar* bits = rasterBits(raster);
  const qsizetype stride = raster.bytesPerLine();
  // wmemset stores 32-bit words with the C library's vector code.
  static_assert(sizeof(wchar_t) == sizeof(QRgb));
  for (int y = painted.top(); y <= painted.bottom(); ++y) {
    std::wmemset(reinterpret_cast<wchar_t*>(bits + y * stride) + painted.left(),
                 static_cast<wchar_t>(word), std::size_t(painted.width()));
  }
}

void rasterCopy(QImage& raster, const QRect& visible, const QImage& cell, int left, int top) {
  const QRect copied = visible.intersected(QRect(left, top, cell.width(), cell.height()));
  if (copied.isEmpty()) return;
  uchar* bits = rasterBits(raster);
  const qsizetype stride = raster.bytesPerLine();
  for (int y = copied.top(); y <= copied.bottom(); ++y) {
    std::memcpy(bits + y * stride + copied.left() * 4,
                cell.constScanLine(y - top) + (copied.left() - left) * 4,
                std::size_t(copied.width()) * 4);
  }
}

void drawTextAt(QPainter& painter, const QFontMetrics& metrics, int left, int top,
                const QString& text, Rgb colour) {
  painter.setPen(qColour(colour));
  painter.drawText(QPoint(left, top + metrics.ascent()), text);
}

void drawTextAt(QPainter& painter, const QFontMetrics& metrics, int left, int top,
                const QString& text, const QPen& pen) {
  painter.setPen(pen);
  painter.drawText(QPoint(left, top + metrics.ascent()), text);
}

void makeCell(CachedText& entry, const QString& text, const QFont& font,
              const QFontMetrics& metrics, const QImage& raster) {
  const int height = metrics.ascent() + metrics.descent();
  if (!entry.checked) {
    // White on black with a wide margin: any ink outside the cell shows as a pixel that is not
    // black there.
    entry.checked = true;
    entry.drawAfresh = true;
    if (entry.width <= 0 || height <= 0 || std::int64_t(entry.width) * height > kMaxCellPixels ||
        !glyphsFromCache(font)) {
      return;
    }
    const int margin = std::max(height, metrics.maxWidth());
    QImage ink(entry.width + 2 * margin, height + 2 * margin, QImage::Format_RGB32);
    ink.fill(Qt::black);
    QPainter painter;
    startScratch(painter, ink, font, raster);
    drawTextAt(painter, metrics, margin, margin, text, Rgb{255, 255, 255});
    painter.end();
    const QRect cell(margin, margin, entry.width, height);
    for (int y = 0; y < ink.height(); ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(ink.constScanLine(y));
      for (int x = 0; x < ink.width(); ++x) {
        if (row[x] != qRgb(0, 0, 0) && !cell.contains(x, y)) return;
      }
    }
    entry.drawAfresh = false;
  }
  if (entry.drawAfresh) return;
  QImage cell(entry.width, height, QImage::Format_RGB32);
  cell.fill(qColour(entry.bkColour));
  QPainter painter;
  startScratch(painter, cell, font, raster);
  drawTextAt(painter, metrics, 0, 0, text, entry.textColour);
  painter.end();
  entry.cell = cell;
}

}  // namespace curvix
