// The client area of our windows over Qt. A QtCanvas keeps an image of its client area that the
// screen target paints into and that the widget shows as it is; it paints nothing of its own, so
// a resize leaves it white until the next plot. QtWindow is the Window interface of a canvas: its
// screen target, client size and repaint, and message boxes owned by its top-level window.
#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <memory>

#include "platform/qt_image_target.h"
#include "platform/window.h"

namespace curvix {

class QtCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit QtCanvas(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QtCanvas() override;

  // The screen target (GetDC): a painter on the image. Taken twice it is the same target; it is
  // given back when every taker has released it.
  DrawTarget* takeTarget();
  void releaseTarget(DrawTarget* target);
  bool targetHeld() const { return holders_ > 0; }

  const QImage& image() const { return image_; }
  // The client area in device pixels, which the plots are laid out for and the mouse positions
  // are given in: the widget's size times its device pixel ratio.
  QSize deviceSize() const;
  QPoint toDevice(const QPoint& at) const;
  QPoint fromDevice(const QPoint& at) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fitImage();

  QImage image_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<QtPainterTarget> target_;
  int holders_ = 0;
};

class QtWindow : public Window {
 public:
  explicit QtWindow(QtCanvas* canvas) : canvas_(canvas) {}

  DrawTarget* takeScreenTarget() override;
  void releaseScreenTarget(DrawTarget* target) override;
  Rect clientRect() override;
  void invalidate() override;
  bool askYesNo(const char* text, const char* caption) override;
  void showNote(const char* text, const char* caption) override;

 private:
  QtCanvas* canvas_;
};

}  // namespace curvix
