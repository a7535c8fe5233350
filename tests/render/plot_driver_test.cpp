#include "render/plot_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "calc/calculator.h"
#include "plotdata/curve_sampler.h"
#include "plotdata/param_sheet.h"
#include "render/world_mapping.h"
#include "tests/render/plotter.h"
#include "tests/render/screen_fixture.h"

namespace curvix {

namespace {

// Fresh sheets and calculator, and a 400 x 300 plot window with its plot state.
struct Plot : testing::Test {
  Plot() {
    resetSheets(plotter.sheets);
    clearVariables(*plotter.calculator);
  }
  ~Plot() override { resetSheets(plotter.sheets); }
  std::string trace() const { return window.screen.trace(); }
  // A plot on the printer medium onto `page` (null: the print was declined).
  void print(PrintJob* onto, Colour colour = Colour::Full) {
    PlotRequest request = plotter.request(PlotMode::Full, Medium::Printer);
    request.page = onto;
    request.colour = colour;
    plotGraphs(surface, request);
  }

  FakeWindow window{400, 300};
  PlotSurface surface{&window};
  Plotter plotter;
  // A 400 x 300 page, so that its panels are the window's.
  RecordingTarget page;
  bool pageFinishes = true;
  int pagesFinished = 0;
  FakeJob job{page, Size{400, 300}, pageFinishes, pagesFinished};
};

// A percentage rectangle on the 400 x 300 target as its clip line.
std::string clipOf(int left, int right, int bottom, int top) {
  return "Clip " + std::to_string(left * 4) + " " + std::to_string((100 - top) * 3) + " " +
         std::to_string(right * 4) + " " + std::to_string((100 - bottom) * 3) + "\n";
}

// The clip rectangles in the order they first appear.
std::string distinctClips(const std::string& trace) {
  std::string clips = linesStarting(trace, "Clip "), out;
  std::size_t start = 0;
  while (start < clips.size()) {
    const std::size_t end = clips.find('\n', start) + 1;
    const std::string line = clips.substr(start, end - start);
    if (line != "Clip off\n" && out.find(line) == std::string::npos) out += line;
    start = end;
  }
  return out;
}

struct LayoutCase {
  const char* nf;
  int graphTop, parameterTop, legendBottom, readoutBottom;
};
constexpr LayoutCase kLayouts[] = {
    {"1", 81, 66, 83, 68}, {"2", 78, 68, 80, 70}, {"5", 69, 59, 71, 61},
    {"0", 84, 74, 86, 76}, {"7", 69, 59, 71, 61},  // at most 5 graphs
};

TEST_F(Plot, PanelLayoutOnTheScreen) {
  for (const auto& c : kLayouts) {
    SCOPED_TRACE(c.nf);
    setRowValue(plotter.sheets.fdata.rows[kFdataNf], c.nf);
    window.screen.clear();
    plotter.state.plotted = false;
    plotter.full(surface);
    EXPECT_EQ(distinctClips(trace()), clipOf(10, 75, 20, c.graphTop) +
                                          clipOf(77, 98, 20, c.parameterTop) +
                                          clipOf(10, 75, c.legendBottom, 90));
    EXPECT_TRUE(plotter.state.plotted);
    window.screen.clear();
    plotter.readOut(surface);
    EXPECT_EQ(distinctClips(trace()),
              clipOf(10, 75, 20, c.graphTop) + clipOf(77, 98, c.readoutBottom, 90));
  }
}

TEST_F(Plot, PrintingRaisesTheGraphAndParameterPanels) {
  print(&job);
  EXPECT_EQ(distinctClips(page.trace()),
            clipOf(10, 75, 35, 81) + clipOf(77, 98, 35, 66) + clipOf(10, 75, 83, 90));
  EXPECT_FALSE(plotter.state.plotted);  // a print does not make the window plotted
  EXPECT_EQ(surface.tools.penWidth, 1);
  EXPECT_EQ(surface.device.dc, nullptr);
  // The surface is finished and the page left alone: the job is its opener's to finish.
  EXPECT_EQ(pagesFinished, 0);
  EXPECT_TRUE(window.boxes.empty());
  EXPECT_EQ(window.taken, window.released);
}

TEST_F(Plot, BlackAndWhitePrintUsesOnlyBlackAndWhite) {
  RecordingTarget paper;
  FakeJob large(paper, Size{4800, 6400}, pageFinishes, pagesFinished);
  setRowValue(plotter.sheets.fdata.rows[kFdataNf], "5");
  print(&large, Colour::BlackAndWhite);
  const std::string page = paper.trace();
  struct Only {
    const char *prefix, *line;
  };
  constexpr Only kOnly[] = {{"Pen ", "Pen 0\n"},
                            {"Brush ", "Brush 5\n"},
                            {"TextColour ", "TextColour 0 0 0\n"},
                            {"BkColour ", "BkColour 255 255 255\n"}};
  for (const auto& only : kOnly) {
    const std::string used = linesStarting(page, only.prefix);
    ASSERT_FALSE(used.empty()) << only.prefix;
    std::string expected;
    while (expected.size() < used.size()) expected += only.line;
    EXPECT_EQ(used, expected);
  }
  EXPECT_EQ(linesStarting(page, "FillRgn"), "");  // panels are not filled
}

// A declined print: the plot goes onto the window, laid out and drawn as on paper.
TEST_F(Plot, PrinterMediumWithoutAPagePlotsOnTheWindow) {
  print(nullptr);
  const std::string drawn = trace();
  EXPECT_NE(linesStarting(drawn, "LineTo"), "");
  EXPECT_EQ(distinctClips(drawn),
            clipOf(10, 75, 35, 81) + clipOf(77, 98, 35, 66) + clipOf(10, 75, 83, 90));
  EXPECT_TRUE(window.boxes.empty());
  EXPECT_FALSE(plotter.state.plotted);
  EXPECT_EQ(surface.tools.penWidth, 1);
  EXPECT_EQ(surface.device.dc, nullptr);
  EXPECT_EQ(page.trace(), "");
}

TEST_F(Plot, TitleIsDrawnLastInTheBandAboveTheLegend) {
  struct Case {
    const char* nf;
    Medium medium;
    Colour colour;
    const char* title;  // the band's clip, the colours and the text, in trace lines
  };
  // The legend's top edge is at 90 %, row 30 of 300, in every layout. The title is centred on
  // the graph panel's middle, x 170 (19 characters of 8: from 94), and in the band above row 30
  // (16 high: from 7). A print's 3-unit pens paint one row above the edge: its band ends at 29.
  constexpr Case kCases[] = {
      {"0", Medium::Screen, Colour::Full,
       "Clip 0 0 400 30\nBkColour 255 255 255\nTextColour 0 0 160\n"
       "TextOut 94 7 \"Parabola and cosine\"\n"},
      {"1", Medium::Screen, Colour::Full,
       "Clip 0 0 400 30\nBkColour 255 255 255\nTextColour 0 0 160\n"
       "TextOut 94 7 \"Parabola and cosine\"\n"},
      {"5", Medium::Screen, Colour::Full,
       "Clip 0 0 400 30\nBkColour 255 255 255\nTextColour 0 0 160\n"
       "TextOut 94 7 \"Parabola and cosine\"\n"},
      {"1", Medium::Printer, Colour::Full,
       "Clip 0 0 400 29\nBkColour 255 255 255\nTextColour 0 0 160\n"
       "TextOut 94 6 \"Parabola and cosine\"\n"},
      {"5", Medium::Printer, Colour::BlackAndWhite,
       "Clip 0 0 400 29\nBkColour 255 255 255\nTextColour 0 0 0\n"
       "TextOut 94 6 \"Parabola and cosine\"\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string("nf ") + c.nf + (c.medium == Medium::Printer ? " printed" : ""));
    resetSheets(plotter.sheets);
    setRowValue(plotter.sheets.fdata.rows[kFdataNf], c.nf);
    setRowValue(plotter.sheets.gdata.rows[kGdataTitle], "Parabola and cosine");
    window.screen.clear();
    page.clear();
    PlotRequest request = plotter.request(PlotMode::Full, c.medium);
    if (c.medium == Medium::Printer) request.page = &job;
    request.colour = c.colour;
    plotGraphs(surface, request);
    const std::string drawn = c.medium == Medium::Printer ? page.trace() : trace();
    const std::size_t at = drawn.find(c.title);
    ASSERT_NE(at, std::string::npos) << drawn.substr(drawn.rfind("Clip"));
    // Drawn once, and after every panel's fill (a black-and-white print fills none) and outline.
    EXPECT_EQ(drawn.find("Parabola"), drawn.rfind("Parabola"));
    const std::size_t lastFill = drawn.rfind("FillRgn");
    EXPECT_TRUE(lastFill == std::string::npos || lastFill < at);
    EXPECT_LT(drawn.rfind("Rectangle"), at);
    const std::string after = drawn.substr(at + std::strlen(c.title));
    for (const char* op : {"FillRgn", "Rectangle", "TextOut", "LineTo"}) {
      EXPECT_EQ(linesStarting(after, op), "") << op;
    }
    // The panel's colours and clip come back.
    EXPECT_EQ(linesStarting(after, "Clip").substr(0, 11), "Clip 40 30 ");
  }

  // The default, empty title draws nothing in the band.
  resetSheets(plotter.sheets);
  window.screen.clear();
  plotter.full(surface);
  EXPECT_EQ(trace().find("Clip 0 0 "), std::string::npos);
}

// Without ticks and axes, every pen followed by a move starts a curve.
void plainFrame(ParamSheet& gdata) {
  setRowValue(gdata.rows[kGdataY0], "0");  // y 0..2: no x axis
  setRowValue(gdata.rows[kGdataN], "4");
  setRowValue(gdata.rows[kGdataT1], "0");
  setRowValue(gdata.rows[kGdataT2], "0");
}

std::string curveStarts(const std::string& trace) {
  std::string out;
  for (std::size_t at = trace.find("\nMoveTo"); at != std::string::npos;
       at = trace.find("\nMoveTo", at + 1)) {
    const std::size_t penStart = trace.rfind('\n', at - 1) + 1;
    if (trace.compare(penStart, 4, "Pen ") == 0)
      out += trace.substr(penStart, at - penStart) + "\n";
  }
  return out;
}

TEST_F(Plot, CurvesInTheirGraphsPensInOrder) {
  plainFrame(plotter.sheets.gdata);
  setRowValue(plotter.sheets.fdata.rows[kFdataNf], "5");
  plotter.full(surface);
  EXPECT_EQ(curveStarts(trace()), "Pen 13\nPen 1\nPen 2\nPen 3\nPen 11\n");
}

TEST_F(Plot, CurvePointsAndLegendColours) {
  setRowValue(plotter.sheets.gdata.rows[kGdataN], "4");
  setRowValue(plotter.sheets.fdata.rows[kFdataY1], "y1 = x/5");
  plotter.full(surface);
  const std::string t = trace();
  // nf 1: the graph panel is 40..300 by 57..240, the world 0..10 by -2..2.
  const std::size_t curve = t.find("Pen 13\n");
  ASSERT_NE(curve, std::string::npos);
  EXPECT_EQ(t.substr(curve, t.find("Brush 4") - curve),
            "Pen 13\nMoveTo 40 149\nLineTo 105 126\nLineTo 170 103\nLineTo 235 80\n"
            "LineTo 300 57\n");
  // Parameter lines (panel 308..392 from 102) and the legend line in graph 1's colour.
  EXPECT_NE(t.find("TextOut 316 107 \"a    = 1\"\n"), std::string::npos);
  EXPECT_NE(t.find("TextOut 316 171 \"e    = 1\"\n"), std::string::npos);
  EXPECT_NE(t.find("TextColour 255 0 255\nTextOut 48 35 \"y1   = y1 = x/5\"\n"), std::string::npos);
}

TEST_F(Plot, VariablesAreClearedBeforeEachGraphButNotWithinOne) {
  plainFrame(plotter.sheets.gdata);
  setRowValue(plotter.sheets.gdata.rows[kGdataY1], "10");  // y 0..10
  setRowValue(plotter.sheets.fdata.rows[kFdataNf], "2");
  setRowValue(plotter.sheets.fdata.rows[kFdataY1], "z + 1, z = y1");
  setRowValue(plotter.sheets.fdata.rows[kFdataY2], "z + 1, z = y2");
  plotter.full(surface);
  // Both curves count 1, 2, 3, 4, 5 from a cleared table; the panel is 40..300 by 66..240.
  const std::string points =
      "MoveTo 40 223\nLineTo 105 205\nLineTo 170 188\nLineTo 235 170\nLineTo 300 153\n";
  const std::string t = trace();
  const std::size_t curves = t.find("Pen 13\n");
  ASSERT_NE(curves, std::string::npos);
  EXPECT_EQ(t.substr(curves, t.find("Brush 4") - curves), "Pen 13\n" + points + "Pen 1\n" + points);
}

TEST_F(Plot, ReadOutOfASingleGraphWithDerivatives) {
  setRowValue(plotter.sheets.fdata.rows[kFdataY1], "x*x");
  plotter.full(surface);
  window.screen.clear();
  plotter.mouse = {66, 500};  // x = 1 on the 40..300 panel over 0..10, y0 below the panel
  plotter.readOut(surface);
  EXPECT_EQ(linesStarting(trace(), "TextOut"),
            "TextOut 316 35 \"x = 1.00000\"\n"
            "TextOut 316 51 \"Y = -2.00000\"\n"
            "TextOut 316 67 \"f1(x) = 1.00000\"\n"
            "TextOut 316 83 \"f1'(x) = 2.00000\"\n"
            "TextOut 316 99 \"f1\\\"(x) = 2.00000\"\n");
  // The panel is filled and framed afresh, erasing the previous read-out.
  EXPECT_NE(trace().find("FillRgn 308 30 392 96 2\n"), std::string::npos);
}

// A "//" comment ends at the end of its sheet line: the curve and the read-out of a commented
// formula are those of the formula without it (not the line y = x of a rejected text).
TEST_F(Plot, CommentedFormulaPlotsAndReadsOutAsWithout) {
  const char* const lines[] = {"y1   = sin(x)", "y1   = sin(x) // wave"};
  std::string curves[2], readouts[2];
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(lines[i]);
    clearVariables(*plotter.calculator);
    plotter.state = PlotState{};
    window.screen.clear();
    setRowLine(plotter.sheets.fdata.rows[kFdataY1], lines[i]);
    plotter.full(surface);
    const std::string t = trace();
    const std::size_t curve = t.find("Pen 13\n");
    ASSERT_NE(curve, std::string::npos);
    curves[i] = t.substr(curve, t.find("Brush 4") - curve);
    window.screen.clear();
    plotter.mouse = {66, 500};  // x = 1
    plotter.readOut(surface);
    readouts[i] = linesStarting(trace(), "TextOut");
  }
  EXPECT_EQ(curves[1], curves[0]);
  EXPECT_EQ(readouts[1], readouts[0]);
  EXPECT_NE(readouts[1].find("\"f1(x) = 0.84147\""), std::string::npos) << readouts[1];
}

TEST_F(Plot, ReadOutOfSeveralGraphsAndOfNone) {
  struct Case {
    const char* nf;
    int lines;
    const char* last;
  };
  constexpr Case kCases[] = {{"3", 5, "f3(x) = "}, {"0", 2, "Y = "}, {"-1", 2, "Y = "}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.nf);
    setRowValue(plotter.sheets.fdata.rows[kFdataNf], c.nf);
    plotter.full(surface);
    window.screen.clear();
    plotter.mouse = {0, 0};  // left of the panel: x0, above it: y1
    plotter.readOut(surface);
    const std::string texts = linesStarting(trace(), "TextOut");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), '\n'), c.lines);
    EXPECT_NE(texts.find("\"x = 0.00000\""), std::string::npos);
    EXPECT_NE(texts.find("\"Y = 2.00000\""), std::string::npos);
    const std::string last = texts.substr(texts.rfind('"', texts.size() - 3) + 1);
    EXPECT_EQ(last.substr(0, std::strlen(c.last)), c.last);
  }
}

TEST_F(Plot, ReadOutDrawsNothingUntilPlottedOrWhenPrinting) {
  plotter.readOut(surface);
  EXPECT_EQ(trace(), "");
  plotter.full(surface);
  plotter.state.plotted = false;  // the window was resized
  window.screen.clear();
  plotter.readOut(surface);
  EXPECT_EQ(trace(), "");
  plotter.state.plotted = true;
  plotter.readOut(surface);
  EXPECT_NE(trace(), "");
}

TEST_F(Plot, ReadOutLineTooLongIsCut) {
  setRowValue(plotter.sheets.fdata.rows[kFdataY1], "1e100");
  plotter.full(surface);
  window.screen.clear();
  plotter.readOut(surface);
  const std::string texts = linesStarting(trace(), "TextOut");
  const std::size_t at = texts.find("\"f1(x) = 1");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(texts.find('"', at + 1) - at - 1, 79u);
}

// The lines drawn with graph 1's pen: its curve.
std::string firstCurve(const std::string& trace) {
  const std::size_t start = trace.find("Pen 13\n");
  if (start == std::string::npos) return "";
  const std::size_t end = trace.find("Pen ", start + 1);
  return trace.substr(start, end - start);
}

TEST_F(Plot, DegenerateWorldAndTickInputsNeverFail) {
  struct Case {
    const char *x0, *x1, *y0, *y1, *n;
    int moves, lines;           // of the curve
    const char *readX, *readY;  // the read-out at (100, 100)
  };
  // The curve breaks at samples without a finite x or value; an infinite scale puts every
  // device point at the world's start, a zero scale at infinity.
  constexpr Case kCases[] = {
      {"3", "3", "-2", "2", "10", 1, 10, "x = 3.00000", "Y = 1.06011"},
      {"0", "10", "1", "1", "10", 1, 10, "x = 2.30769", "Y = 1.00000"},
      {"0", "0", "0", "0", "0", 1, 0, "x = 0.00000", "Y = 0.00000"},
      {"nan", "1", "0", "inf", "10", 0, 0, "x = nan", "Y = inf"},
      {"-1e308", "1e308", "-1e308", "1e308", "10", 1, 0, "x = inf", "Y = inf"},
      {"0", "10", "-2", "2", "-5", 1, 0, "x = 2.30769", "Y = 1.06011"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.x0 << " " << c.x1 << " " << c.y0 << " " << c.y1);
    setRowValue(plotter.sheets.gdata.rows[kGdataX0], c.x0);
    setRowValue(plotter.sheets.gdata.rows[kGdataX1], c.x1);
    setRowValue(plotter.sheets.gdata.rows[kGdataY0], c.y0);
    setRowValue(plotter.sheets.gdata.rows[kGdataY1], c.y1);
    setRowValue(plotter.sheets.gdata.rows[kGdataN], c.n);
    window.screen.clear();
    plotter.state.plotted = false;
    plotter.full(surface);
    EXPECT_TRUE(plotter.state.plotted);
    EXPECT_EQ(surface.world.pointCount, std::atoi(c.n));
    EXPECT_EQ(beyondDeviceLimit(window.screen), "");
    const std::string curve = firstCurve(trace());
    EXPECT_EQ(countLines(curve, "MoveTo"), c.moves);
    EXPECT_EQ(countLines(curve, "LineTo"), c.lines);
    // The parameter lines and the legend's formula line are written whatever the world.
    const std::string written = linesStarting(trace(), "TextOut");
    EXPECT_NE(written.find(" \"e    = 1\"\n"), std::string::npos) << written;
    EXPECT_NE(written.find(" \"y1   = sin(a*x)\"\n"), std::string::npos) << written;

    window.screen.clear();
    plotter.mouse = {100, 100};
    plotter.readOut(surface);
    EXPECT_EQ(beyondDeviceLimit(window.screen), "");
    const std::string texts = linesStarting(trace(), "TextOut");
    EXPECT_EQ(countLines(texts, "TextOut"), 5);  // x, Y, f1 and its two derivatives
    EXPECT_NE(texts.find(std::string("\"") + c.readX + "\"\n"), std::string::npos) << texts;
    EXPECT_NE(texts.find(std::string("\"") + c.readY + "\"\n"), std::string::npos) << texts;
  }
  setRowValue(plotter.sheets.fdata.rows[kFdataNf], "-2000000000");  // the layout formulas leave int
  window.screen.clear();
  plotter.full(surface);
  EXPECT_EQ(beyondDeviceLimit(window.screen), "");
  EXPECT_EQ(firstCurve(trace()), "");  // no graphs, so no curve
  EXPECT_TRUE(plotter.state.plotted);
  window.screen.clear();
  plotter.readOut(surface);
  EXPECT_EQ(beyondDeviceLimit(window.screen), "");
  EXPECT_EQ(countLines(trace(), "TextOut"), 2);  // x and Y only
}

// A sampler that yields a fixed sequence of values and keeps the x it was asked about.
class TableSampler : public CurveSampler {
 public:
  TableSampler(Plotter& plotter, std::vector<double> values)
      : CurveSampler(plotter.sheets.fdata, *plotter.calculator), values(std::move(values)) {}
  double valueAt(double x) override {
    xs.push_back(x);
    return values[xs.size() - 1 < values.size() ? xs.size() - 1 : values.size() - 1];
  }
  std::vector<double> values;
  std::vector<double> xs;
};

struct CurveCase {
  int n;
  std::vector<double> values;
  const char* trace;
};

TEST_F(Plot, PlotCurveBreaksAtSamplesWithoutAValue) {
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  const CurveCase kCases[] = {
      {4,
       {0, 1, 2, 1, 0},
       "MoveTo 40 240\nLineTo 105 93\nLineTo 170 -53\nLineTo 235 93\n"
       "LineTo 300 240\n"},
      {1, {0, 1}, "MoveTo 40 240\nLineTo 300 93\n"},
      {0, {1}, "MoveTo 40 93\n"},
      {-2, {1}, "MoveTo 40 93\n"},
      {4, {0, nan, 1, 1, -inf}, "MoveTo 40 240\nMoveTo 170 93\nLineTo 235 93\n"},
      {4, {nan, inf, nan, 1e300, 0}, "MoveTo 235 -4194304\nLineTo 300 240\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.n);
    Screen screen;
    setPanel(screen.surface, {10, 75, 20, 69}, Clip::On);
    setWorld(screen.surface, 0, 10, 0, 1, c.n);
    screen.forget();
    TableSampler sampler(plotter, c.values);
    plotCurve(screen.surface, sampler, 0, 10, c.n);
    EXPECT_EQ(screen.trace(), c.trace);
    EXPECT_EQ(sampler.xs.size(), static_cast<std::size_t>(c.n > 0 ? c.n + 1 : 1));
  }
}

// The default n puts sample 250 of x 0..10 exactly at the pole of 1/(x-5), where the calculator
// reports "Divide by Zero": no line goes into or out of it, and the curve goes on with a move.
TEST_F(Plot, FailedSampleBreaksTheCurve) {
  setRowValue(plotter.sheets.fdata.rows[kFdataY1], "1/(x-5)");
  plotter.full(surface);
  const std::string curve = firstCurve(trace());
  EXPECT_EQ(countLines(curve, "MoveTo"), 2);
  EXPECT_EQ(countLines(curve, "LineTo"), 498);  // 500 steps less the two at x = 5
  // On the 40..300 panel over 0..10, x 4.98 is at 169, 5 at 170 and 5.02 at 171.
  EXPECT_EQ(curve.find("To 170 "), std::string::npos) << curve;
  const std::size_t resumed = curve.find("MoveTo 171 ");
  ASSERT_NE(resumed, std::string::npos) << curve;
  EXPECT_NE(curve.rfind("LineTo 169 ", resumed), std::string::npos);
}

// In place of a failed sample's number the read-out shows the calculator's report, for f1 and
// for each derivative that needs the sample; the derivative that does not keeps its number.
TEST_F(Plot, ReadOutShowsTheReportOfAFailedSample) {
  struct Case {
    const char* nf;
    const char* y1;
    const char* y2;
    const char* lines;  // the read-out's lines after Y
  };
  const Case kCases[] = {
      {"1", "1/(x-5)", "sin(x)",
       "f1(x) = Divide by Zero\nf1'(x) = 1000000.00000\nf1\"(x) = Divide by Zero\n"},
      // x + 0.001 is the pole: the slope and the curvature need it.
      {"1", "1/(x-5.001)", "sin(x)",
       "f1(x) = -1000.00000\nf1'(x) = Divide by Zero\nf1\"(x) = Divide by Zero\n"},
      {"1", "foo(x)", "sin(x)",
       "f1(x) = Unknown Function\nf1'(x) = Unknown Function\nf1\"(x) = Unknown Function\n"},
      {"2", "x", "sin(a*x", "f1(x) = 5.00000\nf2(x) = Unexpected eof\n"},
      // Accepted without a finite value: shown as today.
      {"1", "sqrt(-x)", "sin(x)", "f1(x) = -nan\nf1'(x) = -nan\nf1\"(x) = -nan\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.y1);
    setRowValue(plotter.sheets.fdata.rows[kFdataNf], c.nf);
    setRowValue(plotter.sheets.fdata.rows[kFdataY1], c.y1);
    setRowValue(plotter.sheets.fdata.rows[kFdataY1 + 1], c.y2);
    plotter.state = PlotState{};
    plotter.full(surface);
    window.screen.clear();
    plotter.readOut(surface, {170, 100});  // x = 5 on the 40..300 panel over 0..10
    // The texts after x and Y, as the trace writes them (a '"' in a text as \").
    const std::string texts = linesStarting(trace(), "TextOut");
    std::string lines;
    for (std::size_t start = texts.find('\n', texts.find('\n') + 1) + 1; start < texts.size();) {
      const std::size_t open = texts.find('"', start), end = texts.find('\n', start);
      lines += texts.substr(open + 1, end - 1 - (open + 1)) + "\n";
      start = end + 1;
    }
    std::string expected = c.lines;
    for (std::size_t at = expected.find('"'); at != std::string::npos;
         at = expected.find('"', at + 2)) {
      expected.insert(at, "\\");
    }
    EXPECT_EQ(lines, expected);
  }
}

// A report longer than the panel is wide is cut at the panel's edge like any text: the line is
// the report whole, and the clip is the read-out panel's.
TEST_F(Plot, ReadOutReportIsClippedToThePanel) {
  setRowValue(plotter.sheets.fdata.rows[kFdataY1], "1/(x-5)");
  plotter.full(surface);
  window.screen.clear();
  plotter.readOut(surface, {170, 100});
  const std::string t = trace();
  const std::size_t at = t.find("\"f1(x) = Divide by Zero\"\n");
  ASSERT_NE(at, std::string::npos) << t;
  const std::size_t clip = t.rfind("Clip ", at);
  EXPECT_EQ(t.substr(clip, t.find('\n', clip) + 1 - clip), clipOf(77, 98, 68, 90));
}

// A sampler that yields a fixed sequence of values, a null `failure` meaning accepted.
class FailingSampler : public CurveSampler {
 public:
  struct Step {
    double value;
    const char* failure;
  };
  FailingSampler(Plotter& plotter, std::vector<Step> steps)
      : CurveSampler(plotter.sheets.fdata, *plotter.calculator), steps(std::move(steps)) {}
  double valueAt(double) override {
    const Step& step = steps[std::min(taken++, steps.size() - 1)];
    failure = step.failure;
    lastFailed = failure != nullptr ? 1 : 0;
    return step.value;
  }
  std::vector<Step> steps;
  std::size_t taken = 0;
};

TEST_F(Plot, PlotCurveDrawsALoneSampleBetweenFailuresAsAPoint) {
  const char* const F = "Divide by Zero";
  const double nan = std::nan("");
  struct Case {
    std::vector<FailingSampler::Step> steps;  // at x 0, 2.5, 5, 7.5, 10
    const char* trace;
  };
  const Case kCases[] = {
      // Failures yield the previous value: none of them is drawn.
      {{{0, nullptr}, {0, F}, {1, nullptr}, {1, F}, {0, nullptr}},
       "MoveTo 40 240\nMoveTo 170 93\nLineTo 171 93\nMoveTo 300 240\n"},
      {{{1, F}, {1, nullptr}, {1, nullptr}, {1, F}, {1, nullptr}},
       "MoveTo 105 93\nLineTo 170 93\nMoveTo 300 93\n"},
      // A lone sample beside a failure and a NaN, or beside the end, is no point.
      {{{1, nullptr}, {1, F}, {1, nullptr}, {nan, nullptr}, {1, nullptr}},
       "MoveTo 40 93\nMoveTo 170 93\nMoveTo 300 93\n"},
      {{{1, F}, {0, nullptr}, {1, F}, {1, F}, {0, nullptr}},
       "MoveTo 105 240\nLineTo 106 240\nMoveTo 300 240\n"},
      {{{1, F}, {1, F}, {1, F}, {1, F}, {1, F}}, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.trace);
    Screen screen;
    setPanel(screen.surface, {10, 75, 20, 69}, Clip::On);
    setWorld(screen.surface, 0, 10, 0, 1, 4);
    screen.forget();
    FailingSampler sampler(plotter, c.steps);
    plotCurve(screen.surface, sampler, 0, 10, 4);
    EXPECT_EQ(screen.trace(), c.trace);
  }
}

TEST_F(Plot, PlotCurveComputesEveryXAfresh) {
  Screen screen;
  setPanel(screen.surface, {10, 75, 20, 69}, Clip::On);
  setWorld(screen.surface, 0, 1, 0, 1, 10);
  TableSampler sampler(plotter, {0.5});
  plotCurve(screen.surface, sampler, 0, 1, 10);
  ASSERT_EQ(sampler.xs.size(), 11u);
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(sampler.xs[i], i * 0.1) << i;  // i x step + x0
}

// Counts lines without keeping them, to draw a curve of a million steps.
class CountingTarget : public RecordingTarget {
 public:
  void lineTo(int x, int y) override {
    ++lines;
    lastX = x;
    lastY = y;
  }
  long lines = 0;
  int lastX = 0, lastY = 0;
};

TEST_F(Plot, MillionStepCurve) {
  CountingTarget counter;
  PlotSurface s;
  s.device.dc = &counter;
  s.device.width = 400;
  s.device.height = 300;
  s.device.aspect = 0.75;
  setPanel(s, {10, 75, 20, 69}, Clip::On);
  setWorld(s, 0, 10, 0, 1, 1000000);
  class Constant : public CurveSampler {
   public:
    explicit Constant(Plotter& plotter) : CurveSampler(plotter.sheets.fdata, *plotter.calculator) {}
    double valueAt(double) override { return 1; }
  } sampler(plotter);
  plotCurve(s, sampler, 0, 10, 1000000);
  EXPECT_EQ(counter.lines, 1000000);
  EXPECT_EQ(counter.lastX, 300);
  EXPECT_EQ(counter.lastY, 93);
  s.device.dc = nullptr;
}

}  // namespace

}  // namespace curvix
