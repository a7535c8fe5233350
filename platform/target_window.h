// A window without a screen, for plots drawn into a picture (a file being made, an image): its
// client area is a drawing target of a fixed size. No box is ever shown; a question is answered
// no, so a plot on it never prints.
#pragma once

#include "platform/window.h"

namespace curvix {

class TargetWindow : public Window {
 public:
  TargetWindow(DrawTarget* target, int width, int height)
      : target_(target), width_(width), height_(height) {}

  DrawTarget* takeScreenTarget() override { return target_; }
  void releaseScreenTarget(DrawTarget*) override {}
  Rect clientRect() override { return Rect{0, 0, width_, height_}; }
  void invalidate() override {}
  bool askYesNo(const char*, const char*) override { return false; }
  void showNote(const char*, const char*) override {}

 private:
  DrawTarget* target_;
  int width_, height_;
};

}  // namespace curvix
