#include "platform/qt_window.h"

#include <QPaintEvent>
#include <QResizeEvent>

#include "platform/qt_dialogs.h"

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
  target_ = std::make_unique<QtPainterTarget>(painter_.get(), logicalDpiX(), logicalDpiY());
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

void QtCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::white);
  painter.drawImage(event->rect().topLeft(), image_, event->rect());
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
  const QSize size(qMax(1, width()), qMax(1, height()));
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
  return Rect{0, 0, canvas_->width(), canvas_->height()};
}

void QtWindow::invalidate() {
  canvas_->update();
}

bool QtWindow::askYesNo(const char* text, const char* caption) {
  return ::askYesNo(canvas_->window(), text, caption);
}

void QtWindow::showNote(const char* text, const char* caption) {
  ::showNote(canvas_->window(), text, caption);
}
