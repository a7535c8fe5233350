#include "render/view_change.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render/world_mapping.h"

namespace curvix {

namespace {

// The graph panel of a 400 x 300 window's default plot as a full plot leaves it: 40..300
// across, 93..240 down, the world 0..10 by -2..2 (26 and 36.75 pixels per unit).
PlotState plotOf(const View& v) {
  PlotState plot;
  plot.graphPanel.left = 40;
  plot.graphPanel.right = 300;
  plot.graphPanel.top = 93;
  plot.graphPanel.bottom = 240;
  plot.graphPanel.width = 260;
  plot.graphPanel.height = 147;
  plot.graphWorld.xMin = v.x0;
  plot.graphWorld.xMax = v.x1;
  plot.graphWorld.yMin = v.y0;
  plot.graphWorld.yMax = v.y1;
  plot.graphWorld.xScale = 260 / (v.x1 - v.x0);
  plot.graphWorld.yScale = 147 / (v.y1 - v.y0);
  return plot;
}

double worldX(const PlotState& p, int px) {
  return deviceToWorldX(p.graphPanel, p.graphWorld, px, Clamp::Off);
}
double worldY(const PlotState& p, int py) {
  return deviceToWorldY(p.graphPanel, p.graphWorld, py, Clamp::Off);
}

constexpr View kDefault{0, 10, -2, 2};

// What lies under the pixel before the zoom lies under it after, on the axes zoomed.
TEST(ZoomAtPixel, KeepsThePointUnderTheMouse) {
  struct Case {
    Point at;
    double notches;
    ZoomAxes axes;
    double xSpan, ySpan;
  };
  const Case kCases[] = {
      {{105, 130}, 1, ZoomAxes::Both, 8, 3.2},
      {{105, 130}, -1, ZoomAxes::Both, 12.5, 5},
      {{300, 93}, 2, ZoomAxes::Both, 6.4, 2.56},
      {{105, 130}, 0.5, ZoomAxes::XOnly, 10 / std::sqrt(1.25), 4},
      {{105, 130}, 1, ZoomAxes::YOnly, 10, 3.2},
      // Outside the panel the point is still the one the mapping gives there.
      {{10, 280}, 1, ZoomAxes::Both, 8, 3.2},
  };
  const PlotState before = plotOf(kDefault);
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << " by " << c.notches);
    const View zoomed = zoomAtPixel(kDefault, before, c.at, c.notches, c.axes);
    EXPECT_NEAR(zoomed.x1 - zoomed.x0, c.xSpan, 1e-12);
    EXPECT_NEAR(zoomed.y1 - zoomed.y0, c.ySpan, 1e-12);
    const PlotState after = plotOf(zoomed);
    EXPECT_NEAR(worldX(after, c.at.x), worldX(before, c.at.x), 1e-12);
    EXPECT_NEAR(worldY(after, c.at.y), worldY(before, c.at.y), 1e-12);
  }
}

// Dragging right by 26 pixels moves the view a unit left; down by 36.75 moves it a unit up.
TEST(PanByPixels, MovesByTheWorldDistanceOfThePixels) {
  const PlotState plot = plotOf(kDefault);
  struct Case {
    Point from, to;
    View view;
  };
  const Case kCases[] = {
      {{100, 100}, {126, 100}, {-1, 9, -2, 2}},
      {{100, 100}, {48, 100}, {2, 12, -2, 2}},
      {{100, 100}, {100, 247}, {0, 10, 2, 6}},
      {{5, 5}, {5 + 13, 5 - 147}, {-0.5, 9.5, -6, -2}},
  };
  for (const Case& c : kCases) {
    const View panned = panByPixels(kDefault, plot, c.from, c.to);
    EXPECT_NEAR(panned.x0, c.view.x0, 1e-12);
    EXPECT_NEAR(panned.x1, c.view.x1, 1e-12);
    EXPECT_NEAR(panned.y0, c.view.y0, 1e-12);
    EXPECT_NEAR(panned.y1, c.view.y1, 1e-12);
  }
}

TEST(BandView, IsTheBandsWorldRectangleWithinThePanel) {
  const PlotState plot = plotOf(kDefault);
  struct Case {
    Point a, b;
    View view;
  };
  const Case kCases[] = {
      {{66, 240}, {118, 93}, {1, 3, -2, 2}},
      // Any two opposite corners give the same rectangle.
      {{118, 93}, {66, 240}, {1, 3, -2, 2}},
      {{118, 240}, {66, 93}, {1, 3, -2, 2}},
      // Beyond the panel, its edges.
      {{0, 0}, {400, 300}, {0, 10, -2, 2}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(bandView(plot, c.a, c.b), c.view);
  }
}

TEST(StepView, MovesByATenthOfTheSpan) {
  struct Case {
    Step step;
    View view;
  };
  const Case kCases[] = {
      {Step::Left, {-1, 9, -2, 2}},
      {Step::Right, {1, 11, -2, 2}},
      {Step::Up, {0, 10, -1.6, 2.4}},
      {Step::Down, {0, 10, -2.4, 1.6}},
  };
  for (const Case& c : kCases) {
    const View moved = stepView(kDefault, c.step);
    EXPECT_NEAR(moved.x0, c.view.x0, 1e-12);
    EXPECT_NEAR(moved.x1, c.view.x1, 1e-12);
    EXPECT_NEAR(moved.y0, c.view.y0, 1e-12);
    EXPECT_NEAR(moved.y1, c.view.y1, 1e-12);
  }
}

TEST(ZoomAboutCentre, KeepsTheCentre) {
  const View in = zoomAboutCentre(View{2, 12, 0, 4}, kZoomPerNotch);
  EXPECT_EQ(in.x0, 3);
  EXPECT_EQ(in.x1, 11);
  EXPECT_NEAR(in.y0, 0.4, 1e-12);
  EXPECT_NEAR(in.y1, 3.6, 1e-12);
  const View out = zoomAboutCentre(View{2, 12, 0, 4}, 1 / kZoomPerNotch);
  EXPECT_NEAR(out.x0, 0.75, 1e-12);
  EXPECT_NEAR(out.x1, 13.25, 1e-12);
}

}  // namespace

}  // namespace curvix
