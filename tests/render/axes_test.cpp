#include "render/axes.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "render/world_mapping.h"
#include "tests/render/screen_fixture.h"

namespace curvix {

namespace {

// The graph panel of a 400 x 300 target: 40..300 across, 93..240 down, frame pen 2, pen 1.
struct GraphPanel : Screen {
  GraphPanel() {
    gdata = Sheets().gdata;
    surface.colours.framePen = Ink::DarkGreen;
    surface.colours.pen = Ink::DarkBlue;
    surface.colours.brush = Paper::GraphPanel;
    setPanel(surface, {10, 75, 20, 69}, Clip::On);
    setWorld(surface, 0, 10, -2, 2, 500);
    forget();
  }
  void set(int row, const char* value) { setRowValue(gdata.rows[row], value); }

  ParamSheet gdata;
};

TEST(DrawAxes, XAxisOnlyWhenTheYRangeStrictlyContainsZero) {
  struct Case {
    const char *x0, *x1, *y0, *y1;
    const char* axes;
  };
  constexpr Case kCases[] = {
      {"0", "10", "-2", "2", "MoveTo 40 167\nLineTo 300 167\n"},
      {"-5", "5", "-2", "2", "MoveTo 40 167\nLineTo 300 167\nMoveTo 170 240\nLineTo 170 93\n"},
      {"-5", "5", "0", "2", "MoveTo 170 240\nLineTo 170 93\n"},
      {"0", "10", "0", "2", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.x0 << " " << c.x1 << " " << c.y0 << " " << c.y1);
    GraphPanel p;
    p.set(kGdataX0, c.x0);
    p.set(kGdataX1, c.x1);
    p.set(kGdataY0, c.y0);
    p.set(kGdataY1, c.y1);
    p.set(kGdataT1, "0");  // no ticks or labels, to see the axes alone
    p.set(kGdataT2, "0");
    drawAxes(p.surface, p.gdata);
    const std::string trace = p.trace();
    const std::string axes = trace.substr(0, trace.find("Pen 1\n"));
    EXPECT_EQ(axes, std::string("Pen 2\n") + c.axes);
    EXPECT_EQ(p.surface.world.pointCount, 500);
  }
}

TEST(DrawTicks, EndPointsOfLargeTicks) {
  GraphPanel p;
  drawTicks(p.surface, 5, 4, 8);
  EXPECT_EQ(p.trace(),
            "Pen 2\n"
            "MoveTo 92 240\nLineTo 92 234\nMoveTo 144 240\nLineTo 144 234\n"
            "MoveTo 196 240\nLineTo 196 234\nMoveTo 248 240\nLineTo 248 234\n"
            "MoveTo 40 203\nLineTo 46 203\nMoveTo 40 167\nLineTo 46 167\n"
            "MoveTo 40 130\nLineTo 46 130\n"
            "Pen 1\n");
  EXPECT_DOUBLE_EQ(p.surface.world.xMin, 0);
  EXPECT_DOUBLE_EQ(p.surface.world.xMax, 10);
  EXPECT_DOUBLE_EQ(p.surface.world.yMin, -2);
  EXPECT_DOUBLE_EQ(p.surface.world.yMax, 2);
}

TEST(DrawTicks, CountsAndLengthAtTheirLimits) {
  struct Case {
    int xCount, yCount, length;
    int lines;
  };
  constexpr Case kCases[] = {
      {1, 1, 8, 0}, {2, 1, 8, 1}, {1, 2, 8, 1},  {2, 2, 8, 2},  {0, 5, 8, 0},
      {5, 0, 8, 0}, {5, 4, 0, 0}, {-3, 4, 8, 3}, {5, -3, 8, 4},
  };
  for (const auto& c : kCases) {
    GraphPanel p;
    drawTicks(p.surface, c.xCount, c.yCount, c.length);
    const std::string lines = linesStarting(p.trace(), "LineTo");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), c.lines)
        << c.xCount << " " << c.yCount << " " << c.length;
  }
}

// With more ticks than device units, ticks landing on the same device line are one line: what
// is drawn is exactly the distinct lines of drawing every tick.
TEST(DrawTicks, DenseTicksDrawEachDeviceLineOnce) {
  GraphPanel p;
  drawTicks(p.surface, 520, 1, 8);  // half a unit per tick on a 260-unit panel
  std::string expected;
  int last = INT_MIN;
  for (int i = 1; i <= 519; ++i) {
    const int x = static_cast<int>(40 + 0.5 * i + 0.5);
    if (x == last) continue;
    last = x;
    expected += "MoveTo " + std::to_string(x) + " 240\n";
  }
  EXPECT_EQ(linesStarting(p.trace(), "MoveTo"), expected);
}

// The world, pen, brush and clipping the panel had before the ticks and labels.
void expectGraphPanelState(const PlotSurface& s) {
  EXPECT_DOUBLE_EQ(s.world.xMin, 0);
  EXPECT_DOUBLE_EQ(s.world.xMax, 10);
  EXPECT_DOUBLE_EQ(s.world.yMin, -2);
  EXPECT_DOUBLE_EQ(s.world.yMax, 2);
  EXPECT_DOUBLE_EQ(s.world.xScale, 26);
  EXPECT_DOUBLE_EQ(s.world.yScale, 36.75);
  EXPECT_EQ(s.world.pointCount, 500);
  EXPECT_EQ(s.colours.pen, Ink::DarkBlue);
  EXPECT_EQ(s.colours.brush, Paper::GraphPanel);
  EXPECT_EQ(s.panel.clip, Clip::On);
}

// Tick labels are numbers; the titles here have no digit.
int labelCount(const std::string& trace) {
  int count = 0;
  const std::string texts = linesStarting(trace, "TextOut");
  for (std::size_t at = 0; at < texts.size(); at = texts.find('\n', at) + 1) {
    const std::string line = texts.substr(at, texts.find('\n', at) - at);
    const std::string text = line.substr(line.find('"'));
    count += text.find_first_of("0123456789") != std::string::npos;
  }
  return count;
}

// The 260 x 147 panel has 261 device columns (40..300) and 148 rows (93..240): ticks beyond
// that many share positions, and each position is drawn once.
constexpr int kPanelColumns = 261;
constexpr int kPanelRows = 148;

TEST(DrawTicks, HugeCountsStayBounded) {
  GraphPanel p;
  drawTicks(p.surface, INT_MAX, INT_MAX, INT_MAX);
  const std::string moves = linesStarting(p.trace(), "MoveTo");
  EXPECT_LE(std::count(moves.begin(), moves.end(), '\n'), 2 * 300);
  EXPECT_EQ(countLines(p.trace(), "MoveTo"), kPanelColumns + kPanelRows);
  EXPECT_EQ(countLines(p.trace(), "LineTo"), kPanelColumns + kPanelRows);
  // Ticks of that length reach far past the target: they end at the device limit.
  EXPECT_EQ(countLines(p.trace(), "LineTo 40 -4194304"), 1);
  EXPECT_EQ(countLines(p.trace(), "LineTo 300 -4194304"), 1);
  EXPECT_EQ(countLines(p.trace(), "LineTo 4194304 93"), 1);
  EXPECT_EQ(countLines(p.trace(), "LineTo 4194304 240"), 1);
  EXPECT_EQ(beyondDeviceLimit(p.window.screen), "");
  EXPECT_EQ(p.trace().substr(p.trace().size() - 6), "Pen 1\n");
  expectGraphPanelState(p.surface);

  p.forget();
  p.set(kGdataT1, "100000");
  p.set(kGdataTt1, "100000");  // t1 x tt1 leaves int
  p.set(kGdataT2, "2000000000");
  p.set(kGdataTt2, "2000000000");
  drawAxes(p.surface, p.gdata);
  const std::string trace = p.trace();
  EXPECT_EQ(beyondDeviceLimit(p.window.screen), "");
  // The x axis, then large and small ticks at every column and row of the panel, 8 and 4 long.
  EXPECT_EQ(linesStarting(trace, "LineTo").substr(0, 15), "LineTo 300 167\n");
  EXPECT_EQ(countLines(trace, "LineTo"), 1 + 2 * (kPanelColumns + kPanelRows));
  EXPECT_EQ(countLines(trace, "LineTo 300 234"), 1);
  EXPECT_EQ(countLines(trace, "LineTo 300 237"), 1);
  EXPECT_EQ(countLines(trace, "LineTo 46 93"), 1);
  EXPECT_EQ(countLines(trace, "LineTo 43 93"), 1);
  // A label at every column and row; the last of each place's run is the one drawn.
  EXPECT_EQ(labelCount(trace), kPanelColumns + kPanelRows);
  EXPECT_NE(trace.find("TextOut 292 264 \"10\"\n"), std::string::npos);
  EXPECT_NE(trace.find("TextOut 12 85 \"2\"\n"), std::string::npos);
  expectGraphPanelState(p.surface);
}

TEST(DrawTickLabels, DefaultSheetTextsAndPlaces) {
  GraphPanel p;
  drawAxes(p.surface, p.gdata);
  EXPECT_EQ(linesStarting(p.trace(), "TextOut"),
            "TextOut 36 264 \"0\"\nTextOut 62 264 \"1\"\nTextOut 88 264 \"2\"\n"
            "TextOut 114 264 \"3\"\nTextOut 140 264 \"4\"\nTextOut 166 264 \"5\"\n"
            "TextOut 192 264 \"6\"\nTextOut 218 264 \"7\"\nTextOut 244 264 \"8\"\n"
            "TextOut 270 264 \"9\"\nTextOut 292 264 \"10\"\n"
            "TextOut 179 296 \"x\"\n"
            "TextOut 4 232 \"-2\"\nTextOut 4 195 \"-1\"\nTextOut 12 159 \"0\"\n"
            "TextOut 12 122 \"1\"\nTextOut 12 85 \"2\"\n"
            "TextOut -24 140 \"Y  \"\n"
            "TextOut 170 53 \"\"\n");
}

TEST(DrawTickLabels, FiveLargeTicks) {
  GraphPanel p;
  p.set(kGdataT1, "5");
  drawAxes(p.surface, p.gdata);
  const std::string texts = linesStarting(p.trace(), "TextOut");
  EXPECT_EQ(texts.substr(0, texts.find("\"x\"")),
            "TextOut 36 264 \"0\"\nTextOut 88 264 \"2\"\nTextOut 140 264 \"4\"\n"
            "TextOut 192 264 \"6\"\nTextOut 244 264 \"8\"\nTextOut 292 264 \"10\"\n"
            "TextOut 166 296 ");
}

TEST(DrawTickLabels, TinyValuesReadAsZeroBelowTheThreshold) {
  struct Case {
    double value;
    const char* label;
  };
  constexpr Case kCases[] = {
      {1e-17, "0"},       {-9.9e-11, "0"}, {1e-10, "1e-10"},
      {-1e-10, "-1e-10"}, {0.5, "0.5"},    {1234567, "1.23457e+06"},
  };
  for (const auto& c : kCases) {
    GraphPanel p;
    drawTickLabels(p.surface, c.value, c.value + 1, 0, 1, 1, 0, "", "", "");
    const std::string texts = linesStarting(p.trace(), "TextOut");
    EXPECT_EQ(texts.substr(0, texts.find('\n')).substr(texts.find('"')),
              std::string("\"") + c.label + "\"")
        << c.value;
  }
}

TEST(DrawTickLabels, NoLargeTicksLeavesOnlyTheTitles) {
  GraphPanel p;
  drawTickLabels(p.surface, 0, 10, -2, 2, 0, 0, "xx", "yy", "tt");
  // The label world is 0..1 both ways: the x title at x 0.5 (device 170), four lines below
  // (304); the y title at y 0.5 (167) ending five characters left (0); the title at x 0 (40)
  // and at the argument t2, 0, plus two lines: 240 - 32 (208), all raised by half a line.
  EXPECT_EQ(linesStarting(p.trace(), "TextOut"),
            "TextOut 162 296 \"xx\"\nTextOut -16 159 \"yy\"\nTextOut 32 200 \"tt\"\n");
}

TEST(DrawTickLabels, LeavesWorldPenBrushAndClipAsFound) {
  GraphPanel p;
  drawTickLabels(p.surface, 0, 10, -2, 2, 10, 4, "x", "Y", "t");
  expectGraphPanelState(p.surface);
  const std::string trace = p.trace();
  EXPECT_EQ(trace.substr(0, trace.find("BkColour")), "Pen 2\nBrush 5\nClip off\n");
  EXPECT_EQ(trace.substr(trace.rfind("TextOut")),
            "TextOut 166 53 \"t\"\nMoveTo 174 61\nPen 1\nBrush 6\nClip 40 93 300 240\n");
  // The labels are drawn on white.
  EXPECT_EQ(linesStarting(trace, "BkColour").substr(0, 21), "BkColour 255 255 255\n");
}

TEST(DrawTickLabels, HugeCountsStayBounded) {
  GraphPanel p;
  drawTickLabels(p.surface, 0, 1, 0, 1, INT_MAX, INT_MAX, "x", "y", "t");
  const std::string texts = linesStarting(p.trace(), "TextOut");
  EXPECT_LE(std::count(texts.begin(), texts.end(), '\n'), 2 * 300 + 3);
  EXPECT_EQ(labelCount(p.trace()), kPanelColumns + kPanelRows);
  // The last labels read the world's ends, at the panel's right edge and top.
  EXPECT_NE(texts.find("TextOut 296 264 \"1\"\n"), std::string::npos);
  EXPECT_NE(texts.find("TextOut 12 85 \"1\"\n"), std::string::npos);
  EXPECT_EQ(beyondDeviceLimit(p.window.screen), "");
  expectGraphPanelState(p.surface);
}

}  // namespace

}  // namespace curvix
