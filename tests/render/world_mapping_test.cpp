/*
 * Checks the arithmetic between world coordinates and device pixels in both directions, and the
 * drawing calls built on it. Tests start from a panel and a world with known scales on a recording
 * screen, so expected pixels can be worked out by hand and compared with the recorded trace or the
 * pen's state. The conversion to pixels rounds and limits its result, while the way back is plain
 * division, so a round trip may be off by a fraction of a pixel. The later tests feed in zero
 * spans, NaN and huge values, which must still give coordinates within the device limit.
 */
#include "render/world_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/device_units.h"
#include "tests/render/screen_fixture.h"

namespace curvix {

namespace {

// The graph panel of a 400 x 300 target (40..300 across, 93..240 down) and the world 0..10 by
// -2..2.
struct GraphPanel : Screen {
  // The order matters: the scales come from the panel's pixel size, so the panel is set before the
  // world. The final forget() drops whatever the set-up recorded, because some tests compare the
  // whole trace.
  GraphPanel() {
    setPanel(surface, {10, 75, 20, 69}, Clip::On);
    setWorld(surface, 0, 10, -2, 2, 500);
    forget();
  }
};

// A scale is panel pixels per world unit: 260 / 10 = 26 across and 147 / 4 = 36.75 down. The
// aspect is their ratio, 36.75 / 26, and the character size is 8 by 16 pixels turned into world
// units.
TEST(SetWorld, ScalesAndAspect) {
  GraphPanel p;
  const PlotSurface& s = p.surface;
  EXPECT_DOUBLE_EQ(s.world.xSpan, 10);
  EXPECT_DOUBLE_EQ(s.world.ySpan, 4);
  EXPECT_DOUBLE_EQ(s.world.xScale, 26);
  EXPECT_DOUBLE_EQ(s.world.yScale, 36.75);
  EXPECT_NEAR(s.world.aspect, 1.413461538, 1e-9);
  EXPECT_DOUBLE_EQ(s.world.charWidth, 8 / 26.0);
  EXPECT_DOUBLE_EQ(s.world.lineHeight, 16 / 36.75);
  EXPECT_EQ(s.world.pointCount, 500);
}

// Worked across: 0.0192 * 26 + 40.5 = 40.9992 gives 40, while 0.0193 gives 41.0018 and so 41. At
// -3 the sum is -37.5 and becomes -37, where rounding down would give -38.
TEST(WorldToDevice, AddsHalfAndTruncatesTowardZero) {
  GraphPanel p;
  struct Case {
    double world;
    int device;
  };
  constexpr Case kX[] = {{0, 40},
                         {10, 300},
                         {2.5, 105},
                         {0.0192, 40},
                         {0.0193, 41},
                         // Left of the panel: -40.4 + 40.5 is 0.1, and -1.6 + 40.5 -> 38.
                         {-1.55769, 0},
                         {-1.6, -1},
                         {-3, -37}};
  for (const auto& c : kX) EXPECT_EQ(worldToDeviceX(p.surface, c.world), c.device) << c.world;
  // Device rows grow downwards, so y is taken from the panel's bottom: for 3, 240 - 5 * 36.75 +
  // 0.5 = 56.75, cut to 56.
  constexpr Case kY[] = {{-2, 240}, {2, 93}, {0, 167}, {3, 56}, {-3, 277}};
  for (const auto& c : kY) EXPECT_EQ(worldToDeviceY(p.surface, c.world), c.device) << c.world;
}

// With clamping, a pixel on or beyond an edge yields the world's own limit; without it the same
// line is extended, so pixel 30 gives -10 / 26.
TEST(DeviceToWorld, ClampsAtTheEdgesOnlyWhenAsked) {
  GraphPanel p;
  const PlotSurface& s = p.surface;
  EXPECT_DOUBLE_EQ(deviceToWorldX(s, 30, Clamp::AtPanelEdges), 0);
  EXPECT_DOUBLE_EQ(deviceToWorldX(s, 40, Clamp::AtPanelEdges), 0);
  EXPECT_DOUBLE_EQ(deviceToWorldX(s, 41, Clamp::AtPanelEdges), 1 / 26.0);
  EXPECT_DOUBLE_EQ(deviceToWorldX(s, 170, Clamp::AtPanelEdges), 5);
  EXPECT_DOUBLE_EQ(deviceToWorldX(s, 299, Clamp::AtPanelEdges), 259 / 26.0);
  EXPECT_DOUBLE_EQ(deviceToWorldX(s, 300, Clamp::AtPanelEdges), 10);
  EXPECT_DOUBLE_EQ(deviceToWorldX(s, 30, Clamp::Off), -10 / 26.0);
  EXPECT_DOUBLE_EQ(deviceToWorldX(s, 400, Clamp::Off), 360 / 26.0);
  EXPECT_DOUBLE_EQ(deviceToWorldY(s, 93, Clamp::AtPanelEdges), 2);
  EXPECT_DOUBLE_EQ(deviceToWorldY(s, 94, Clamp::AtPanelEdges), -2 + 146 / 36.75);
  EXPECT_DOUBLE_EQ(deviceToWorldY(s, 250, Clamp::AtPanelEdges), -2);
  EXPECT_DOUBLE_EQ(deviceToWorldY(s, 239, Clamp::AtPanelEdges), -2 + 1 / 36.75);
  // World 0 is drawn at row 167, but that row reads back as -2 + 73 / 36.75, about -0.0136, since
  // the true position is 166.5.
  EXPECT_NEAR(deviceToWorldY(s, 167, Clamp::Off), -0.0136054, 1e-7);
  EXPECT_DOUBLE_EQ(deviceToWorldY(s, 250, Clamp::Off), -2 - 10 / 36.75);
  // Extreme mouse positions stay in reals.
  EXPECT_DOUBLE_EQ(deviceToWorldX(s, std::numeric_limits<int>::min(), Clamp::Off),
                   (double(std::numeric_limits<int>::min()) - 40) / 26);
}

// The pen holds its place in both pixels and world units, and the two must stay in step after a
// line.
TEST(PenInWorldUnits, MovesAndDrawsThroughTheTarget) {
  GraphPanel p;
  moveToWorld(p.surface, 0, 0);
  lineToWorld(p.surface, 2.5, 2);
  EXPECT_EQ(p.trace(), "MoveTo 40 167\nLineTo 105 93\n");
  EXPECT_EQ(p.surface.pen.x, 105);
  EXPECT_EQ(p.surface.pen.y, 93);
  EXPECT_DOUBLE_EQ(p.surface.pen.worldX, 2.5);
  EXPECT_DOUBLE_EQ(p.surface.pen.worldY, 2);
}

TEST(DrawTextAtWorld, AlignmentAndPenAtTheTextsEnd) {
  struct Case {
    Align align;
    const char* text;
    int x;            // left edge drawn
    double penWorld;  // pen x afterwards
  };
  // At world (5, 0): device (170, 167); the text is raised by half a line (8).
  constexpr Case kCases[] = {
      {Align::Left, "abc", 170, 5 + 24 / 26.0},
      {Align::Centre, "abc", 170 - 12, 5 + 12 / 26.0},
      {Align::Centre, "abcde", 170 - 20, 5 + 20 / 26.0},  // 40 / 2
      {Align::Right, "abc", 170 - 24, 5},
      {static_cast<Align>(7), "abc", 170 - 24, 5},  // anything else aligns right
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    GraphPanel p;
    p.surface.colours.brush = Paper::White;
    p.surface.colours.text = Ink::DarkGreen;
    drawTextAtWorld(p.surface, 5, 0, c.align, c.text);
    // Comparing the filtered lines as a whole also proves that the text is written exactly once.
    EXPECT_EQ(linesStarting(p.trace(), "TextOut"),
              "TextOut " + std::to_string(c.x) + " 159 \"" + c.text + "\"\n");
    EXPECT_EQ(linesStarting(p.trace(), "BkColour"), "BkColour 255 255 255\n");
    EXPECT_EQ(linesStarting(p.trace(), "TextColour"), "TextColour 0 160 0\n");
    // The pen ends at the text's right edge: centred "abc" starts at 158 and is 24 wide, so it
    // ends at 182, which is 12 / 26 past 5.
    EXPECT_DOUBLE_EQ(p.surface.pen.worldX, c.penWorld);
    EXPECT_DOUBLE_EQ(p.surface.pen.worldY, 0);
  }
}

TEST(DeviceUnits, NonFiniteAndHugeValuesAreClamped) {
  struct Case {
    double value;
    int units;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case kCases[] = {
      {std::nan(""), 0},
      {inf, kDeviceLimit},
      {-inf, -kDeviceLimit},
      {1e300, kDeviceLimit},
      {-1e300, -kDeviceLimit},
      {kDeviceLimit + 0.9, kDeviceLimit},
      {-0.9, 0},
      {kDeviceLimit - 0.5, kDeviceLimit - 1},
  };
  for (const auto& c : kCases) EXPECT_EQ(deviceUnits(c.value), c.units) << c.value;
}

TEST(DegenerateWorld, ZeroSpansNeverFail) {
  struct Case {
    double x0, x1, y0, y1;
    double worldX, worldY;  // of the device point (100, 100), unclamped
  };
  const double nan = std::nan("");
  // An infinite scale puts every device point at the world's start.
  const Case kCases[] = {{3, 3, -2, 2, 3, -2 + 140 / 36.75},
                         {0, 10, 1, 1, 60 / 26.0, 1},
                         {0, 0, 0, 0, 0, 0},
                         {nan, 1, 0, 1, nan, 140 / 147.0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.x0 << " " << c.x1 << " " << c.y0 << " " << c.y1);
    // A fresh panel for each case starts with an empty trace, which the counts of five below rely
    // on.
    GraphPanel p;
    setWorld(p.surface, c.x0, c.x1, c.y0, c.y1, 10);
    for (double v : {c.x0, c.x1, c.x0 + 1, -1e300, 1e300}) {
      const int px = worldToDeviceX(p.surface, v);
      const int py = worldToDeviceY(p.surface, v);
      EXPECT_LE(std::abs(px), kDeviceLimit);
      EXPECT_LE(std::abs(py), kDeviceLimit);
      lineToWorld(p.surface, v, v);
      // The pen is compared in pixels because these are integers even when v is NaN, and a NaN
      // world position would not equal itself.
      EXPECT_EQ(p.surface.pen.x, px);
      EXPECT_EQ(p.surface.pen.y, py);
      drawTextAtWorld(p.surface, v, v, Align::Centre, "t");
    }
    // Five lines and five texts, each text followed by the pen's move to its end.
    EXPECT_EQ(countLines(p.trace(), "LineTo"), 5);
    EXPECT_EQ(countLines(p.trace(), "TextOut"), 5);
    EXPECT_EQ(countLines(p.trace(), "MoveTo"), 5);
    EXPECT_EQ(beyondDeviceLimit(p.window.screen), "");
    const double x = deviceToWorldX(p.surface, 100, Clamp::Off);
    const double y = deviceToWorldY(p.surface, 100, Clamp::Off);
    // NaN equals nothing, itself included, so this case needs its own check.
    if (std::isnan(c.worldX)) {
      EXPECT_TRUE(std::isnan(x)) << x;
    } else {
      EXPECT_DOUBLE_EQ(x, c.worldX);
    }
    EXPECT_DOUBLE_EQ(y, c.worldY);
  }
}

// World y points up and device y down, so -1e300 in y lands at the positive limit, just as 1e300
// in x does.
TEST(FarOutside, CoordinatesReachTheTargetClamped) {
  GraphPanel p;
  moveToWorld(p.surface, 1e300, -1e300);
  lineToWorld(p.surface, -1e300, 1e300);
  EXPECT_EQ(p.trace(), "MoveTo 4194304 4194304\nLineTo -4194304 -4194304\n");
}

}  // namespace

}  // namespace curvix
