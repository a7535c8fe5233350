#include "render/plot_surface.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/render/screen_fixture.h"

namespace {

struct PanelCase {
  int width, height;
  int left, right, bottom, top;
  int panelLeft, panelRight, panelTop, panelBottom;
  double aspect;
};
constexpr PanelCase kPanels[] = {
    {400, 300, 10, 75, 20, 69, 40, 300, 93, 240, 49 * 0.75 / 65},
    // 84 % of 640 is 537.6: cut toward zero, never rounded.
    {640, 480, 0, 84, 0, 100, 0, 537, 0, 480, 100 * 0.75 / 84},
    {640, 480, 77, 98, 20, 66, 492, 627, 163, 384, 46 * 0.75 / 21},
    // Percentages beyond the target place the panel outside it, also in negative units.
    {400, 300, -10, 110, -5, 105, -40, 440, -15, 315, 110 * 0.75 / 120},
};

TEST(SetPanel, EdgesCursorAndAspect) {
  for (const auto& c : kPanels) {
    SCOPED_TRACE(testing::Message() << c.left << " " << c.right << " " << c.bottom << " " << c.top);
    Screen screen(c.width, c.height);
    PlotSurface& s = screen.surface;
    setPanel(s, c.left, c.right, c.bottom, c.top, 1);
    EXPECT_EQ(s.panelLeft, c.panelLeft);
    EXPECT_EQ(s.panelRight, c.panelRight);
    EXPECT_EQ(s.panelTop, c.panelTop);
    EXPECT_EQ(s.panelBottom, c.panelBottom);
    EXPECT_EQ(s.panelWidth, c.panelRight - c.panelLeft);
    EXPECT_EQ(s.panelHeight, c.panelBottom - c.panelTop);
    EXPECT_EQ(s.panelRect, (Rect{c.panelLeft, c.panelTop, c.panelRight, c.panelBottom}));
    EXPECT_DOUBLE_EQ(s.panelAspect, c.aspect);
    EXPECT_EQ(s.lineStartX, c.panelLeft + 8);
    EXPECT_EQ(s.cursorX, c.panelLeft + 8);
    EXPECT_EQ(s.cursorY, c.panelTop + 16);
    EXPECT_EQ(s.clipActive, 1);
  }
}

TEST(SetPanel, SelectsBrushColoursAndClip) {
  Screen screen;
  screen.surface.brushIndex = 6;
  screen.surface.textColourIndex = 2;
  setPanel(screen.surface, 10, 75, 20, 69, 1);
  EXPECT_EQ(screen.trace(),
            "Brush 6\nBkColour 253 254 218\nTextColour 0 160 0\nClip 40 93 300 240\n");
  screen.forget();
  setPanel(screen.surface, 10, 75, 20, 69, 0);
  EXPECT_EQ(linesStarting(screen.trace(), "Clip"), "Clip off\n");
  EXPECT_EQ(screen.surface.clipActive, 0);
}

TEST(OpenPanel, WithoutDecorationKeepsTheSpecCursor) {
  Screen screen;
  PanelSpec spec{10, 75, 20, 69, 3, 12, 1, 2, 123, 45};
  openPanel(screen.surface, spec, 0);
  EXPECT_EQ(screen.surface.cursorX, 123);
  EXPECT_EQ(screen.surface.cursorY, 45);
  EXPECT_EQ(screen.surface.lineStartX, 48);
  EXPECT_EQ(screen.surface.brushIndex, 3);
  EXPECT_EQ(screen.surface.framePenIndex, 12);
  EXPECT_EQ(screen.surface.penIndex, 1);
  EXPECT_EQ(screen.surface.textColourIndex, 2);
  EXPECT_EQ(linesStarting(screen.trace(), "Rectangle"), "");
}

TEST(OpenPanel, DecoratedFillsFramesAndPlacesCursorAThirdLineDown) {
  Screen screen;
  PanelSpec spec{10, 75, 20, 69, 2, 12, 1, 1, 1, 1};
  openPanel(screen.surface, spec, 1);
  EXPECT_EQ(screen.trace(),
            "Brush 2\nBkColour 255 230 255\nTextColour 0 0 160\nClip 40 93 300 240\n"
            "Brush 2\nFillRgn 40 93 300 240 2\n"
            "Clip off\nPen 12\nRectangle 40 93 300 240\nClip 40 93 300 240\nPen 1\n");
  EXPECT_EQ(screen.surface.cursorX, 48);
  EXPECT_EQ(screen.surface.cursorY, 93 + 5);
  EXPECT_EQ(spec.cursorX, 48);
  EXPECT_EQ(spec.cursorY, 98);
}

TEST(Selection, OutOfTableIndicesChangeNothing) {
  Screen screen;
  screen.surface.penIndex = 3;
  screen.surface.brushIndex = 4;
  selectPen(screen.surface, 16);
  selectPen(screen.surface, -1);
  selectBrush(screen.surface, 10);
  fillPanel(screen.surface, 10);
  EXPECT_EQ(screen.trace(), "");
  EXPECT_EQ(screen.surface.penIndex, 3);
  EXPECT_EQ(screen.surface.brushIndex, 4);
  selectPen(screen.surface, 15);
  selectBrush(screen.surface, 9);
  EXPECT_EQ(screen.trace(), "Pen 15\nBrush 9\n");
}

TEST(Selection, BlackAndWhitePrintKeepsItsColours) {
  Screen screen;
  PlotSurface& s = screen.surface;
  s.printMode = 1;
  s.colourOutput = 0;
  s.penIndex = 0;
  s.framePenIndex = 0;
  s.brushIndex = 5;
  s.textColourIndex = 0;
  EXPECT_FALSE(selectionAllowed(s));
  selectPen(s, 13);
  selectBrush(s, 2);
  fillPanel(s, 4);
  PanelSpec spec{10, 75, 20, 69, 2, 12, 1, 1, 1, 1};
  openPanel(s, spec, 1);
  EXPECT_EQ(s.penIndex, 0);
  EXPECT_EQ(s.framePenIndex, 0);
  EXPECT_EQ(s.brushIndex, 5);
  EXPECT_EQ(s.textColourIndex, 0);
  // The white brush and black text are still put in place, and the border is drawn with the
  // pen already selected.
  EXPECT_EQ(screen.trace(),
            "Brush 5\nBkColour 255 255 255\nTextColour 0 0 0\nClip 40 93 300 240\n"
            "Clip off\nRectangle 40 93 300 240\nClip 40 93 300 240\n");
}

TEST(SelectionAllowed, ScreenOrColourPrint) {
  struct Case {
    int printMode, colourOutput;
    bool allowed;
  };
  constexpr Case kCases[] = {{0, 0, true}, {0, 1, true}, {1, 1, true}, {1, 0, false}};
  for (const auto& c : kCases) {
    PlotSurface s;
    s.printMode = c.printMode;
    s.colourOutput = c.colourOutput;
    EXPECT_EQ(selectionAllowed(s), c.allowed) << c.printMode << " " << c.colourOutput;
  }
}

TEST(DrawBorder, RestoresClipAndPen) {
  Screen screen;
  setPanel(screen.surface, 10, 75, 20, 69, 0);
  selectPen(screen.surface, 7);
  screen.forget();
  drawBorder(screen.surface, 3);
  EXPECT_EQ(screen.trace(), "Pen 3\nRectangle 40 93 300 240\nPen 7\n");
  EXPECT_EQ(screen.surface.clipActive, 0);
  EXPECT_EQ(screen.surface.penIndex, 7);

  setPanel(screen.surface, 10, 75, 20, 69, 1);
  screen.surface.framePenIndex = 2;
  screen.forget();
  drawBorder(screen.surface, -1);
  EXPECT_EQ(screen.trace(),
            "Clip off\nPen 2\nRectangle 40 93 300 240\nClip 40 93 300 240\nPen 7\n");
  EXPECT_EQ(screen.surface.clipActive, 1);
}

TEST(Text, LinesAdvanceAndNewLineZeroReturnsToTheFirst) {
  Screen screen;
  PlotSurface& s = screen.surface;
  setPanel(s, 10, 75, 20, 69, 1);
  screen.forget();
  drawText(s, "ab");
  EXPECT_EQ(s.cursorX, 48 + 16);
  EXPECT_EQ(s.cursorY, 109);
  EXPECT_EQ(s.textExtent, (Size{16, 16}));
  drawText(s, "c");
  newLine(s, 1);
  drawText(s, "d");
  newLine(s, 2);
  EXPECT_EQ(s.cursorX, 48);
  EXPECT_EQ(s.cursorY, 109 + 3 * 16);
  newLine(s, 0);
  EXPECT_EQ(s.cursorX, 48);
  EXPECT_EQ(s.cursorY, 93 + 16);
  EXPECT_EQ(linesStarting(screen.trace(), "TextOut"),
            "TextOut 48 109 \"ab\"\nTextOut 64 109 \"c\"\nTextOut 48 125 \"d\"\n");
}

TEST(Text, EveryTextSetsThePanelColoursFirst) {
  Screen screen;
  screen.surface.brushIndex = 3;
  screen.surface.textColourIndex = 13;
  drawText(screen.surface, "q");
  printLine(screen.surface, "r");
  EXPECT_EQ(screen.trace(),
            "BkColour 255 230 200\nTextColour 255 0 255\nTextOut 80 16 \"q\"\n"
            "BkColour 255 230 200\nTextColour 255 0 255\nTextOut 88 16 \"r\"\n");
}

TEST(PrintLine, CutsAfter79Characters) {
  struct Case {
    int length, drawn;
  };
  constexpr Case kCases[] = {{78, 78}, {79, 79}, {80, 79}, {100, 79}};
  for (const auto& c : kCases) {
    Screen screen;
    PlotSurface& s = screen.surface;
    setPanel(s, 10, 75, 20, 69, 1);
    screen.forget();
    const std::string text(c.length, 'w');
    printLine(s, "%s", text.c_str());
    EXPECT_EQ(linesStarting(screen.trace(), "TextOut"),
              "TextOut 48 109 \"" + std::string(c.drawn, 'w') + "\"\n")
        << c.length;
    EXPECT_EQ(s.cursorY, 109 + 16);
    EXPECT_EQ(s.cursorX, 48);
    EXPECT_EQ(s.textExtent.width, 8 * c.drawn);
  }
}

TEST(PlotSurface, CreationDefaults) {
  FakeWindow window;
  PlotSurface s(&window);
  EXPECT_EQ(s.window, &window);
  EXPECT_EQ(s.dc, nullptr);
  EXPECT_EQ(s.printMode, 0);
  EXPECT_EQ(s.penWidth, 1);
  EXPECT_EQ(s.colourOutput, 1);
  EXPECT_EQ(s.clipActive, 1);
  EXPECT_EQ(s.deviceAspect, 1.0);
  EXPECT_EQ(s.panelAspect, 1.0);
  EXPECT_EQ(s.titlePercent, 50);
  EXPECT_STREQ(s.numberFormat, "%.6g");
  EXPECT_FALSE(s.pens[0].has_value());
  EXPECT_FALSE(s.font.has_value());
  EXPECT_FALSE(s.clipRegion.has_value());
}

TEST(PlotSurface, DrawingWithoutATargetDoesNothing) {
  PlotSurface s;
  setPanel(s, 10, 75, 20, 69, 1);
  drawBorder(s, -1);
  drawText(s, "x");
  printLine(s, "%d", 1);
  EXPECT_EQ(s.cursorX, 0);  // nothing is measured
}

TEST(PlotSurface, DeletingGivesBackTheScreenTarget) {
  FakeWindow window;
  {
    PlotSurface s(&window);
    prepareDevice(s);
    EXPECT_EQ(window.released, 0);
  }
  EXPECT_EQ(window.taken, 1);
  EXPECT_EQ(window.released, 1);
}

}  // namespace
