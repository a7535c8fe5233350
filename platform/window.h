// What a plot surface needs of the window it draws for: a screen drawing target of the client
// area, the client size, a repaint, and message boxes owned by the window.
#pragma once

#include "platform/draw_target.h"

namespace curvix {

class Window {
 public:
  virtual ~Window() = default;

  // The screen target of the client area (GetDC); null when there is none.
  virtual DrawTarget* takeScreenTarget() = 0;
  virtual void releaseScreenTarget(DrawTarget* target) = 0;
  virtual Rect clientRect() = 0;
  // Shows what has been drawn on the screen target (InvalidateRect without erasing).
  virtual void invalidate() = 0;

  // Modal boxes owned by this window.
  virtual bool askYesNo(const char* text, const char* caption) = 0;
  virtual void showNote(const char* text, const char* caption) = 0;
};

}  // namespace curvix
