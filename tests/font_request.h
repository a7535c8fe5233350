// The face the plot draws its texts in, as a font request of a given height and width, for the
// tests of the drawing targets.
#pragma once

#include <cstring>

#include "platform/draw_target.h"

namespace curvix {

inline FontRequest timesFont(int height, int width = 0) {
  FontRequest font{};
  std::strcpy(font.face, "Times New Roman");
  font.height = height;
  font.width = width;
  return font;
}

}  // namespace curvix
