// Conversion of computed real coordinates to the integer device units a drawing target takes.
// Converting NaN or an out-of-range real to int is undefined in C++, and a zero-sized world
// window or a huge sample produces both; every real that becomes a coordinate passes here.
#pragma once

#include <cmath>

namespace curvix {

// About 4 million units: far beyond any screen or printed page (a 600 dpi page is under 10000
// dots), so clamping never moves a visible point, yet small enough that sums and differences of a
// few coordinates stay inside int and that Qt's rasterizer (8 million) takes them unclipped.
constexpr int kDeviceLimit = 1 << 22;

// trunc(value) toward zero, clamped to +-kDeviceLimit; NaN, which has no position, gives 0.
inline int deviceUnits(double value) {
  if (std::isnan(value)) return 0;
  if (value > kDeviceLimit) return kDeviceLimit;
  if (value < -kDeviceLimit) return -kDeviceLimit;
  return static_cast<int>(value);
}

}  // namespace curvix
