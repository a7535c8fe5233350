// A popup of the program over Qt: a top-level window owned by the main window (it stays above it
// and goes with it), whose client area is a canvas. Data windows and plot windows are both
// popups; the routing tells them apart by handle.
#pragma once

#include <memory>

#include "app/shell.h"
#include "app/widget_controls.h"
#include "platform/qt_window.h"

namespace curvix {

class PopupWindow : public QtCanvas {
  Q_OBJECT

 public:
  // Routes through `shell`, which outlives the window.
  PopupWindow(QWidget* owner, ShellState& shell, WindowHandle handle, const char* title,
              std::function<ControlHandle()> nextControlHandle);
  ~PopupWindow() override;

  WindowHandle handle() const { return handle_; }
  Window& drawingWindow() { return window_; }
  WidgetControls& controls() { return controls_; }

  // Runs the destruction routing once and schedules the widget's deletion.
  void destroyWindow();
  bool destroyed() const { return destroyed_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void notify(int notification, ControlHandle control);

  ShellState& shell_;
  WindowHandle handle_;
  QtWindow window_;
  WidgetControls controls_;
  bool destroyed_ = false;
};

}  // namespace curvix
