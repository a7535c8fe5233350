// A real default plot painted into a Qt image, checked pixel by pixel where the panel and world
// arithmetic puts the frames, the panel fills, the x axis and the curve. Every expected place is
// worked out here from the percentages and the mapping formulas, for several client sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "calc/calculator.h"
#include "platform/qt_image_target.h"
#include "plotdata/param_sheet.h"
#include "render/device.h"
#include "render/plot_driver.h"
#include "render/plot_surface.h"
#include "tests/gui_application.h"
#include "tests/render/image_window.h"
#include "tests/render/plotter.h"

namespace curvix {

namespace {

constexpr Rgb kFramePen{0, 160, 0};           // pen 2: graph and legend frames, axes, ticks
constexpr Rgb kCyanFramePen{0, 255, 255};     // pen 12: parameter and read-out frames
constexpr Rgb kCurvePen{255, 0, 255};         // pen 13: graph 1
constexpr Rgb kGraphFill{253, 254, 218};      // brush 6
constexpr Rgb kParameterFill{230, 255, 255};  // brush 4
constexpr Rgb kLegendFill{255, 230, 200};     // brush 3
constexpr Rgb kWhite{255, 255, 255};          // brush 5, the client area

// A panel's edges in device units: the integer product, as a real, times 0.01, truncated.
struct Edges {
  int left, top, right, bottom;
};
Edges edgesOf(int width, int height, int left, int right, int bottom, int top) {
  auto cut = [](int percent, int size) { return int(double(percent * size) * 0.01); };
  return Edges{cut(left, width), cut(100 - top, height), cut(right, width),
               cut(100 - bottom, height)};
}

// The default sheets give x 0..10 and y -2..2 on the graph panel.
struct World {
  Edges panel;
  double xScale, yScale;
  int deviceX(double x) const { return int((x - 0.0) * xScale + panel.left + 0.5); }
  int deviceY(double y) const { return int(panel.bottom - (y - -2.0) * yScale + 0.5); }
};
World worldOn(const Edges& panel) {
  return World{panel, (1 / 10.0) * (panel.right - panel.left),
               (1 / 4.0) * (panel.bottom - panel.top)};
}

class DefaultPlotPixels : public testing::TestWithParam<Size> {
 protected:
  static void SetUpTestSuite() { ensureGuiApplication(); }

  void SetUp() override {
    const Size size = GetParam();
    window = std::make_unique<ImageWindow>(size.width, size.height);
    PlotSurface surface(window.get());
    plotter.full(surface);
    finishDrawing(surface);
    // nf 1 on the screen: k = 81, g = 15, base 20.
    graph = edgesOf(size.width, size.height, 10, 75, 20, 81);
    parameters = edgesOf(size.width, size.height, 77, 98, 20, 66);
    legend = edgesOf(size.width, size.height, 10, 75, 83, 90);
    readOut = edgesOf(size.width, size.height, 77, 98, 68, 90);
  }

  Rgb at(int x, int y) const {
    const QRgb p = window->image.image().pixel(x, y);
    return Rgb{std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p))};
  }
  std::string where(int x, int y) const {
    const Rgb c = at(x, y);
    return "at (" + std::to_string(x) + ", " + std::to_string(y) + ") found " +
           std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue);
  }

  // The outline runs along the outermost pixels of [left, right) x [top, bottom); checked at
  // the given fractions along each side.
  void expectFrame(const Edges& e, Rgb colour, std::initializer_list<double> along) {
    for (double f : along) {
      const int x = e.left + int((e.right - 1 - e.left) * f);
      const int y = e.top + int((e.bottom - 1 - e.top) * f);
      EXPECT_EQ(at(e.left, y), colour) << "left " << where(e.left, y);
      EXPECT_EQ(at(e.right - 1, y), colour) << "right " << where(e.right - 1, y);
      EXPECT_EQ(at(x, e.top), colour) << "top " << where(x, e.top);
      EXPECT_EQ(at(x, e.bottom - 1), colour) << "bottom " << where(x, e.bottom - 1);
      // Just outside the rectangle the frame has not painted.
      EXPECT_NE(at(e.right, y), colour) << "beyond the right " << where(e.right, y);
      EXPECT_NE(at(x, e.bottom), colour) << "beyond the bottom " << where(x, e.bottom);
    }
  }

  Plotter plotter;
  std::unique_ptr<ImageWindow> window;
  Edges graph{}, parameters{}, legend{}, readOut{};
};

TEST_P(DefaultPlotPixels, FramesAtThePanelEdges) {
  // Away from where the curve, drawn after the frame, meets the side edges: it starts on the
  // left edge at y = 0 (halfway down) and leaves by the right one at sin 10 (63 % down).
  expectFrame(graph, kFramePen, {0.1, 0.3, 0.8});
  expectFrame(parameters, kCyanFramePen, {0.1, 0.5, 0.9});
  // The legend's text sits in its left part; its right side and ends are clear.
  for (double f : {0.6, 0.8, 0.95}) {
    const int x = legend.left + int((legend.right - 1 - legend.left) * f);
    EXPECT_EQ(at(x, legend.top), kFramePen) << where(x, legend.top);
    EXPECT_EQ(at(x, legend.bottom - 1), kFramePen) << where(x, legend.bottom - 1);
  }
  const int legendMiddle = (legend.top + legend.bottom) / 2;
  EXPECT_EQ(at(legend.left, legendMiddle), kFramePen) << where(legend.left, legendMiddle);
  EXPECT_EQ(at(legend.right - 1, legendMiddle), kFramePen) << where(legend.right - 1, legendMiddle);
}

TEST_P(DefaultPlotPixels, PanelFills) {
  const World w = worldOn(graph);
  const int panelHeight = graph.bottom - graph.top;
  // Bands of the graph panel the curve (|sin x| <= 1) never reaches: above y = 1 and below
  // y = -1, each less two pixels, and clear of the ticks along the left and bottom edges.
  const int upper = graph.top + panelHeight / 8;
  const int lower = graph.bottom - panelHeight / 8;
  ASSERT_LT(upper, w.deviceY(1.0) - 2);
  ASSERT_GT(lower, w.deviceY(-1.0) + 2);
  for (double f : {0.2, 0.5, 0.8}) {
    const int x = graph.left + int((graph.right - graph.left) * f);
    EXPECT_EQ(at(x, upper), kGraphFill) << where(x, upper);
    EXPECT_EQ(at(x, lower), kGraphFill) << where(x, lower);
  }
  // The parameter panel's lines a..e are at its top left; its lower right part is bare.
  EXPECT_EQ(at(parameters.right - 4, parameters.bottom - 4), kParameterFill)
      << where(parameters.right - 4, parameters.bottom - 4);
  EXPECT_EQ(at(parameters.left + 3, parameters.bottom - 3), kParameterFill)
      << where(parameters.left + 3, parameters.bottom - 3);
  // The legend's one line is at its left.
  const int legendMiddle = (legend.top + legend.bottom) / 2;
  EXPECT_EQ(at(legend.right - 5, legendMiddle), kLegendFill)
      << where(legend.right - 5, legendMiddle);
  EXPECT_EQ(at(legend.left + 2, legend.bottom - 2), kLegendFill)
      << where(legend.left + 2, legend.bottom - 2);
  // No mouse has moved: the read-out panel is still the white client area, as are the corners.
  const int readOutX = (readOut.left + readOut.right) / 2;
  const int readOutY = (readOut.top + readOut.bottom) / 2;
  EXPECT_EQ(at(readOutX, readOutY), kWhite) << where(readOutX, readOutY);
  const Size size = GetParam();
  EXPECT_EQ(at(0, 0), kWhite);
  EXPECT_EQ(at(size.width - 1, size.height - 1), kWhite);
}

// y = 0 maps to one row, where the frame colour runs across the whole panel except where the
// curve, drawn after the axis, crosses it; the rows beside it are the panel's fill.
TEST_P(DefaultPlotPixels, XAxisAtWorldZero) {
  const World w = worldOn(graph);
  const int row = w.deviceY(0.0);
  int frame = 0, above = 0, below = 0, inside = 0;
  for (int x = graph.left + 1; x < graph.right - 1; ++x) {
    ++inside;
    frame += at(x, row) == kFramePen;
    above += at(x, row - 1) == kGraphFill;
    below += at(x, row + 1) == kGraphFill;
  }
  // sin x crosses zero 3 times inside the panel, each crossing a few pixels wide at most; the
  // ticks along the left edge reach about 3 % of the width into the panel.
  const int tickReach = int(8 * 0.003 * (graph.right - graph.left)) + 2;
  EXPECT_GE(frame, inside - 3 * 3);
  EXPECT_GE(above, inside - 3 * 3 - tickReach);
  EXPECT_GE(below, inside - 3 * 3 - tickReach);
  // The axis ends on the frame at the right edge; the curve starts over it at the left.
  EXPECT_EQ(at(graph.right - 1, row), kFramePen);
  EXPECT_EQ(at(graph.left, row), kCurvePen);
}

// At the curve's own sample points (x = i * 10 / 500) the pixel of worldToDevice(x, sin x) is
// painted by the segment that starts there.
TEST_P(DefaultPlotPixels, CurveThroughItsSamples) {
  const World w = worldOn(graph);
  for (int i : {10, 25, 60, 100, 180, 240, 333, 425, 490}) {
    const double x = i * (10.0 / 500);
    const int px = w.deviceX(x), py = w.deviceY(std::sin(x));
    EXPECT_EQ(at(px, py), kCurvePen) << "x = " << x << " " << where(px, py);
  }
  // Where the curve has no business: far from sin x in the same column.
  for (int i : {25, 240, 425}) {
    const double x = i * (10.0 / 500);
    const int px = w.deviceX(x);
    const int py = w.deviceY(std::sin(x) > 0 ? -1.5 : 1.5);
    EXPECT_NE(at(px, py), kCurvePen) << where(px, py);
  }
}

// A title goes into the band above the legend, centred on the graph panel's middle and in the
// band's height; nothing else of the plot changes.
TEST_P(DefaultPlotPixels, TitleChangesOnlyItsBoxInTheBandAboveTheLegend) {
  const Size size = GetParam();
  const char* title = "Parabola and cosine";
  setRowValue(plotter.sheets.gdata.rows[kGdataTitle], title);
  ImageWindow titled(size.width, size.height);
  Size extent{};
  int lineHeight = 0;
  {
    PlotSurface surface(&titled);
    plotter.full(surface);
    extent = titled.image.textExtent(title, int(std::strlen(title)));
    lineHeight = surface.text.lineHeight;
    finishDrawing(surface);
  }
  resetSheets(plotter.sheets);
  // The default t1 10 puts the title at x 5 of the world 0..10.
  const int left = worldOn(graph).deviceX(5.0) - extent.width / 2;
  const int top = (legend.top - lineHeight) / 2;
  ASSERT_GE(top, 0);
  const QRect box(left, top, extent.width, lineHeight);
  const QImage& plain = window->image.image();
  const QImage& image = titled.image.image();
  int inked = 0, changedOutside = 0;
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      if (!box.contains(x, y)) {
        changedOutside += image.pixel(x, y) != plain.pixel(x, y);
        continue;
      }
      EXPECT_EQ(plain.pixel(x, y), qRgb(255, 255, 255)) << "the band is empty without a title";
      // Text colour pen 1, 0 0 160, smoothed at the glyphs' edges.
      inked += qBlue(image.pixel(x, y)) > 100 && qRed(image.pixel(x, y)) < 100;
    }
  }
  EXPECT_EQ(changedOutside, 0);
  EXPECT_GT(inked, extent.width);
  EXPECT_LE(box.bottom(), legend.top - 1) << "above the legend's top edge";
}

INSTANTIATE_TEST_SUITE_P(Sizes, DefaultPlotPixels,
                         testing::Values(Size{640, 480}, Size{800, 600}, Size{333, 277}),
                         [](const testing::TestParamInfo<Size>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace

}  // namespace curvix
