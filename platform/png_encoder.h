// PNG encoding of an opaque image, made for plots: a few large flat areas, straight lines and
// antialiased text. An image of at most 256 colours is written with a palette of 1, 2, 4 or 8 bits
// a pixel, any other as 8-bit RGB; either way the decoded pixels are exactly the source's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace curvix {

struct PngImage {
  const std::uint32_t* pixels;  // 0xAARRGGBB words (QImage's RGB32), the alpha byte ignored
  int width, height;            // both at least 1
  std::ptrdiff_t stride;        // words from the start of one row to the next
  int dotsPerMeterX;            // resolution written into the file; 0 on either writes none
  int dotsPerMeterY;
};

// Appends the whole file to `out`.
void encodePng(const PngImage& image, std::string& out);

}  // namespace curvix
