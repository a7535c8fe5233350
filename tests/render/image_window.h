// A plot window whose client area is a Qt image of its own, at 96 dots per inch; with `plain`, the
// image is drawn through QPainter alone, without the target's fast paths.
#pragma once

#include "platform/qt_image_target.h"
#include "platform/target_window.h"

namespace curvix {

class ImageWindow : public TargetWindow {
 public:
  ImageWindow(int width, int height, bool plain = false)
      : TargetWindow(&image, width, height), image(width, height, 96) {
    image.setPlainDrawing(plain);
  }

  QtImageTarget image;
};

}  // namespace curvix
