#include "platform/qt_window.h"

#include <QPaintEvent>
#include <QResizeEvent>

#include "platform/qt_dialogs.h"

namespace curvix {

namespace {

int deviceDpi(const QtCanvas* canvas, int logicalDpi) {
  return qRound(logicalDpi * canvas->devicePixelRatio());
}

// The screen target of a canvas: whatever it paints is shown at the next repaint, as drawing
// on a window's own device context shows at once.
class CanvasTarget final : public QtPainterTarget {
 public:
  // On a screen of device pixel ratio 2 the text is drawn with twice the pixels, as at twice
  // the dots per inch.
  CanvasTarget(QtCanvas* canvas, QPainter* painter)
      : QtPainterTarget(painter, deviceDpi(canvas, canvas->logicalDpiX()),
                        deviceDpi(canvas, canvas->logicalDpiY())),
        canvas_(canvas) {}

  void fillRect(const Rect& rect, const Brush& brush) override {
    QtPainterTarget::fillRect(rect, brush);
    canvas_->update();
  }
  void rectangle(int left, int top, int right, int bottom) override {
    QtPainterTarget::rectangle(left, top, right, bottom);
    canvas_->update();
  }
  void textOut(int x, int y, const char* text, int length) override {
    QtPainterTarget::textOut(x, y, text, length);
    canvas_->update();
  }
  void lineTo(int x, int y) override {
    QtPainterTarget::lineTo(x, y);
    canvas_->update();
  }

 private:
  QtCanvas* canvas_;
};

}  // namespace

QtCanvas::QtCanvas(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  fitImage();
}

QtCanvas::~QtCanvas() {
  target_.reset();
  painter_.reset();
}

DrawTarget* QtCanvas::takeTarget() {
  if (holders_++ > 0) return target_.get();
  fitImage();
  painter_ = std::make_unique<QPainter>(&image_);
  target_ = std::make_unique<CanvasTarget>(this, painter_.get());
  return target_.get();
}

void QtCanvas::releaseTarget(DrawTarget* target) {
  if (holders_ == 0 || target != target_.get()) return;
  if (--holders_ > 0) return;
  target_.reset();
  painter_->end();
  painter_.reset();
  update();
}

// The image holds the client area's device pixels, shown one to one.
void QtCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::white);
  const qreal ratio = devicePixelRatio();
  if (ratio == 1) {
    painter.drawImage(event->rect().topLeft(), image_, event->rect());
    return;
  }
  const QRectF shown(event->rect());
  painter.drawImage(shown, image_,
                    QRectF(shown.topLeft() * ratio, shown.size() * ratio) & QRectF(image_.rect()));
}

QSize QtCanvas::deviceSize() const {
  const qreal ratio = devicePixelRatio();
  return QSize(qMax(1, qRound(width() * ratio)), qMax(1, qRound(height() * ratio)));
}

QPoint QtCanvas::toDevice(const QPoint& at) const {
  const qreal ratio = devicePixelRatio();
  return ratio == 1 ? at : QPoint(qRound(at.x() * ratio), qRound(at.y() * ratio));
}

QPoint QtCanvas::fromDevice(const QPoint& at) const {
  const qreal ratio = devicePixelRatio();
  return ratio == 1 ? at : QPoint(qRound(at.x() / ratio), qRound(at.y() / ratio));
}

void QtCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A painter may not lose its image, so while the target is held the image keeps its size and
  // is only whitened; it takes the new size when the target is next taken.
  if (holders_ == 0) fitImage();
  image_.fill(Qt::white);
  update();
}

void QtCanvas::fitImage() {
  const QSize size = deviceSize();
  if (image_.size() != size) {
    image_ = QImage(size, QImage::Format_RGB32);
    image_.fill(Qt::white);
  }
}

DrawTarget* QtWindow::takeScreenTarget() {
  return canvas_->takeTarget();
}

void QtWindow::releaseScreenTarget(DrawTarget* target) {
  canvas_->releaseTarget(target);
}

Rect QtWindow::clientRect() {
  const QSize size = canvas_->deviceSize();
  return Rect{0, 0, canvas_->width() == 0 ? 0 : size.width(),
              canvas_->height() == 0 ? 0 : size.height()};
}

void QtWindow::invalidate() {
  canvas_->update();
}

bool QtWindow::askYesNo(const char* text, const char* caption) {
  return curvix::askYesNo(canvas_->window(), text, caption);
}

void QtWindow::showNote(const char* text, const char* caption) {
  curvix::showNote(canvas_->window(), text, caption);
}

}  // namespace curvix
