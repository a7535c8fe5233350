#include "app/popup_window.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPointer>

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

void PopupWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // Moves reach the window only over its own client area: not over its controls, and not
  // beyond its edges while a button is held.
  if (destroyed_ || !rect().contains(at) || childAt(at) != nullptr) return;
  mouseMoved(shell_, handle_, at.x(), at.y());
}

void PopupWindow::mousePressEvent(QMouseEvent* event) {
  if (destroyed_ || event->button() != Qt::LeftButton) return;
  leftButtonDown(shell_, handle_);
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
