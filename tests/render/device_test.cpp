/*
 * Checks how a plot surface is made ready for drawing and handed back, using recording targets
 * that turn drawing calls into text traces. Font requests are tested on their own, then a surface
 * goes through prepareDevice, its tools, colours and text metrics are inspected, and finishDrawing
 * must leave it without a target. A print takes the same path with two targets at once: the page
 * receives the drawing while the window's screen is kept beside it. Traces accumulate, so a test
 * that looks at a single step clears them first.
 */
#include "render/device.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "tests/render/screen_fixture.h"

namespace curvix {

namespace {

// Answers metricsOf with a chosen average width and keeps the requests it was asked about.
class MetricsTarget : public RecordingTarget {
 public:
  TextMetrics metricsOf(const FontRequest& font) override {
    // Keeping the request lets a test see what was measured, which differs from the font finally
    // returned: the width is still 0 at this point.
    asked.push_back(font);
    return TextMetrics{averageWidth, 16};
  }
  int averageWidth = 8;
  std::vector<FontRequest> asked;
};

// Sizes are in tenths of a point and the height comes back negated: 140 at 600 dpi gives 140 x 600
// / 72, cut to 1166, and a tenth of that rounds to 117. The width starts from the measured average
// and is scaled by the ratio of the two sizes, so 8 becomes 8 x 1333 / 1166, or 9.
TEST(MakeFont, SizeInPointsForTheTargetsResolution) {
  struct Case {
    int dpiX, dpiY, height, width, averageWidth;
    int fontHeight, fontWidth;
  };
  // Height comes before width here, as in makeFont's arguments: 140, 160 is a font 140 high and
  // 160 wide.
  constexpr Case kCases[] = {
      // 100 x 96 x 1/72 is 133.3: 13.3 rounds to 13; equal sizes keep the natural width.
      {96, 96, 100, 100, 8, -13, 8},
      {96, 96, 100, 100, 6, -13, 6},
      // x 1333 and y 1166 at 600 dpi: 116.6 rounds to 117; the width is scaled by 1333 / 1166.
      {600, 600, 140, 160, 8, -117, 9},    // 9.15
      {600, 600, 140, 160, 4, -117, 5},    // 4.57 rounds up
      {600, 600, 140, 160, 50, -117, 57},  // 57.16
      {300, 600, 140, 160, 8, -117, 5},    // x 666: 4.57
      {72, 72, 100, 100, 8, -10, 8},       // 1/72 held slightly above: 100, not 99
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.dpiX << " " << c.height << " " << c.averageWidth);
    MetricsTarget t;
    t.setDotsPerInch(c.dpiX, c.dpiY);
    t.averageWidth = c.averageWidth;
    const FontRequest font = makeFont(t, "Times New Roman", c.height, c.width);
    EXPECT_STREQ(font.face, "Times New Roman");
    EXPECT_EQ(font.height, c.fontHeight);
    EXPECT_EQ(font.width, c.fontWidth);
    // One measurement is enough: the final width is computed from it, not searched for by asking
    // again.
    ASSERT_EQ(t.asked.size(), 1u);
    EXPECT_EQ(t.asked[0].height, c.fontHeight);
    EXPECT_EQ(t.asked[0].width, 0);
    EXPECT_EQ(t.trace(), "");  // nothing selected: the target is as it was
  }
}

// At 0 dpi both device sizes are 0, so there is no ratio to scale by. The width must stay 0 and
// not become the measured 8 or the result of a division by zero.
TEST(MakeFont, ZeroResolutionGivesTheNaturalWidth) {
  MetricsTarget t;
  t.setDotsPerInch(0, 0);
  const FontRequest font = makeFont(t, "Times New Roman", 100, 100);
  EXPECT_EQ(font.height, 0);
  EXPECT_EQ(font.width, 0);
}

// The sixteen pen colours and the ten brush colours, red, green and blue, index by index.
constexpr Rgb kPenRgb[16] = {
    {0, 0, 0},     {0, 0, 160},     {0, 160, 0},   {160, 0, 0},     {0, 160, 160}, {160, 0, 160},
    {160, 160, 0}, {160, 160, 160}, {255, 128, 0}, {0, 0, 255},     {0, 255, 0},   {255, 0, 0},
    {0, 255, 255}, {255, 0, 255},   {255, 255, 0}, {255, 255, 255},
};
// Index 5 is white, the brush that the FillRgn lines in the expected traces end with.
constexpr Rgb kBrushRgb[10] = {
    {0, 0, 0},       {240, 255, 255}, {255, 230, 255}, {255, 230, 200}, {230, 255, 255},
    {255, 255, 255}, {253, 254, 218}, {226, 253, 220}, {251, 255, 202}, {255, 200, 255},
};

TEST(PrepareDevice, ScreenSetUp) {
  FakeWindow window(400, 300);
  PlotSurface s(&window);
  prepareDevice(s);
  // The order is part of the check: font, clearing of the window, colours, then pen 0. The text
  // colour 0 0 160 is entry 1 of the pen table.
  EXPECT_EQ(window.screen.trace(),
            "Font \"Times New Roman\" -13 8\n"
            "FillRgn 0 0 400 300 5\n"
            "BkColour 255 255 255\nTextColour 0 0 160\nPen 0\n");
  EXPECT_EQ(s.device.dc, &window.screen);
  EXPECT_EQ(window.taken, 1);
  EXPECT_EQ(window.invalidated, 1);
  EXPECT_EQ(s.text.charWidth, 8);
  EXPECT_EQ(s.text.lineHeight, 16);
  // The text starts ten character widths in, 10 x 8 = 80, and one line of 16 down.
  EXPECT_EQ(s.text.cursorX, 80);
  EXPECT_EQ(s.text.lineStartX, 80);
  EXPECT_EQ(s.text.cursorY, 16);
  EXPECT_EQ(s.device.width, 400);
  EXPECT_EQ(s.screen.height, 300);
  EXPECT_DOUBLE_EQ(s.device.aspect, 0.75);
  EXPECT_DOUBLE_EQ(s.screen.aspect, 0.75);
  EXPECT_EQ(s.colours.text, Ink::DarkBlue);
  EXPECT_EQ(s.colours.framePen, Ink::DarkGreen);
  EXPECT_EQ(s.colours.brush, Paper::White);
  EXPECT_EQ(s.colours.pen, Ink::Black);
  EXPECT_EQ(s.screen.clientRegion, (Rect{0, 0, 400, 300}));
  // The table sizes must agree before the loop, which uses one index for both.
  ASSERT_EQ(std::size(s.tools.pens), std::size(kPenRgb));
  for (std::size_t i = 0; i < std::size(kPenRgb); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(s.tools.pens[i].has_value());
    EXPECT_EQ(s.tools.pens[i]->width, 1);
    EXPECT_EQ(s.tools.pens[i]->colour, kPenRgb[i]);
  }
  ASSERT_EQ(std::size(s.tools.brushes), std::size(kBrushRgb));
  for (std::size_t i = 0; i < std::size(kBrushRgb); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(s.tools.brushes[i].has_value());
    EXPECT_EQ(s.tools.brushes[i]->colour, kBrushRgb[i]);
  }
}

// A second prepareDevice without finishDrawing must not leak the target taken first: two are taken
// and one released, and finishDrawing releases the other.
TEST(PrepareDevice, GivesBackTheEarlierScreenTargetFirst) {
  FakeWindow window;
  PlotSurface s(&window);
  prepareDevice(s);
  prepareDevice(s);
  EXPECT_EQ(window.taken, 2);
  EXPECT_EQ(window.released, 1);
  finishDrawing(s);
  EXPECT_EQ(window.released, 2);
  EXPECT_EQ(s.device.dc, nullptr);
}

// With a null target the whole sequence of set-up, panel, border and finish must still run through
// without dereferencing it.
TEST(PrepareDevice, WindowWithoutATargetDrawsNothing) {
  class NoTargetWindow : public FakeWindow {
    DrawTarget* takeScreenTarget() override { return nullptr; }
  } window;
  PlotSurface s(&window);
  prepareDevice(s);
  setPanel(s, {10, 75, 20, 69}, Clip::On);
  drawBorder(s);
  finishDrawing(s);
  EXPECT_EQ(window.screen.trace(), "");
}

// A print on a 4800 x 6400 page at 600 dpi, after the pens were made 3 wide as the driver does.
struct Print {
  explicit Print(Colour colour) {
    // Resolution and pen width are set before prepareDevice because it makes the font from the
    // first and pens of the second.
    page.setDotsPerInch(600, 600);
    setPenWidth(surface, kPrinterPenWidth);
    prepareDevice(surface, job, colour);
  }
  // Members are built in this order: the job is constructed from page, finishes and finished, and
  // the surface from window, so those must stay declared ahead of them.
  FakeWindow window{400, 300};
  RecordingTarget page;
  bool finishes = true;
  int finished = 0;
  FakeJob job{page, Size{4800, 6400}, finishes, finished};
  PlotSurface surface{&window};
};

TEST(Printing, InColour) {
  Print p(Colour::Full);
  PlotSurface& s = p.surface;
  EXPECT_EQ(s.device.medium, Medium::Printer);
  EXPECT_EQ(s.print.colour, Colour::Full);
  // While printing, dc is the page and screenDc keeps the window's target, so the screen's own
  // size and aspect stay available next to the page's.
  EXPECT_EQ(s.device.dc, &p.page);
  EXPECT_EQ(s.device.screenDc, &p.window.screen);
  EXPECT_EQ(s.device.width, 4800);
  EXPECT_EQ(s.device.height, 6400);
  EXPECT_DOUBLE_EQ(s.device.aspect, 6400.0 / 4800);
  EXPECT_EQ(s.screen.width, 400);
  EXPECT_DOUBLE_EQ(s.screen.aspect, 0.75);
  EXPECT_EQ(s.tools.pens[0]->width, 3);
  EXPECT_EQ(s.text.charWidth, 8);
  EXPECT_EQ(s.text.cursorX, 80);
  EXPECT_TRUE(selectionAllowed(s));
  // The window was cleared first; the page gets the 14-point font.
  EXPECT_EQ(linesStarting(p.window.screen.trace(), "FillRgn"), "FillRgn 0 0 400 300 5\n");
  // The font is the 140 by 160 case of the MakeFont table at 600 dpi with an average width of 8.
  EXPECT_EQ(p.page.trace(),
            "Font \"Times New Roman\" -117 9\n"
            "BkColour 255 255 255\nTextColour 0 0 160\nPen 0\n");
  // A trace line shows only the pen's index, so the width is read from the record itself.
  EXPECT_EQ(p.page.records().back().b, 3);

  p.page.clear();
  finishDrawing(s);
  // Pen 0 is selected once more, now 1 wide, so the page is not left holding a 3-wide pen.
  EXPECT_EQ(p.page.trace(), "Pen 0\n");
  EXPECT_EQ(p.page.records().back().b, 1);
  EXPECT_EQ(p.finished, 0);  // the job is its opener's to finish
  EXPECT_TRUE(p.window.boxes.empty());
  EXPECT_EQ(s.device.medium, Medium::Screen);
  EXPECT_EQ(s.tools.penWidth, 1);
  EXPECT_EQ(s.print.colour, Colour::Full);
  EXPECT_EQ(s.device.printerDc, nullptr);
  EXPECT_EQ(s.device.dc, nullptr);
  EXPECT_EQ(s.device.width, 400);
  EXPECT_EQ(s.device.height, 300);
  EXPECT_EQ(p.window.released, 1);
  EXPECT_EQ(linesStarting(p.window.screen.trace(), "Font"),
            "Font \"Times New Roman\" -13 8\nFont fixed\n");
  EXPECT_FALSE(s.tools.pens[0].has_value());
  EXPECT_FALSE(s.tools.brushes[0].has_value());
  EXPECT_FALSE(s.tools.font.has_value());
  EXPECT_FALSE(s.panel.clipRegion.has_value());
  EXPECT_FALSE(s.screen.clientRegion.has_value());
}

TEST(Printing, BlackAndWhiteAndTheScreenStateComesBack) {
  Print p(Colour::BlackAndWhite);
  PlotSurface& s = p.surface;
  EXPECT_EQ(s.print.colour, Colour::BlackAndWhite);
  EXPECT_FALSE(selectionAllowed(s));
  EXPECT_EQ(s.colours.pen, Ink::Black);
  EXPECT_EQ(s.colours.framePen, Ink::Black);
  EXPECT_EQ(s.colours.brush, Paper::White);
  EXPECT_EQ(s.colours.text, Ink::Black);
  // The screen's colours are set aside before black and white replace them; finishDrawing restores
  // them from here.
  EXPECT_EQ(s.print.savedColours.framePen, Ink::DarkGreen);
  EXPECT_EQ(s.print.savedColours.text, Ink::DarkBlue);
  EXPECT_EQ(linesStarting(p.page.trace(), "TextColour"), "TextColour 0 0 0\n");
  // The window is cleared as for a colour print.
  EXPECT_EQ(linesStarting(p.window.screen.trace(), "FillRgn"), "FillRgn 0 0 400 300 5\n");
  finishDrawing(s);
  EXPECT_EQ(s.colours.framePen, Ink::DarkGreen);
  EXPECT_EQ(s.colours.text, Ink::DarkBlue);
  EXPECT_EQ(s.colours.brush, Paper::White);
  EXPECT_EQ(s.print.colour, Colour::Full);
  EXPECT_TRUE(p.window.boxes.empty());
}

TEST(ClearWindow, FillsTheClientAreaAndGivesEverythingBack) {
  FakeWindow window;
  PlotSurface s(&window);
  // Starting from the printer's width makes the reset to 1 visible below.
  setPenWidth(s, kPrinterPenWidth);
  clearWindow(s);
  EXPECT_EQ(window.screen.trace(), "Font \"Times New Roman\" -13 8\nFillRgn 0 0 400 300 5\n");
  EXPECT_EQ(window.taken, 1);
  EXPECT_EQ(window.invalidated, 1);
  EXPECT_EQ(window.released, 1);
  EXPECT_EQ(s.device.dc, nullptr);
  EXPECT_EQ(s.tools.penWidth, 1);
  EXPECT_FALSE(s.tools.pens[0].has_value());
  EXPECT_TRUE(window.boxes.empty());
}

// On the printer the remade pen 0 has to be selected again for the new width to reach the page;
// the window's screen sees nothing of it.
TEST(SetPenWidth, RemakesEveryPenAndSelectsPenZeroOnThePrinter) {
  Print p(Colour::Full);
  p.page.clear();
  p.window.screen.clear();
  setPenWidth(p.surface, 5);
  for (const auto& pen : p.surface.tools.pens) EXPECT_EQ(pen->width, 5);
  EXPECT_EQ(p.page.trace(), "Pen 0\n");
  EXPECT_EQ(p.window.screen.trace(), "");

  Screen screen;
  setPenWidth(screen.surface, 2);
  EXPECT_EQ(screen.surface.tools.pens[15]->width, 2);
  EXPECT_EQ(screen.trace(), "");  // nothing is selected on the screen
}

}  // namespace

}  // namespace curvix
