// The Qt target's own work: fonts made and measured, state kept, and each operation sent down
// its path (QPainter, the fast paths of qt_raster.h, or vector output cut by qt_vector_clip.h).
#include "platform/qt_image_target.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/qt_colour.h"
#include "platform/qt_raster.h"
#include "platform/qt_vector_clip.h"

namespace curvix {

namespace {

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

// The fixed font's cell height at 96 dpi, the size of the stock fixed font it stands in for.
constexpr int kFixedFontPixels = 13;

// Equal in device units, exactly: QPointF's own comparison allows a relative error.
bool samePoint(const QPointF& a, const QPointF& b) {
  return a.x() == b.x() && a.y() == b.y();
}

double weightedAverageWidth(const QFontMetricsF& metrics) {
  double sum = kBlankWeight * metrics.horizontalAdvance(QChar(' '));
  for (int i = 0; i < 26; ++i)
    sum += kLetterWeights[i] * metrics.horizontalAdvance(QChar(char16_t('a' + i)));
  return sum / 1000.0;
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
  QFont font(
      QString::fromLatin1(request.face, qsizetype(strnlen(request.face, sizeof request.face))));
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
  MadeFont& made = madeFonts_[std::size_t(nextMadeFont_)];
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
    cutFill(left, top, right, bottom, clip());
  }
  if (right <= left || bottom <= top || !active()) return;
  const QRect rect(int(left), int(top), int(right - left), int(bottom - top));
  if (!raster_ || plain_ || vector_) {
    painter_->fillRect(rect, qColour(colour));
    return;
  }
  rasterFill(*raster_, visibleRect(), rect, colour);
}

QRect QtPainterTarget::visibleRect() const {
  QRect visible(0, 0, painter_->device()->width(), painter_->device()->height());
  if (clipping_) {
    visible &= QRect(clip_.left, clip_.top, clip_.right - clip_.left, clip_.bottom - clip_.top);
  }
  return visible;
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
    drawTextAt(*painter_, metrics, int(left), int(top), string, textColour_);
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
      if (entry.cell.isNull()) {
        makeCell(entry, QString::fromLatin1(text, length), font_, currentMetrics(), *raster_);
      }
      if (!entry.drawAfresh) {
        rasterCopy(*raster_, visibleRect(), entry.cell, int(left), int(top));
        return;
      }
    }
  }
  fill(left, top, left + entry.width, top + height, bkColour_);
  drawTextAt(*painter_, metrics, int(left), int(top), QString::fromLatin1(text, length),
             textPens_.pen(textColour_));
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

// One-pixel line from (x0, y0) to (x1, y1) without its last point, its runs of pixels painted
// as rectangles. Computed in exact integer arithmetic, it needs no coordinate limit.
void QtPainterTarget::thinLine(int x0, int y0, int x1, int y1) {
  // Most steps of a dense curve stay on one pixel: they end here, before the device is asked.
  if (x0 == x1 && y0 == y1) return;
  PixelBox visible{0, 0, painter_->device()->width(), painter_->device()->height()};
  if (clipping_) {
    visible.left = std::max<long long>(visible.left, clip_.left);
    visible.top = std::max<long long>(visible.top, clip_.top);
    visible.right = std::min<long long>(visible.right, clip_.right);
    visible.bottom = std::min<long long>(visible.bottom, clip_.bottom);
  }
  struct PenRuns final : LineRuns {
    explicit PenRuns(QtPainterTarget& target) : target(target) {}
    void paint(long long left, long long top, long long right, long long bottom) override {
      target.fill(left, top, right, bottom, target.pen_.colour);
    }
    QtPainterTarget& target;
  } runs(*this);
  thinLineRuns(x0, y0, x1, y1, visible, runs);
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
  QPointF start, end;
  if (!vectorSegment(x0, y0, x1, y1, clip(), start, end)) return;
  if (run_.empty() || run_.back() != start) {
    flushLines();
    run_.push_back(start);
  }
  if (plain_) {
    run_.push_back(end);
    return;
  }
  // A dense curve lands on the pixel it is on most of the time. A repeated point adds nothing to
  // the drawn line but its size in the file, except in a run of one point, whose two points
  // draw the dot of a wide pen's round caps: that pair gives way to the first other point.
  if (samePoint(end, run_.back())) {
    if (run_.size() == 1) run_.push_back(end);
    return;
  }
  if (run_.size() == 2 && samePoint(run_[0], run_[1])) run_.pop_back();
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
// goes when its cell lies above or below it.
void QtPainterTarget::vectorText(int x, int y, const QString& text) {
  flushLines();
  const QFontMetrics& metrics = currentMetrics();
  const long long left = clampCoordinate(x), top = clampCoordinate(y);
  const int height = metrics.ascent() + metrics.descent();
  QString shown = text;
  if (clipping_) {
    shown = wholeCharactersInside(metrics, text, left, top, height, clip_);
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

}  // namespace curvix
