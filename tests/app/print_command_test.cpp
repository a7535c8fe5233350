// Plot > Print's questions and notes around the plot driver, on the recording window and fake
// printers: what is asked and shown in which order, what goes onto the page or the window, and
// that every way out gives the window's screen target back.
#include "app/print_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/calculator.h"
#include "plotdata/param_sheet.h"
#include "tests/render/fake_platform.h"
#include "tests/render/plotter.h"
#include "tests/render/screen_fixture.h"

namespace curvix {

namespace {

const ShownBox kAskPrinter{"Laser", "Shall we print to "};
const ShownBox kAskColour{"Colour ?", "Notice"};
const ShownBox kFinished{"Printing is Finished", "Note"};
const ShownBox kNoPrinter{"No default printer is set up", "Note"};
const ShownBox kNotOpened{"The printer could not be opened; nothing was printed", "Note"};
const ShownBox kNotFinished{"The printer could not finish the page; it may not have been printed",
                            "Note"};

// A window that also notes how many pages were finished when each box came up.
class WatchingWindow : public FakeWindow {
 public:
  explicit WatchingWindow(const int& finished) : finished_(finished) {}
  void showNote(const char* text, const char* caption) override {
    FakeWindow::showNote(text, caption);
    finishedAtNote.push_back(finished_);
  }
  std::vector<int> finishedAtNote;

 private:
  const int& finished_;
};

struct PrintCommand : testing::Test {
  PrintCommand() {
    resetSheets(plotter.sheets);
    clearVariables(*plotter.calculator);
    printers.page.setDotsPerInch(600, 600);
  }
  ~PrintCommand() override { resetSheets(plotter.sheets); }

  // Plot > Print with the answers given, on a fresh surface of the window.
  PrintEnd print(std::initializer_list<bool> answers) {
    window.answers = answers;
    PlotSurface surface(&window);
    const PrintEnd end = printPlot(surface, window, &printers, plotter.request(PlotMode::Full));
    EXPECT_EQ(surface.device.dc, nullptr);
    EXPECT_EQ(surface.tools.penWidth, 1);
    return end;
  }
  std::string drawnOnWindow() const { return window.screen.trace(); }

  FakePrinters printers;
  WatchingWindow window{printers.finished};
  Plotter plotter;
};

TEST_F(PrintCommand, AsksThenPrintsOnePageInColourAndSaysSoWhenItIsFinished) {
  EXPECT_EQ(print({true, true}), PrintEnd::Plotted);
  EXPECT_EQ(window.boxes, (std::vector<ShownBox>{kAskPrinter, kAskColour, kFinished}));
  EXPECT_EQ(printers.opened, std::vector<std::string>{"Laser"});
  EXPECT_EQ(printers.finished, 1);
  EXPECT_EQ(window.finishedAtNote, std::vector<int>{1}) << "the note comes after the page";
  // The plot in the page's 14-point font and wide pens, in colour; the window only cleared.
  const std::string page = printers.page.trace();
  EXPECT_EQ(linesStarting(page, "Font"), "Font \"Times New Roman\" -117 9\n");
  EXPECT_GT(countLines(page, "LineTo"), 500);
  EXPECT_NE(page.find("Pen 13\n"), std::string::npos);
  EXPECT_EQ(linesStarting(drawnOnWindow(), "FillRgn"), "FillRgn 0 0 400 300 5\n");
  EXPECT_EQ(linesStarting(drawnOnWindow(), "LineTo"), "");
  EXPECT_EQ(window.taken, 1);
  EXPECT_EQ(window.released, 1);
  EXPECT_FALSE(plotter.state.plotted);  // a print does not make the window plotted
}

TEST_F(PrintCommand, BlackAndWhiteOnlyWhenColourIsDeclined) {
  print({true, false});
  EXPECT_EQ(window.boxes, (std::vector<ShownBox>{kAskPrinter, kAskColour, kFinished}));
  // Every text in black, and no panel filled.
  const std::string page = printers.page.trace();
  EXPECT_GT(countLines(page, "TextColour "), 0);
  EXPECT_EQ(countLines(page, "TextColour 0 0 0"), countLines(page, "TextColour "));
  EXPECT_EQ(linesStarting(page, "FillRgn"), "");
  EXPECT_EQ(printers.finished, 1);
}

TEST_F(PrintCommand, DeclinedPlotsOnTheWindowWithoutANote) {
  EXPECT_EQ(print({false}), PrintEnd::Plotted);
  EXPECT_EQ(window.boxes, std::vector<ShownBox>{kAskPrinter});
  EXPECT_TRUE(printers.opened.empty());
  EXPECT_NE(linesStarting(drawnOnWindow(), "LineTo"), "");
  // Laid out as on paper: the graph panel's bottom at 35 %.
  EXPECT_NE(drawnOnWindow().find("Clip 40 57 300 195\n"), std::string::npos);
  EXPECT_EQ(window.released, 1);
  EXPECT_FALSE(plotter.state.plotted);
}

TEST_F(PrintCommand, AskedPrinterIsTheEntryUpToItsFirstComma) {
  struct Case {
    std::string entry, name;
  };
  const Case kCases[] = {
      {"Laser,winspool,LPT1:", "Laser"},
      {"Office printer", "Office printer"},
      {",x", ""},
      {std::string(98, 'p'), std::string(98, 'p')},
      {std::string(99, 'p'), std::string(99, 'p')},
      {std::string(120, 'p'), std::string(99, 'p')},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.entry);
    window.boxes.clear();
    printers.entry = c.entry;
    print({false});
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0], (ShownBox{c.name, "Shall we print to "}));
  }
}

// Every print that ends with a note instead of a page: nothing of the plot is drawn anywhere, the
// window's screen target is given back, and the caller learns that only a note was shown.
TEST_F(PrintCommand, PrintThatEndsWithANoteDrawsNothing) {
  struct Case {
    const char* what;
    bool access, hasDefault, opens;
    std::vector<ShownBox> boxes;
    // Without a default printer the note is the whole answer: the window is not even taken.
    // Once a printer was chosen the window is cleared as for any plot.
    bool windowTaken;
    const char* fill;
  };
  const Case kCases[] = {
      {"no printers at all", false, true, true, {kNoPrinter}, false, ""},
      {"no default printer", true, false, true, {kNoPrinter}, false, ""},
      {"a printer that cannot be opened",
       true,
       true,
       false,
       {kAskPrinter, kAskColour, kNotOpened},
       true,
       "FillRgn 0 0 400 300 5\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    FakePrinters access;
    access.hasDefault = c.hasDefault;
    access.opens = c.opens;
    FakeWindow shown;
    shown.answers = {true, true};
    {
      PlotSurface surface(&shown);
      EXPECT_EQ(
          printPlot(surface, shown, c.access ? &access : nullptr, plotter.request(PlotMode::Full)),
          PrintEnd::NoteOnly);
      EXPECT_EQ(surface.device.dc, nullptr);
    }
    EXPECT_EQ(shown.boxes, c.boxes);
    const std::string drawn = shown.screen.trace();
    EXPECT_EQ(linesStarting(drawn, "FillRgn"), c.fill);
    for (const char* op : {"Rectangle", "TextOut", "LineTo", "MoveTo"}) {
      EXPECT_EQ(linesStarting(drawn, op), "") << op;
    }
    EXPECT_EQ(access.page.trace(), "");
    EXPECT_EQ(access.finished, 0);
    EXPECT_EQ(shown.taken, shown.released);
    EXPECT_EQ(shown.taken, c.windowTaken ? 1 : 0);
    EXPECT_EQ(shown.invalidated, c.windowTaken ? 1 : 0);
  }
}

TEST_F(PrintCommand, FailedPageIsReportedInsteadOfTheClosingNote) {
  printers.finishes = false;
  EXPECT_EQ(print({true, true}), PrintEnd::Plotted);  // the page may have been printed
  EXPECT_EQ(printers.finished, 1);
  EXPECT_EQ(window.boxes, (std::vector<ShownBox>{kAskPrinter, kAskColour, kNotFinished}));
  EXPECT_EQ(window.released, 1);
}

}  // namespace

}  // namespace curvix
