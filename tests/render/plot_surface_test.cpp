/*
 * Checks how a plot surface places panels, selects pens and brushes, draws borders and text, and
 * gives back its target. Most tests run the drawing functions on a recording screen, then compare
 * both the surface's own fields and the text trace of device calls, so state and output must
 * agree. The trace accumulates from one call to the next, which is why setup calls are followed by
 * forget() where only the later output matters. Trace strings are compared whole, so the order of
 * device calls is part of what is fixed here.
 */
#include "render/plot_surface.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/render/screen_fixture.h"

namespace curvix {

namespace {

// One setPanel call and its result. left to top are percentages of the target, with bottom and top
// counted upward from its lower edge; the panel fields are device pixels with y growing downward,
// so the top percentage yields the smaller y.
struct PanelCase {
  int width, height;
  int left, right, bottom, top;
  int panelLeft, panelRight, panelTop, panelBottom;
  double aspect;
};
// In the first row x runs from 400 * 10 % = 40 to 400 * 75 % = 300, and y from 300 * (100 - 69) %
// = 93 to 300 * (100 - 20) % = 240. The aspect is the panel's height over its width in pixels,
// computed from the uncut percentages: 49 and 65 scaled by 300 / 400 = 0.75.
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
    setPanel(s, {c.left, c.right, c.bottom, c.top}, Clip::On);
    EXPECT_EQ(s.panel.left, c.panelLeft);
    EXPECT_EQ(s.panel.right, c.panelRight);
    EXPECT_EQ(s.panel.top, c.panelTop);
    EXPECT_EQ(s.panel.bottom, c.panelBottom);
    EXPECT_EQ(s.panel.width, c.panelRight - c.panelLeft);
    EXPECT_EQ(s.panel.height, c.panelBottom - c.panelTop);
    EXPECT_EQ(s.panel.rect, (Rect{c.panelLeft, c.panelTop, c.panelRight, c.panelBottom}));
    EXPECT_DOUBLE_EQ(s.panel.aspect, c.aspect);
    // Text starts one character (8 pixels) in from the left edge and one line (16 pixels) below
    // the top edge, in the fixture's font metrics.
    EXPECT_EQ(s.text.lineStartX, c.panelLeft + 8);
    EXPECT_EQ(s.text.cursorX, c.panelLeft + 8);
    EXPECT_EQ(s.text.cursorY, c.panelTop + 16);
    EXPECT_EQ(s.panel.clip, Clip::On);
  }
}

TEST(SetPanel, SelectsBrushColoursAndClip) {
  Screen screen;
  // Only the fields are set, nothing is selected yet: setPanel itself must send the brush, the
  // matching background colour and the text colour to the target before it clips.
  screen.surface.colours.brush = Paper::GraphPanel;
  screen.surface.colours.text = Ink::DarkGreen;
  setPanel(screen.surface, {10, 75, 20, 69}, Clip::On);
  EXPECT_EQ(screen.trace(),
            "Brush 6\nBkColour 253 254 218\nTextColour 0 160 0\nClip 40 93 300 240\n");
  screen.forget();
  setPanel(screen.surface, {10, 75, 20, 69}, Clip::Off);
  // Clip::Off is an active call that lifts the clip left by the previous panel; without it the old
  // region would stay in force.
  EXPECT_EQ(linesStarting(screen.trace(), "Clip"), "Clip off\n");
  EXPECT_EQ(screen.surface.panel.clip, Clip::Off);
}

TEST(OpenPanel, WithoutDecorationKeepsTheSpecCursor) {
  Screen screen;
  PanelSpec spec{.place = {.left = 10, .right = 75, .bottom = 20, .top = 69},
                 .colours = {.brush = Paper::Legend,
                             .framePen = Ink::Cyan,
                             .pen = Ink::DarkBlue,
                             .text = Ink::DarkGreen},
                 .cursorX = 123,
                 .cursorY = 45};
  // The cursor comes from the spec, not from the 48, 109 that setPanel would give, but the start
  // of later lines still follows the panel: 40 + 8 = 48.
  openPanel(screen.surface, spec, Decoration::None);
  EXPECT_EQ(screen.surface.text.cursorX, 123);
  EXPECT_EQ(screen.surface.text.cursorY, 45);
  EXPECT_EQ(screen.surface.text.lineStartX, 48);
  EXPECT_EQ(screen.surface.colours.brush, Paper::Legend);
  EXPECT_EQ(screen.surface.colours.framePen, Ink::Cyan);
  EXPECT_EQ(screen.surface.colours.pen, Ink::DarkBlue);
  EXPECT_EQ(screen.surface.colours.text, Ink::DarkGreen);
  EXPECT_EQ(linesStarting(screen.trace(), "Rectangle"), "");
}

TEST(OpenPanel, DecoratedFillsFramesAndPlacesCursorAThirdLineDown) {
  Screen screen;
  PanelSpec spec{.place = {.left = 10, .right = 75, .bottom = 20, .top = 69},
                 .colours = {.brush = Paper::Readout,
                             .framePen = Ink::Cyan,
                             .pen = Ink::DarkBlue,
                             .text = Ink::DarkBlue},
                 .cursorX = 1,
                 .cursorY = 1};
  // The border is drawn with the clip lifted, then the clip is put back and the spec's drawing pen
  // selected last, ready for the panel's contents.
  openPanel(screen.surface, spec, Decoration::FillAndFrame);
  EXPECT_EQ(screen.trace(),
            "Brush 2\nBkColour 255 230 255\nTextColour 0 0 160\nClip 40 93 300 240\n"
            "Brush 2\nFillRgn 40 93 300 240 2\n"
            "Clip off\nPen 12\nRectangle 40 93 300 240\nClip 40 93 300 240\nPen 1\n");
  EXPECT_EQ(screen.surface.text.cursorX, 48);
  // A third of the 16 pixel line height, cut to 5. The resulting cursor is also written back into
  // the spec, replacing the 1, 1 given above.
  EXPECT_EQ(screen.surface.text.cursorY, 93 + 5);
  EXPECT_EQ(spec.cursorX, 48);
  EXPECT_EQ(spec.cursorY, 98);
}

TEST(Selection, OutOfTableIndicesChangeNothing) {
  Screen screen;
  screen.surface.colours.pen = Ink::DarkRed;
  screen.surface.colours.brush = Paper::Parameters;
  // Pens run from 0 to 15 and brushes from 0 to 9, so 16, -1 and 10 lie just outside. A rejected
  // index must leave the remembered colour alone as well as the device; the last valid ones, 15
  // and 9, are accepted below.
  selectPen(screen.surface, static_cast<Ink>(16));
  selectPen(screen.surface, static_cast<Ink>(-1));
  selectBrush(screen.surface, static_cast<Paper>(10));
  fillPanel(screen.surface, static_cast<Paper>(10));
  EXPECT_EQ(screen.trace(), "");
  EXPECT_EQ(screen.surface.colours.pen, Ink::DarkRed);
  EXPECT_EQ(screen.surface.colours.brush, Paper::Parameters);
  selectPen(screen.surface, Ink::White);
  selectBrush(screen.surface, Paper::Pink);
  EXPECT_EQ(screen.trace(), "Pen 15\nBrush 9\n");
}

TEST(Selection, BlackAndWhitePrintKeepsItsColours) {
  Screen screen;
  PlotSurface& s = screen.surface;
  // The recording screen stays the target; marking it as a black-and-white printer is enough to
  // switch colour selection off.
  s.device.medium = Medium::Printer;
  s.print.colour = Colour::BlackAndWhite;
  s.colours.pen = Ink::Black;
  s.colours.framePen = Ink::Black;
  s.colours.brush = Paper::White;
  s.colours.text = Ink::Black;
  EXPECT_FALSE(selectionAllowed(s));
  selectPen(s, Ink::Magenta);
  selectBrush(s, Paper::Readout);
  fillPanel(s, Paper::Parameters);
  PanelSpec spec{.place = {.left = 10, .right = 75, .bottom = 20, .top = 69},
                 .colours = {.brush = Paper::Readout,
                             .framePen = Ink::Cyan,
                             .pen = Ink::DarkBlue,
                             .text = Ink::DarkBlue},
                 .cursorX = 1,
                 .cursorY = 1};
  // None of the spec's four colours may reach the surface, and the fill is skipped, so no FillRgn
  // appears in the trace.
  openPanel(s, spec, Decoration::FillAndFrame);
  EXPECT_EQ(s.colours.pen, Ink::Black);
  EXPECT_EQ(s.colours.framePen, Ink::Black);
  EXPECT_EQ(s.colours.brush, Paper::White);
  EXPECT_EQ(s.colours.text, Ink::Black);
  // The white brush and black text are still put in place, and the border is drawn with the
  // pen already selected.
  EXPECT_EQ(screen.trace(),
            "Brush 5\nBkColour 255 255 255\nTextColour 0 0 0\nClip 40 93 300 240\n"
            "Clip off\nRectangle 40 93 300 240\nClip 40 93 300 240\n");
}

TEST(SelectionAllowed, ScreenOrColourPrint) {
  struct Case {
    Medium medium;
    Colour colour;
    bool allowed;
  };
  // The print colour counts only when the medium is a printer; a screen allows selection whatever
  // it says.
  constexpr Case kCases[] = {{Medium::Screen, Colour::BlackAndWhite, true},
                             {Medium::Screen, Colour::Full, true},
                             {Medium::Printer, Colour::Full, true},
                             {Medium::Printer, Colour::BlackAndWhite, false}};
  for (const auto& c : kCases) {
    PlotSurface s;
    s.device.medium = c.medium;
    s.print.colour = c.colour;
    EXPECT_EQ(selectionAllowed(s), c.allowed)
        << static_cast<int>(c.medium) << " " << static_cast<int>(c.colour);
  }
}

TEST(DrawBorder, RestoresClipAndPen) {
  Screen screen;
  setPanel(screen.surface, {10, 75, 20, 69}, Clip::Off);
  selectPen(screen.surface, Ink::Grey);
  screen.forget();
  // The pen given here overrides the frame pen. Afterwards the drawing pen, Grey (7), is selected
  // again, and as clipping was off no clip call is made.
  drawBorder(screen.surface, Ink::DarkRed);
  EXPECT_EQ(screen.trace(), "Pen 3\nRectangle 40 93 300 240\nPen 7\n");
  EXPECT_EQ(screen.surface.panel.clip, Clip::Off);
  EXPECT_EQ(screen.surface.colours.pen, Ink::Grey);

  setPanel(screen.surface, {10, 75, 20, 69}, Clip::On);
  screen.surface.colours.framePen = Ink::DarkGreen;
  screen.forget();
  // Without a pen argument the surface's framePen is used, here 2. Clipping is on this time, so it
  // is lifted for the rectangle and restored to the same panel edges.
  drawBorder(screen.surface);
  EXPECT_EQ(screen.trace(),
            "Clip off\nPen 2\nRectangle 40 93 300 240\nClip 40 93 300 240\nPen 7\n");
  EXPECT_EQ(screen.surface.panel.clip, Clip::On);
}

TEST(Text, LinesAdvanceAndNewLineZeroReturnsToTheFirst) {
  Screen screen;
  PlotSurface& s = screen.surface;
  setPanel(s, {10, 75, 20, 69}, Clip::On);
  screen.forget();
  drawText(s, "ab");
  // drawText moves the cursor right by the text's width, 2 * 8 pixels, and stays on the line, so
  // "c" continues at x 64.
  EXPECT_EQ(s.text.cursorX, 48 + 16);
  EXPECT_EQ(s.text.cursorY, 109);
  EXPECT_EQ(s.text.extent, (Size{16, 16}));
  drawText(s, "c");
  newLine(s, 1);
  drawText(s, "d");
  newLine(s, 2);
  EXPECT_EQ(s.text.cursorX, 48);
  // One line and then two below the first: 109 + 16 + 32 = 157. Each newLine also returns to the
  // line start.
  EXPECT_EQ(s.text.cursorY, 109 + 3 * 16);
  newLine(s, 0);
  EXPECT_EQ(s.text.cursorX, 48);
  EXPECT_EQ(s.text.cursorY, 93 + 16);
  EXPECT_EQ(linesStarting(screen.trace(), "TextOut"),
            "TextOut 48 109 \"ab\"\nTextOut 64 109 \"c\"\nTextOut 48 125 \"d\"\n");
}

TEST(Text, EveryTextSetsThePanelColoursFirst) {
  Screen screen;
  screen.surface.colours.brush = Paper::Legend;
  screen.surface.colours.text = Ink::Magenta;
  // No panel is opened, so the text colours have not been sent yet; both text calls must send them
  // on their own, each time.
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
    setPanel(s, {10, 75, 20, 69}, Clip::On);
    screen.forget();
    const std::string text(c.length, 'w');
    printLine(s, "%s", text.c_str());
    EXPECT_EQ(linesStarting(screen.trace(), "TextOut"),
              "TextOut 48 109 \"" + std::string(c.drawn, 'w') + "\"\n")
        << c.length;
    // printLine ends its line: the cursor goes down 16 pixels and back to the line start, while
    // extent keeps the size of the text drawn, at most 79 * 8 = 632 pixels. That is wider than the
    // panel, so the cut depends on the character count and not on the panel's width.
    EXPECT_EQ(s.text.cursorY, 109 + 16);
    EXPECT_EQ(s.text.cursorX, 48);
    EXPECT_EQ(s.text.extent.width, 8 * c.drawn);
  }
}

TEST(PlotSurface, CreationDefaults) {
  FakeWindow window;
  PlotSurface s(&window);
  EXPECT_EQ(s.device.window, &window);
  // Creating a surface only notes the window; the device context and the pens, font and clip
  // region are still empty.
  EXPECT_EQ(s.device.dc, nullptr);
  EXPECT_EQ(s.device.medium, Medium::Screen);
  EXPECT_EQ(s.tools.penWidth, 1);
  EXPECT_EQ(s.print.colour, Colour::Full);
  EXPECT_EQ(s.panel.clip, Clip::On);
  EXPECT_EQ(s.device.aspect, 1.0);
  EXPECT_EQ(s.panel.aspect, 1.0);
  EXPECT_EQ(s.labels.titlePercent, 50);
  EXPECT_STREQ(s.labels.numberFormat, "%.6g");
  EXPECT_FALSE(s.tools.pens[0].has_value());
  EXPECT_FALSE(s.tools.font.has_value());
  EXPECT_FALSE(s.panel.clipRegion.has_value());
}

TEST(PlotSurface, DrawingWithoutATargetDoesNothing) {
  // With neither window nor device context, each of these calls must return without touching a
  // target.
  PlotSurface s;
  setPanel(s, {10, 75, 20, 69}, Clip::On);
  drawBorder(s);
  drawText(s, "x");
  printLine(s, "%d", 1);
  EXPECT_EQ(s.text.cursorX, 0);  // nothing is measured
}

TEST(PlotSurface, DeletingGivesBackTheScreenTarget) {
  FakeWindow window;
  {
    // The window is declared outside the block because the surface's destructor still calls it to
    // release the target taken by prepareDevice.
    PlotSurface s(&window);
    prepareDevice(s);
    EXPECT_EQ(window.released, 0);
  }
  EXPECT_EQ(window.taken, 1);
  EXPECT_EQ(window.released, 1);
}

}  // namespace

}  // namespace curvix
