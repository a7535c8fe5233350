// A plot surface set up on a 400 x 300 recording screen (8 x 16 characters, aspect 0.75) with
// the set-up's own drawing forgotten, so that a test sees only what it draws itself.
#pragma once

#include <string>

#include "render/device.h"
#include "render/plot_surface.h"
#include "tests/render/fake_platform.h"

struct Screen {
  explicit Screen(int width = 400, int height = 300) : window(width, height), surface(&window) {
    prepareDevice(surface, 0);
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
