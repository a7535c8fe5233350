// A plot surface set up on a 400 x 300 recording screen (8 x 16 characters, aspect 0.75) with
// the set-up's own drawing forgotten, so that a test sees only what it draws itself.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/recording_target.h"
#include "render/device.h"
#include "render/device_units.h"
#include "render/plot_surface.h"
#include "tests/render/fake_platform.h"

namespace curvix {

struct Screen {
  explicit Screen(int width = 400, int height = 300) : window(width, height), surface(&window) {
    prepareDevice(surface);
    window.screen.clear();
  }
  std::string trace() const { return window.screen.trace(); }
  void forget() { window.screen.clear(); }

  FakeWindow window;
  PlotSurface surface;
};

// The trace lines that begin with `prefix`, in order.
inline std::string linesStarting(const std::string& trace, const std::string& prefix) {
  std::string out;
  std::size_t start = 0;
  while (start < trace.size()) {
    std::size_t end = trace.find('\n', start);
    if (end == std::string::npos) end = trace.size();
    const std::string line = trace.substr(start, end - start);
    if (line.compare(0, prefix.size(), prefix) == 0) out += line + "\n";
    start = end + 1;
  }
  return out;
}

// How many trace lines begin with `prefix`.
inline int countLines(const std::string& trace, const std::string& prefix) {
  int count = 0;
  for (const char c : linesStarting(trace, prefix)) count += c == '\n';
  return count;
}

// The first recorded operation that reaches beyond the device limit, as its trace line; empty
// when every coordinate lies within it. Points, rectangles and clips lie within +-kDeviceLimit; a
// text is placed from a point within it, moved by at most its width and half a line.
inline std::string beyondDeviceLimit(const RecordingTarget& target) {
  for (const DrawRecord& r : target.records()) {
    int limit = kDeviceLimit;
    int values[4] = {r.a, r.b, 0, 0};
    switch (r.op) {
      case DrawOp::MoveTo:
      case DrawOp::LineTo:
        break;
      case DrawOp::TextOut:
        limit += r.textLength * kRecordedCharWidth + kRecordedLineHeight;
        break;
      case DrawOp::Clip:
      case DrawOp::FillRgn:
      case DrawOp::Rectangle:
        values[2] = r.c;
        values[3] = r.d;
        break;
      default:
        continue;
    }
    for (const int v : values) {
      if (v > limit || v < -limit) return target.traceLine(r);
    }
  }
  return "";
}

}  // namespace curvix
