#include "app/popup_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>
#include <optional>

#include "app/view_commands.h"

namespace curvix {

PopupWindow::PopupWindow(QWidget* owner, ShellState& shell, WindowHandle handle, const char* title,
                         std::function<ControlHandle()> nextControlHandle)
    : QtCanvas(owner, Qt::Window),
      shell_(shell),
      handle_(handle),
      window_(this),
      controls_(
          this, [this](int code, ControlHandle control) { notify(code, control); },
          std::move(nextControlHandle)) {
  setWindowTitle(QString::fromLatin1(title));
  setMouseTracking(true);
}

PopupWindow::~PopupWindow() {
  // A popup deleted along with its owner still runs its destruction first.
  if (!destroyed_) {
    destroyed_ = true;
    windowDestroyed(shell_, handle_);
  }
}

void PopupWindow::destroyWindow() {
  if (destroyed_) return;
  destroyed_ = true;
  windowDestroyed(shell_, handle_);
  hide();
  deleteLater();
}

void PopupWindow::resizeEvent(QResizeEvent* event) {
  QtCanvas::resizeEvent(event);
  if (!destroyed_) windowResized(shell_, handle_);
}

namespace {

Point pointOf(const QPoint& at) {
  return Point{at.x(), at.y()};
}

std::optional<MouseButton> viewButton(Qt::MouseButton button) {
  if (button == Qt::LeftButton) return MouseButton::Left;
  if (button == Qt::RightButton) return MouseButton::Right;
  return std::nullopt;
}

// The keys the plot window explores its view with.
struct KeyBinding {
  int key;
  ViewKey viewKey;
};
constexpr KeyBinding kViewKeys[] = {
    {Qt::Key_Plus, ViewKey::ZoomIn},   {Qt::Key_Equal, ViewKey::ZoomIn},
    {Qt::Key_Minus, ViewKey::ZoomOut}, {Qt::Key_Left, ViewKey::Left},
    {Qt::Key_Right, ViewKey::Right},   {Qt::Key_Up, ViewKey::Up},
    {Qt::Key_Down, ViewKey::Down},     {Qt::Key_Home, ViewKey::Fit},
    {Qt::Key_Escape, ViewKey::Cancel},
};

}  // namespace

// A pan or a band follows the mouse beyond the window's edges too; the read-out is drawn after
// the pan's plot, for the new view.
void PopupWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const QPoint device = toDevice(at);
  if (!destroyed_ && draggedTo(shell_, handle_, pointOf(device))) update();
  // Moves reach the window only over its own client area: not over its controls, and not
  // beyond its edges while a button is held.
  if (destroyed_ || !rect().contains(at) || childAt(at) != nullptr) return;
  mouseMoved(shell_, handle_, device.x(), device.y());
}

void PopupWindow::mousePressEvent(QMouseEvent* event) {
  const std::optional<MouseButton> button = viewButton(event->button());
  if (destroyed_ || !button) return;
  if (*button == MouseButton::Left) leftButtonDown(shell_, handle_);
  buttonPressed(shell_, handle_, *button, pointOf(toDevice(event->position().toPoint())));
}

void PopupWindow::mouseReleaseEvent(QMouseEvent* event) {
  const std::optional<MouseButton> button = viewButton(event->button());
  if (destroyed_ || !button) return;
  const bool band = rubberBand(shell_, handle_).has_value();
  buttonReleased(shell_, handle_, *button, pointOf(toDevice(event->position().toPoint())));
  if (band) update();
}

// A notch is 120 eighths of a degree; smooth-scrolling devices send fractions of one. Some
// window systems turn a vertical turn with Shift held into a horizontal one.
void PopupWindow::wheelEvent(QWheelEvent* event) {
  if (destroyed_) return;
  const QPoint delta = event->angleDelta();
  const double notches = (delta.y() != 0 ? delta.y() : delta.x()) / 120.0;
  const Qt::KeyboardModifiers held = event->modifiers();
  const ZoomAxes axes = held & Qt::ControlModifier ? ZoomAxes::XOnly
                        : held & Qt::ShiftModifier ? ZoomAxes::YOnly
                                                   : ZoomAxes::Both;
  wheelTurned(shell_, handle_, pointOf(toDevice(event->position().toPoint())), notches, axes);
  event->accept();
}

void PopupWindow::keyPressEvent(QKeyEvent* event) {
  for (const KeyBinding& binding : kViewKeys) {
    if (binding.key != event->key()) continue;
    if (!destroyed_ && viewKeyPressed(shell_, handle_, binding.viewKey)) {
      if (binding.viewKey == ViewKey::Cancel) update();
      event->accept();
      return;
    }
  }
  QtCanvas::keyPressEvent(event);
}

// The band is drawn over the plot's picture, never into it, so cancelling it leaves the plot.
void PopupWindow::paintEvent(QPaintEvent* event) {
  QtCanvas::paintEvent(event);
  const std::optional<Rect> band = rubberBand(shell_, handle_);
  if (!band) return;
  QPainter painter(this);
  painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(fromDevice(QPoint(band->left, band->top)),
                         fromDevice(QPoint(band->right, band->bottom))));
}

void PopupWindow::closeEvent(QCloseEvent* event) {
  // Closing while a plot runs stops it; the window closes when the driver has returned, so the
  // surface never loses its window while it draws.
  if (deferWhilePlotting(shell_, [window = QPointer<PopupWindow>(this)] {
        if (window) window->close();
      })) {
    event->ignore();
    return;
  }
  event->accept();
  destroyWindow();
}

void PopupWindow::notify(int notification, ControlHandle control) {
  if (destroyed_) return;
  controlNotified(shell_, handle_, control, notification);
}

}  // namespace curvix
