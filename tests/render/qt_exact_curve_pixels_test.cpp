// The curves of the examples painted into a Qt image at 800 x 600 and checked pixel by
// pixel: in the exact-curves mode the narrow peak reaches its top, a jump has no wall and the
// poles of tan and 1/x none either; in the sampled mode a sample that fails at a pole is drawn
// nowhere. The exact curves come from whichever way the mode has for the formula; the fake
// graphs of enclosed_curve's own test show the drawing from enclosures on real pixels too.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "calc/calculator.h"
#include "platform/qt_image_target.h"
#include "plotdata/param_sheet.h"
#include "render/device.h"
#include "render/enclosed_curve.h"
#include "render/plot_driver.h"
#include "render/plot_surface.h"
#include "render/world_mapping.h"
#include "tests/gui_application.h"
#include "tests/render/fake_graphs.h"
#include "tests/render/image_window.h"
#include "tests/render/plotter.h"

namespace curvix {

namespace {

constexpr Rgb kCurvePen{255, 0, 255};  // graph 1
// The graph panel at 800 x 600 with one graph: columns 80..599, rows 114..479.
constexpr int kLeft = 80, kRight = 600, kTop = 114, kBottom = 480;

struct World {
  const char *x0, *x1, *y0, *y1;
  double rowOf(double y) const {
    return kBottom - (y - std::atof(y0)) * (kBottom - kTop) / (std::atof(y1) - std::atof(y0));
  }
  int pixelRow(double y) const { return int(std::floor(rowOf(y) + 0.5)); }
  int column(double x) const {
    return int(std::floor((x - std::atof(x0)) * (kRight - kLeft) / (std::atof(x1) - std::atof(x0)) +
                          kLeft + 0.5));
  }
};

constexpr World kDefaultWorld{"0", "10", "-2", "2"};
constexpr World kSquare{"-5", "5", "-5", "5"};

class CurvePixels : public testing::Test {
 protected:
  static void SetUpTestSuite() { ensureGuiApplication(); }

  void plot(const char* formula, const World& w, CurveMode mode) {
    Plotter plotter;
    plotter.curves = mode;
    setRowValue(plotter.sheets.fdata.rows[kFdataY1], formula);
    setRowValue(plotter.sheets.gdata.rows[kGdataX0], w.x0);
    setRowValue(plotter.sheets.gdata.rows[kGdataX1], w.x1);
    setRowValue(plotter.sheets.gdata.rows[kGdataY0], w.y0);
    setRowValue(plotter.sheets.gdata.rows[kGdataY1], w.y1);
    window = std::make_unique<ImageWindow>(800, 600);
    PlotSurface surface(window.get());
    plotter.full(surface);
    finishDrawing(surface);
  }

  bool curveAt(int x, int y) const {
    const QRgb p = window->image.image().pixel(x, y);
    return Rgb{std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p))} == kCurvePen;
  }
  int curveInColumn(int x) const {
    int count = 0;
    for (int y = kTop; y < kBottom; ++y) count += curveAt(x, y);
    return count;
  }

  std::unique_ptr<ImageWindow> window;
};

TEST_F(CurvePixels, NarrowPeakReachesOne) {
  const char* peak = "exp(-(((x-5.01)*1000)**2))";
  plot(peak, kDefaultWorld, CurveMode::Exact);
  const int column = kDefaultWorld.column(5.01), top = kDefaultWorld.pixelRow(1);
  bool reached = false;
  for (int x = column - 1; x <= column + 1; ++x) reached = reached || curveAt(x, top);
  EXPECT_TRUE(reached) << "column " << column << ", row " << top;
  // The sampled mode's 501 samples all miss it, as the issue says.
  plot(peak, kDefaultWorld, CurveMode::Sampled);
  for (int y = kTop; y < kDefaultWorld.pixelRow(0.5); ++y) {
    for (int x = kLeft; x < kRight; ++x) ASSERT_FALSE(curveAt(x, y)) << x << ", " << y;
  }
}

TEST_F(CurvePixels, JumpHasNoWall) {
  plot("x > 5 ? 1 : 0", kDefaultWorld, CurveMode::Exact);
  const int one = kDefaultWorld.pixelRow(1), zero = kDefaultWorld.pixelRow(0);
  for (int x = kLeft; x < kRight; ++x) {
    for (int y = one + 2; y <= zero - 2; ++y) EXPECT_FALSE(curveAt(x, y)) << x << ", " << y;
  }
  // The two pieces themselves are there, up to the jump's column.
  const int jump = kDefaultWorld.column(5);
  EXPECT_TRUE(curveAt(jump - 2, zero) || curveAt(jump - 2, zero - 1) ||
              curveAt(jump - 2, zero + 1));
  EXPECT_TRUE(curveAt(jump + 2, one) || curveAt(jump + 2, one - 1) || curveAt(jump + 2, one + 1));
}

// Near a pole a branch takes a few pixels of a column's height; a line joining two branches would
// take all of it.
TEST_F(CurvePixels, PolesHaveNoWalls) {
  for (const char* formula : {"tan(x)", "1/x"}) {
    SCOPED_TRACE(formula);
    plot(formula, kSquare, CurveMode::Exact);
    int drawn = 0;
    for (int x = kLeft; x < kRight; ++x) {
      EXPECT_LE(curveInColumn(x), (kBottom - kTop) / 5) << x;
      drawn += curveInColumn(x);
    }
    EXPECT_GT(drawn, 3 * (kRight - kLeft) / 4) << "the branches are drawn";
  }
}

// With the default n, sample 250 is the pole of 1/(x-5): its failure draws nothing, where the
// value it yields (the one before) drew a line up the whole panel.
TEST_F(CurvePixels, FailedSampleAtAPoleDrawsNoLine) {
  plot("1/(x-5)", kDefaultWorld, CurveMode::Sampled);
  const int pole = kDefaultWorld.column(5);
  for (int x = pole - 1; x <= pole + 1; ++x) EXPECT_EQ(curveInColumn(x), 0) << x;
  EXPECT_GT(curveInColumn(kDefaultWorld.column(4)), 0);
}

// The drawing from enclosures on real pixels, with the fake tan: each column's runs.
TEST_F(CurvePixels, EnclosedTanOnAnImage) {
  window = std::make_unique<ImageWindow>(800, 600);
  PlotSurface surface(window.get());
  prepareDevice(surface);
  setPanel(surface, {10, 75, 20, 81}, Clip::On);
  setWorld(surface, -5, 5, -5, 5, 500);
  selectPen(surface, Ink::Magenta);
  FakeGraph graph = tanGraph();
  ASSERT_TRUE(drawEnclosedCurve(surface, graph, nullptr));
  finishDrawing(surface);
  int drawn = 0;
  for (int x = kLeft; x < kRight; ++x) {
    EXPECT_LE(curveInColumn(x), (kBottom - kTop) / 5) << x;
    drawn += curveInColumn(x) > 0;
  }
  EXPECT_GT(drawn, 3 * (kRight - kLeft) / 4);
  // tan(0) = 0, at the middle of the panel.
  EXPECT_TRUE(curveAt(kSquare.column(0), kSquare.pixelRow(0)));
}

}  // namespace

}  // namespace curvix
