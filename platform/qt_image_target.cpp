#include "platform/qt_image_target.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "calc/int128.h"

namespace {

QColor qColour(Rgb c) {
  return QColor(c.red, c.green, c.blue);
}

long long clampCoordinate(long long v) {
  return std::clamp<long long>(v, -kCoordinateLimit, kCoordinateLimit);
}

// The frequencies per thousand of a to z and the blank that the traditional TrueType average
// width weighs the advances with.
constexpr int kLetterWeights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6, 35, 20,
                                    56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
constexpr int kBlankWeight = 166;

// Stretch factors QFont accepts.
constexpr int kMinStretch = 1;
constexpr int kMaxStretch = 4000;

// The largest glyphs Qt's raster engine draws from its glyph cache.
constexpr int kCachedGlyphPixels = 64;

// Cells are kept for texts of up to this many pixels (128 KiB each), so that the cache holds a
// few megabytes at most; a plot's labels and lines are a few thousand pixels each.
constexpr std::int64_t kMaxCellPixels = 1 << 15;

// The fixed font's cell height at 96 dpi, the size of the stock fixed font it stands in for.
constexpr int kFixedFontPixels = 13;

double weightedAverageWidth(const QFontMetricsF& metrics) {
  double sum = kBlankWeight * metrics.horizontalAdvance(QChar(' '));
  for (int i = 0; i < 26; ++i)
    sum += kLetterWeights[i] * metrics.horizontalAdvance(QChar(char16_t('a' + i)));
  return sum / 1000.0;
}

// Cuts the segment to the box [left, right] x [top, bottom] (Liang-Barsky); false when nothing of
// it is inside.
bool cutToBox(double& x0, double& y0, double& x1, double& y1, double left, double top, double right,
              double bottom) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  const double sx = x0, sy = y0;
  x0 = sx + t0 * dx;
  y0 = sy + t0 * dy;
  x1 = sx + t1 * dx;
  y1 = sy + t1 * dy;
  return true;
}

// Cuts the segment to the square of +-kCoordinateLimit.
bool cutToLimit(double& x0, double& y0, double& x1, double& y1) {
  const double limit = kCoordinateLimit;
  return cutToBox(x0, y0, x1, y1, -limit, -limit, limit, limit);
}

}  // namespace

QtPainterTarget::QtPainterTarget(QPainter* painter, int dpiX, int dpiY) : dpiX_(dpiX), dpiY_(dpiY) {
  attach(painter);
}

QtPainterTarget::QtPainterTarget(int dpiX, int dpiY) : dpiX_(dpiX), dpiY_(dpiY) {}

void QtPainterTarget::attach(QPainter* painter, QImage* raster) {
  painter_ = painter;
  raster_ = raster && raster->format() == QImage::Format_RGB32 ? raster : nullptr;
  metrics_.reset();
  // Fonts and their measures depend on the device.
  madeFonts_.fill(MadeFont{});
  fontSerial_ = 0;
  texts_.clear();
  if (!active()) return;
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setRenderHint(QPainter::TextAntialiasing, true);
  painter_->setClipping(false);
  painter_->setFont(font_);
}

void QtPainterTarget::setPlainDrawing(bool plain) {
  plain_ = plain;
  texts_.clear();
}

bool QtPainterTarget::active() const {
  return painter_ && painter_->isActive();
}

void QtPainterTarget::selectPen(const Pen& pen) {
  flushLines();
  pen_ = pen;
}
void QtPainterTarget::selectBrush(const Brush& brush) {
  brush_ = brush;
}
void QtPainterTarget::setBkColour(Rgb colour) {
  bkColour_ = colour;
}
void QtPainterTarget::setTextColour(Rgb colour) {
  textColour_ = colour;
}

QFont QtPainterTarget::makeFont(const FontRequest& request) const {
  QFont font(QString::fromLatin1(request.face, strnlen(request.face, sizeof request.face)));
  QPaintDevice* device = active() ? painter_->device() : nullptr;
  if (request.height < 0) {
    font.setPixelSize(-request.height);
  } else if (request.height > 0) {
    // Scale the em so that ascent + descent comes to the asked cell height.
    font.setPixelSize(request.height);
    const int cell = QFontMetrics(font, device).height();
    if (cell > 0)
      font.setPixelSize(
          std::max(1, int(std::lround(double(request.height) * request.height / cell))));
  }
  if (request.width > 0) {
    const double natural = weightedAverageWidth(QFontMetricsF(font, device));
    if (natural > 0.0) {
      const long stretch = std::lround(100.0 * request.width / natural);
      font.setStretch(int(std::clamp<long>(stretch, kMinStretch, kMaxStretch)));
    }
  }
  return font;
}

TextMetrics QtPainterTarget::metricsFor(const QFont& font) const {
  QPaintDevice* device = active() ? painter_->device() : nullptr;
  QFontMetrics metrics(font, device);
  const int average = int(std::lround(weightedAverageWidth(QFontMetricsF(font, device))));
  return TextMetrics{average, metrics.ascent() + metrics.descent()};
}

const QFontMetrics& QtPainterTarget::currentMetrics() {
  if (!metrics_) metrics_.emplace(font_, active() ? painter_->device() : nullptr);
  return *metrics_;
}

QFont QtPainterTarget::fixedFont() const {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(std::max(1, int(std::lround(kFixedFontPixels * dpiY_ / 96.0))));
  return font;
}

QtPainterTarget::MadeFont& QtPainterTarget::madeFont(const FontRequest* request) {
  for (MadeFont& made : madeFonts_) {
    if (made.serial == 0 || made.fixed != (request == nullptr)) continue;
    if (!request ||
        (made.request.height == request->height && made.request.width == request->width &&
         strncmp(made.request.face, request->face, sizeof request->face) == 0)) {
      return made;
    }
  }
  MadeFont& made = madeFonts_[nextMadeFont_];
  nextMadeFont_ = (nextMadeFont_ + 1) % kMadeFonts;
  made = MadeFont{};
  made.fixed = request == nullptr;
  if (request) made.request = *request;
  made.font = request ? makeFont(*request) : fixedFont();
  made.serial = nextSerial_++;
  return made;
}

void QtPainterTarget::useFont(const QFont& font, int serial) {
  font_ = font;
  fontSerial_ = serial;
  metrics_.reset();
  if (active()) painter_->setFont(font_);
}

void QtPainterTarget::selectFont(const FontRequest& request) {
  if (plain_) return useFont(makeFont(request), 0);
  const MadeFont& made = madeFont(&request);
  useFont(made.font, made.serial);
}

void QtPainterTarget::selectFixedFont() {
  if (plain_) return useFont(fixedFont(), 0);
  const MadeFont& made = madeFont(nullptr);
  useFont(made.font, made.serial);
}

TextMetrics QtPainterTarget::textMetrics() {
  for (MadeFont& made : madeFonts_) {
    if (fontSerial_ != 0 && made.serial == fontSerial_) {
      if (!made.metrics) made.metrics = metricsFor(made.font);
      return *made.metrics;
    }
  }
  return metricsFor(font_);
}

TextMetrics QtPainterTarget::metricsOf(const FontRequest& font) {
  if (plain_) return metricsFor(makeFont(font));
  MadeFont& made = madeFont(&font);
  if (!made.metrics) made.metrics = metricsFor(made.font);
  return *made.metrics;
}

void QtPainterTarget::setClip(const Rect* rect) {
  flushLines();
  clipping_ = rect != nullptr;
  if (rect) {
    clip_ = Rect{int(clampCoordinate(std::min(rect->left, rect->right))),
                 int(clampCoordinate(std::min(rect->top, rect->bottom))),
                 int(clampCoordinate(std::max(rect->left, rect->right))),
                 int(clampCoordinate(std::max(rect->top, rect->bottom)))};
  }
  if (!active()) return;
  if (!rect) {
    painter_->setClipping(false);
    return;
  }
  painter_->setClipRect(
      QRect(clip_.left, clip_.top, clip_.right - clip_.left, clip_.bottom - clip_.top));
  painter_->setClipping(true);
}

void QtPainterTarget::fill(long long left, long long top, long long right, long long bottom,
                           Rgb colour) {
  left = clampCoordinate(left);
  top = clampCoordinate(top);
  right = clampCoordinate(right);
  bottom = clampCoordinate(bottom);
  if (vector_) {
    flushLines();
    if (clipping_) {
      left = std::max<long long>(left, clip_.left);
      top = std::max<long long>(top, clip_.top);
      right = std::min<long long>(right, clip_.right);
      bottom = std::min<long long>(bottom, clip_.bottom);
    }
  }
  if (right <= left || bottom <= top || !active()) return;
  const QRect rect(int(left), int(top), int(right - left), int(bottom - top));
  if (!raster_ || plain_ || vector_) {
    painter_->fillRect(rect, qColour(colour));
    return;
  }
  // What QPainter's solid fill writes: the opaque colour in every pixel.
  const QRect visible = visibleRect().intersected(rect);
  if (visible.isEmpty()) return;
  const QRgb word = qRgb(colour.red, colour.green, colour.blue);
  uchar* bits = rasterBits();
  const qsizetype stride = raster_->bytesPerLine();
  // wmemset stores 32-bit words with the C library's vector code.
  static_assert(sizeof(wchar_t) == sizeof(QRgb));
  for (int y = visible.top(); y <= visible.bottom(); ++y) {
    std::wmemset(reinterpret_cast<wchar_t*>(bits + y * stride) + visible.left(),
                 static_cast<wchar_t>(word), std::size_t(visible.width()));
  }
}

QRect QtPainterTarget::visibleRect() const {
  QRect visible(0, 0, painter_->device()->width(), painter_->device()->height());
  if (clipping_) {
    visible &= QRect(clip_.left, clip_.top, clip_.right - clip_.left, clip_.bottom - clip_.top);
  }
  return visible;
}

// The painter writes into the image's own pixels, shared or not; so do we. (bits() would detach
// a shared image from the buffer the painter draws into.)
uchar* QtPainterTarget::rasterBits() const {
  return const_cast<uchar*>(raster_->constBits());
}

void QtPainterTarget::copyCell(const QImage& cell, int left, int top) {
  const QRect visible = visibleRect().intersected(QRect(left, top, cell.width(), cell.height()));
  if (visible.isEmpty()) return;
  uchar* bits = rasterBits();
  const qsizetype stride = raster_->bytesPerLine();
  for (int y = visible.top(); y <= visible.bottom(); ++y) {
    std::memcpy(bits + y * stride + visible.left() * 4,
                cell.constScanLine(y - top) + (visible.left() - left) * 4,
                std::size_t(visible.width()) * 4);
  }
}

void QtPainterTarget::fillRect(const Rect& rect, const Brush& brush) {
  // A region is made of its rectangle put in order, as the window system does.
  fill(std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
       std::max(rect.left, rect.right), std::max(rect.top, rect.bottom), brush.colour);
}

// The outline runs along the outermost pixels of [left, right) x [top, bottom), a pen of width w
// centred on them; the inside is filled first so the outline covers the brush.
void QtPainterTarget::rectangle(int left, int top, int right, int bottom) {
  const long long l = std::min(left, right), r = std::max(left, right);
  const long long t = std::min(top, bottom), b = std::max(top, bottom);
  if (r <= l || b <= t) return;
  const long long w = std::max(pen_.width, 1);
  if (vector_ && !clipping_ && active()) {
    // One shape: the outline centred on the outermost pixel centres, the brush inside it.
    flushLines();
    QPen pen(qColour(pen_.colour));
    pen.setWidth(int(w));
    pen.setJoinStyle(Qt::MiterJoin);
    painter_->setPen(pen);
    painter_->setBrush(qColour(brush_.colour));
    const double left = double(clampCoordinate(l)), top = double(clampCoordinate(t));
    painter_->drawRect(QRectF(left + 0.5, top + 0.5, double(clampCoordinate(r)) - left - 1,
                              double(clampCoordinate(b)) - top - 1));
    painter_->setBrush(Qt::NoBrush);
    return;
  }
  fill(l, t, r, b, brush_.colour);
  const long long half = (w - 1) / 2;
  const long long outerTop = t - half, outerBottom = b - 1 - half + w;
  fill(l - half, outerTop, l - half + w, outerBottom, pen_.colour);               // left
  fill(r - 1 - half, outerTop, r - 1 - half + w, outerBottom, pen_.colour);       // right
  fill(l - half, t - half, r - 1 - half + w, t - half + w, pen_.colour);          // top
  fill(l - half, b - 1 - half, r - 1 - half + w, b - 1 - half + w, pen_.colour);  // bottom
}

CachedText& QtPainterTarget::cachedText(const char* text, int length) {
  if (CachedText* entry = texts_.find(fontSerial_, text, length)) return *entry;
  CachedText& entry = texts_.insert(fontSerial_, text, length);
  entry.width = currentMetrics().horizontalAdvance(QString::fromLatin1(text, length));
  return entry;
}

Size QtPainterTarget::textExtent(const char* text, int length) {
  const QFontMetrics& metrics = currentMetrics();
  const int height = metrics.ascent() + metrics.descent();
  if (length <= 0) return Size{0, height};
  if (plain_) return Size{metrics.horizontalAdvance(QString::fromLatin1(text, length)), height};
  return Size{cachedText(text, length).width, height};
}

void QtPainterTarget::drawString(QPainter& painter, int left, int top, const QString& text,
                                 Rgb colour) {
  painter.setPen(qColour(colour));
  painter.drawText(QPoint(left, top + currentMetrics().ascent()), text);
}

// A painter on a scratch image that draws text as the target's painter does.
void QtPainterTarget::startScratch(QPainter& painter, QImage& image) const {
  image.setDotsPerMeterX(raster_->dotsPerMeterX());
  image.setDotsPerMeterY(raster_->dotsPerMeterY());
  painter.begin(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setFont(font_);
}

// Qt's raster engine draws glyphs up to a pixel size (64, or QT_MAX_CACHED_GLYPH_SIZE) from
// its glyph cache, the same pixels at every whole-pixel position; larger ones it fills as paths.
bool QtPainterTarget::glyphsFromCache() const {
  int limit = kCachedGlyphPixels;
  bool set = false;
  const int asked = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE", &set);
  if (set) limit = std::min(limit, asked);
  return QFontInfo(font_).pixelSize() <= limit;
}

void QtPainterTarget::makeCell(CachedText& entry, const char* text, int length) {
  const int height = currentMetrics().ascent() + currentMetrics().descent();
  const QString string = QString::fromLatin1(text, length);
  if (!entry.checked) {
    // White on black with a wide margin: any ink outside the cell shows as a pixel that is not
    // black there.
    entry.checked = true;
    entry.drawAfresh = true;
    if (entry.width <= 0 || height <= 0 || std::int64_t(entry.width) * height > kMaxCellPixels ||
        !glyphsFromCache()) {
      return;
    }
    const int margin = std::max(height, currentMetrics().maxWidth());
    QImage ink(entry.width + 2 * margin, height + 2 * margin, QImage::Format_RGB32);
    ink.fill(Qt::black);
    QPainter painter;
    startScratch(painter, ink);
    drawString(painter, margin, margin, string, Rgb{255, 255, 255});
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
  cell.fill(qColour(bkColour_));
  QPainter painter;
  startScratch(painter, cell);
  drawString(painter, 0, 0, string, textColour_);
  painter.end();
  entry.cell = cell;
}

void QtPainterTarget::textOut(int x, int y, const char* text, int length) {
  if (!active() || length <= 0) return;
  if (vector_) {
    vectorText(x, y, QString::fromLatin1(text, length));
    return;
  }
  const QFontMetrics& metrics = currentMetrics();
  const long long left = clampCoordinate(x), top = clampCoordinate(y);
  const int height = metrics.ascent() + metrics.descent();
  if (plain_) {
    const QString string = QString::fromLatin1(text, length);
    fill(left, top, left + metrics.horizontalAdvance(string), top + height, bkColour_);
    drawString(*painter_, int(left), int(top), string, textColour_);
    return;
  }
  CachedText& entry = cachedText(text, length);
  if (raster_) {
    if (entry.textColour != textColour_ || entry.bkColour != bkColour_) {
      entry.textColour = textColour_;
      entry.bkColour = bkColour_;
      entry.draws = 0;
      entry.cell = QImage();
    }
    // Many texts are drawn once only (read-out values); a cell is made at the second draw.
    if (++entry.draws >= 2) {
      if (entry.cell.isNull()) makeCell(entry, text, length);
      if (!entry.drawAfresh) {
        copyCell(entry.cell, int(left), int(top));
        return;
      }
    }
  }
  fill(left, top, left + entry.width, top + height, bkColour_);
  drawString(*painter_, int(left), int(top), QString::fromLatin1(text, length), textColour_);
}

void QtPainterTarget::moveTo(int x, int y) {
  currentX_ = x;
  currentY_ = y;
}

void QtPainterTarget::lineTo(int x, int y) {
  if (active()) {
    if (vector_) {
      vectorLine(currentX_, currentY_, x, y);
    } else if (pen_.width <= 1) {
      thinLine(currentX_, currentY_, x, y);
    } else {
      wideLine(currentX_, currentY_, x, y);
    }
  }
  currentX_ = x;
  currentY_ = y;
}

// One-pixel line from (x0, y0) to (x1, y1) without its last point. Along the major axis every
// step paints one pixel; the minor coordinate of step i is the nearest to the exact line, a tie
// going to the side of the start point (as QPainter's own rasterizer does). It is computed
// directly so that only the steps inside the device and clip are visited. The products
// need up to 66 bits, hence __int128.
void QtPainterTarget::thinLine(int x0, int y0, int x1, int y1) {
  const long long dx = (long long)x1 - x0, dy = (long long)y1 - y0;
  if (dx == 0 && dy == 0) return;
  long long visibleLeft = 0, visibleTop = 0;
  long long visibleRight = painter_->device()->width();
  long long visibleBottom = painter_->device()->height();
  if (clipping_) {
    visibleLeft = std::max<long long>(visibleLeft, clip_.left);
    visibleTop = std::max<long long>(visibleTop, clip_.top);
    visibleRight = std::min<long long>(visibleRight, clip_.right);
    visibleBottom = std::min<long long>(visibleBottom, clip_.bottom);
  }
  if (visibleRight <= visibleLeft || visibleBottom <= visibleTop) return;

  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  // Work in (major, minor) coordinates; `steps` pixels are painted.
  const long long major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
  const long long majorDelta = xMajor ? dx : dy, minorDelta = xMajor ? dy : dx;
  const long long steps = std::llabs(majorDelta);
  const long long majorSign = majorDelta > 0 ? 1 : -1, minorSign = minorDelta >= 0 ? 1 : -1;
  const long long minorAbs = std::llabs(minorDelta);
  const long long majorLow = xMajor ? visibleLeft : visibleTop;
  const long long majorHigh = (xMajor ? visibleRight : visibleBottom) - 1;
  const long long minorLow = xMajor ? visibleTop : visibleLeft;
  const long long minorHigh = (xMajor ? visibleBottom : visibleRight) - 1;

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

  // Runs of pixels that share the minor coordinate are painted as one rectangle.
  long long runStart = 0, runMinor = 0;
  bool inRun = false;
  auto flush = [&](long long runEnd) {
    if (!inRun) return;
    const long long a = std::min(runStart, runEnd), b = std::max(runStart, runEnd) + 1;
    if (xMajor) {
      fill(a, runMinor, b, runMinor + 1, pen_.colour);
    } else {
      fill(runMinor, a, runMinor + 1, b, pen_.colour);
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

void QtPainterTarget::wideLine(int x0, int y0, int x1, int y1) {
  double ax = x0, ay = y0, bx = x1, by = y1;
  if (!cutToLimit(ax, ay, bx, by)) return;
  QPen pen(qColour(pen_.colour));
  pen.setWidth(pen_.width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter_->setPen(pen);
  painter_->drawLine(QLineF(ax, ay, bx, by));
}

void QtPainterTarget::vectorLine(int x0, int y0, int x1, int y1) {
  double ax = x0 + 0.5, ay = y0 + 0.5, bx = x1 + 0.5, by = y1 + 0.5;
  if (!cutToLimit(ax, ay, bx, by)) return;
  if (clipping_ && !cutToBox(ax, ay, bx, by, clip_.left, clip_.top, clip_.right, clip_.bottom)) {
    return;
  }
  const QPointF start(ax, ay), end(bx, by);
  if (run_.empty() || run_.back() != start) {
    flushLines();
    run_.push_back(start);
  }
  run_.push_back(end);
}

void QtPainterTarget::flushLines() {
  if (run_.size() >= 2 && active()) {
    QPen pen(qColour(pen_.colour));
    pen.setWidth(std::max(pen_.width, 1));
    pen.setCapStyle(pen_.width > 1 ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(pen_.width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
    painter_->drawPolyline(run_.data(), int(run_.size()));
  }
  run_.clear();
}

// A text in vector output keeps the whole characters that end inside the clip rectangle, and
// goes when its cell lies outside it.
void QtPainterTarget::vectorText(int x, int y, const QString& text) {
  flushLines();
  const QFontMetrics& metrics = currentMetrics();
  const long long left = clampCoordinate(x), top = clampCoordinate(y);
  const int height = metrics.ascent() + metrics.descent();
  QString shown = text;
  if (clipping_) {
    if (top >= clip_.bottom || top + height <= clip_.top) return;
    while (!shown.isEmpty() && left + metrics.horizontalAdvance(shown) > clip_.right) shown.chop(1);
    if (shown.isEmpty()) return;
  }
  fill(left, top, left + metrics.horizontalAdvance(shown), top + height, bkColour_);
  painter_->setPen(qColour(textColour_));
  painter_->drawText(QPointF(double(left), double(top + metrics.ascent())), shown);
}

QtImageTarget::QtImageTarget(int width, int height, int dpi)
    : QtPainterTarget(dpi, dpi), image_(width, height, QImage::Format_RGB32) {
  if (image_.isNull()) return;
  image_.fill(Qt::white);
  const int dotsPerMeter = int(std::lround(dpi / 0.0254));
  image_.setDotsPerMeterX(dotsPerMeter);
  image_.setDotsPerMeterY(dotsPerMeter);
  painter_.begin(&image_);
  attach(&painter_, &image_);
}

QtImageTarget::~QtImageTarget() {
  if (painter_.isActive()) painter_.end();
}
