#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/shell.h"
#include "platform/printer.h"
#include "platform/recording_target.h"
#include "plotdata/param_sheet.h"
#include "render/plot_driver.h"
#include "tests/app/fake_controls.h"

namespace {

// A window whose screen target records what the surface draws on it.
class FakeWindow : public Window {
 public:
  DrawTarget* takeScreenTarget() override {
    ++taken;
    return &target;
  }
  void releaseScreenTarget(DrawTarget*) override { ++released; }
  Rect clientRect() override { return Rect{0, 0, 400, 300}; }
  void invalidate() override {}
  bool askYesNo(const char* text, const char* caption) override {
    questions.push_back(std::string(caption) + "|" + text);
    if (whileBoxIsOpen) whileBoxIsOpen();
    return false;  // declines printing
  }
  void showNote(const char* text, const char* caption) override {
    questions.push_back(std::string(caption) + "|" + text);
    if (whileBoxIsOpen) whileBoxIsOpen();
  }

  RecordingTarget target;
  // Runs while a question or a note is shown, as messages for other windows are dispatched
  // meanwhile.
  std::function<void()> whileBoxIsOpen;
  int taken = 0, released = 0;
  std::vector<std::string> questions;
};

struct FakePopup {
  // Control handles are unique across windows, as the window system's are.
  explicit FakePopup(WindowHandle handle) : controls(100 * handle) {}
  std::string title;
  FakeWindow window;
  FakeControls controls;
  bool alive = true;
};

constexpr WindowHandle kMain = 1;

// The window system as far as the routing sees it: popups are records, and destroying the main
// window destroys its live popups first, as an owner window does.
class FakeHost : public ShellHost {
 public:
  WindowHandle mainWindow() override { return kMain; }
  WindowHandle createSubWindow(const char* title) override {
    const WindowHandle handle = next++;
    popups[handle] = std::make_unique<FakePopup>(handle);
    popups[handle]->title = title;
    subWndProc(handle, Message{MessageKind::Size});  // a new window is sized when shown
    return handle;
  }
  void closeWindow(WindowHandle window) override {
    if (window == kMain) {
      for (auto& [handle, popup] : popups) destroy(handle);
      mainAlive = false;
      mainWndProc(Message{MessageKind::Destroy});
      return;
    }
    destroy(window);
  }
  Window* drawingWindow(WindowHandle window) override {
    if (window == kMain) return &main;
    auto it = popups.find(window);
    return it == popups.end() || !it->second->alive ? nullptr : &it->second->window;
  }
  DataControls* dataControls(WindowHandle window) override { return &popups.at(window)->controls; }
  void showHelp(const char* text, const char* caption) override {
    helpShown = std::string(caption) + "|" + text;
  }
  void postQuit(int code) override { quitCode = code; }
  Printers* printers() override { return printerAccess; }

  void destroy(WindowHandle window) {
    FakePopup& popup = *popups.at(window);
    if (!popup.alive) return;
    subWndProc(window, Message{MessageKind::Destroy});
    popup.alive = false;
  }
  FakePopup& popup(WindowHandle window) { return *popups.at(window); }
  // What the window's screen target recorded since the last look.
  std::string drawnOn(WindowHandle window) {
    RecordingTarget& target = popup(window).window.target;
    std::string trace = target.trace();
    target.clear();
    return trace;
  }

  std::map<WindowHandle, std::unique_ptr<FakePopup>> popups;
  FakeWindow main;
  bool mainAlive = true;
  WindowHandle next = 2;
  std::string helpShown;
  int quitCode = -1;
  Printers* printerAccess = nullptr;
};

// A default printer that is never printed on: the tests decline it.
class NamedPrinter : public Printers {
 public:
  bool defaultPrinterName(char* buffer, int size) override {
    std::snprintf(buffer, std::size_t(size), "Office");
    return true;
  }
  std::unique_ptr<PrintJob> startJob(const char*) override { return nullptr; }
};

Message command(int id) {
  Message message{MessageKind::Command};
  message.command = id;
  return message;
}
Message mouseMove(int x, int y) {
  Message message{MessageKind::MouseMove};
  message.position = packPosition(x, y);
  return message;
}
const Message kClick{MessageKind::LeftButtonDown};
const Message kResize{MessageKind::Size};

class ShellRoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetSheets();
    resetShell(&host);
  }
  void TearDown() override {
    resetShell(nullptr);
    resetSheets();
  }
  WindowHandle openPlot() {
    mainWndProc(command(kScreenCommand));
    return shellState().plotWindow;
  }

  FakeHost host;
};

TEST_F(ShellRoutingTest, UnknownCommandsAndMessagesGetTheDefaultProcessing) {
  EXPECT_FALSE(mainWndProc(command(11)));
  EXPECT_FALSE(mainWndProc(Message{MessageKind::MouseMove}));
  EXPECT_TRUE(host.popups.empty());
}

TEST_F(ShellRoutingTest, HelpShowsTheTextUnderItsCaption) {
  EXPECT_TRUE(mainWndProc(command(kHelpCommand)));
  EXPECT_EQ(host.helpShown, std::string("Curvix |") + helpText);
}

TEST_F(ShellRoutingTest, HelpTextHasThirteenLinesInFiveGroups) {
  const std::string text = helpText;
  EXPECT_NE(text.back(), '\n');
  std::vector<std::string> groups;
  for (size_t start = 0;;) {
    const size_t end = text.find("\n\n\n", start);
    groups.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 3;
  }
  ASSERT_EQ(groups.size(), 5u);
  const size_t lines[] = {5, 3, 2, 2, 1};
  for (size_t g = 0; g < 5; ++g) {
    size_t count = 1;
    for (size_t at = groups[g].find('\n'); at != std::string::npos;
         at = groups[g].find('\n', at + 2)) {
      EXPECT_EQ(groups[g].compare(at, 2, "\n\n"), 0) << groups[g];
      EXPECT_NE(groups[g][at + 2], '\n');
      ++count;
    }
    EXPECT_EQ(count, lines[g]) << groups[g];
  }
  EXPECT_EQ(groups[4], "Curvix v(1.2)");
}

TEST_F(ShellRoutingTest, DataWindowsOpenOncePerSheet) {
  mainWndProc(command(kFdataCommand));
  mainWndProc(command(kFdataCommand));
  mainWndProc(command(kGdataCommand));
  ASSERT_EQ(host.popups.size(), 2u);
  const ShellState& shell = shellState();
  EXPECT_EQ(host.popup(shell.fdataWindow).title, "fdata");
  EXPECT_EQ(host.popup(shell.gdataWindow).title, "gdata");
  EXPECT_EQ(host.popup(shell.fdataWindow).controls.lineCount(), 11);
  EXPECT_EQ(host.popup(shell.gdataWindow).controls.lineCount(), 13);
  EXPECT_EQ(shell.fdataEditor->window, shell.fdataWindow);
}

TEST_F(ShellRoutingTest, NotificationsReachTheDataWindowOfTheControl) {
  mainWndProc(command(kFdataCommand));
  mainWndProc(command(kGdataCommand));
  ShellState& shell = shellState();
  FakeControls& gdata = host.popup(shell.gdataWindow).controls;
  gdata.editContents = "x0        = -5";
  Message typed = command(kEditUpdated);
  typed.control = gdata.edit;
  subWndProc(shell.gdataWindow, typed);
  EXPECT_EQ(gdata.lines[0], "x0        = -5");
  EXPECT_EQ(host.popup(shell.fdataWindow).controls.lines[0], "a    = 1");

  Message clicked = command(kButtonClicked);
  clicked.control = gdata.button;
  subWndProc(shell.gdataWindow, clicked);
  EXPECT_STREQ(gdataSheet().rows[1].value, "-5");
  EXPECT_STREQ(fdataSheet().rows[1].value, "1");
}

TEST_F(ShellRoutingTest, ClosingADataWindowWritesBackAndAllowsReopening) {
  mainWndProc(command(kFdataCommand));
  const WindowHandle first = shellState().fdataWindow;
  FakeControls& controls = host.popup(first).controls;
  controls.editContents = "a    = 3";
  Message typed = command(kEditUpdated);
  typed.control = controls.edit;
  subWndProc(first, typed);
  host.closeWindow(first);
  EXPECT_FALSE(shellState().fdataEditor);
  EXPECT_EQ(shellState().fdataWindow, first);  // the handle outlives its window
  EXPECT_EQ(controls.closed, 1);
  EXPECT_STREQ(fdataSheet().rows[1].value, "3");

  mainWndProc(command(kFdataCommand));
  const WindowHandle second = shellState().fdataWindow;
  EXPECT_NE(second, first);
  EXPECT_EQ(host.popup(second).controls.lines[0], "a    = 3");
}

TEST_F(ShellRoutingTest, ClickPlotsAndMouseMovesDrawTheReadoutUntilAResize) {
  const WindowHandle plot = openPlot();
  EXPECT_EQ(host.popup(plot).title, "plot");
  EXPECT_EQ(host.drawnOn(plot), "");  // nothing until a click

  subWndProc(plot, mouseMove(100, 100));
  EXPECT_EQ(host.drawnOn(plot), "");
  subWndProc(plot, kClick);
  EXPECT_TRUE(shellState().plot.plotted);
  EXPECT_NE(host.drawnOn(plot).find("LineTo"), std::string::npos);

  subWndProc(plot, mouseMove(100, 100));
  EXPECT_EQ(shellState().mouse.x, 100);
  EXPECT_NE(host.drawnOn(plot).find("x = "), std::string::npos);

  subWndProc(plot, kResize);
  EXPECT_FALSE(shellState().plot.plotted);
  subWndProc(plot, mouseMove(120, 100));
  EXPECT_EQ(host.drawnOn(plot), "");
  subWndProc(plot, kClick);
  subWndProc(plot, mouseMove(120, 100));
  EXPECT_NE(host.drawnOn(plot).find("x = "), std::string::npos);
}

TEST_F(ShellRoutingTest, AnyPopupsResizeStopsTheReadout) {
  const WindowHandle plot = openPlot();
  subWndProc(plot, kClick);
  mainWndProc(command(kGdataCommand));  // the new window's first size
  EXPECT_FALSE(shellState().plot.plotted);
  host.drawnOn(plot);
  subWndProc(plot, mouseMove(100, 100));
  EXPECT_EQ(host.drawnOn(plot), "");
}

TEST_F(ShellRoutingTest, MouseOverADataWindowMovesThePositionButDrawsNothing) {
  const WindowHandle plot = openPlot();
  subWndProc(plot, kClick);
  mainWndProc(command(kFdataCommand));
  subWndProc(plot, kClick);
  host.drawnOn(plot);
  subWndProc(shellState().fdataWindow, mouseMove(33, 44));
  EXPECT_EQ(shellState().mouse.x, 33);
  EXPECT_EQ(shellState().mouse.y, 44);
  EXPECT_EQ(host.drawnOn(plot), "");
}

TEST_F(ShellRoutingTest, MousePositionIsTakenFromTheLowAndHighWords) {
  const WindowHandle plot = openPlot();
  Message move{MessageKind::MouseMove};
  move.position = 0xFFFF0001u;
  subWndProc(plot, move);
  EXPECT_EQ(shellState().mouse.x, 1);
  EXPECT_EQ(shellState().mouse.y, 65535);
}

TEST_F(ShellRoutingTest, OnlyTheLastPlotWindowPlots) {
  const WindowHandle first = openPlot();
  const WindowHandle second = openPlot();
  EXPECT_NE(first, second);
  subWndProc(first, kClick);
  EXPECT_EQ(host.drawnOn(first), "");
  EXPECT_FALSE(shellState().plot.plotted);
  subWndProc(second, kClick);
  EXPECT_NE(host.drawnOn(second), "");

  // Destroying the inert window touches nothing.
  host.closeWindow(first);
  EXPECT_TRUE(shellState().currentSurface);
  EXPECT_TRUE(shellState().plot.plotted);
}

TEST_F(ShellRoutingTest, PrintReplacesTheSurfaceSoTheOlderPlotWindowIsInert) {
  const WindowHandle plot = openPlot();
  subWndProc(plot, kClick);
  host.drawnOn(plot);
  mainWndProc(command(kPrintCommand));
  EXPECT_FALSE(shellState().currentSurface);
  subWndProc(plot, kClick);
  subWndProc(plot, mouseMove(100, 100));
  EXPECT_EQ(host.drawnOn(plot), "");
  // The screen target the plot window had was given back with its surface.
  EXPECT_EQ(host.popup(plot).window.taken, host.popup(plot).window.released);

  const WindowHandle fresh = openPlot();
  subWndProc(fresh, kClick);
  EXPECT_NE(host.drawnOn(fresh), "");
}

TEST_F(ShellRoutingTest, PlotWindowMessagesDuringAPrintLeaveThePrintAlone) {
  NamedPrinter printer;
  host.printerAccess = &printer;
  const WindowHandle plot = openPlot();
  subWndProc(plot, kClick);
  host.drawnOn(plot);
  // The print set-up asks whether to print, and the plot goes onto the main window when the
  // answer is no; while the question is open the user clicks in the plot window, moves over it
  // and closes it.
  host.main.whileBoxIsOpen = [&] {
    subWndProc(plot, kClick);
    subWndProc(plot, mouseMove(100, 100));
    host.closeWindow(plot);
  };
  mainWndProc(command(kPrintCommand));
  EXPECT_EQ(host.main.questions.size(), 1u);
  EXPECT_EQ(host.drawnOn(plot), "");
  EXPECT_NE(host.main.target.trace().find("LineTo"), std::string::npos);
  EXPECT_FALSE(shellState().currentSurface);
  EXPECT_EQ(host.main.taken, host.main.released);
}

TEST_F(ShellRoutingTest, WithoutADefaultPrinterPrintOnlySaysSo) {
  const WindowHandle plot = openPlot();
  subWndProc(plot, kClick);
  host.drawnOn(plot);
  mainWndProc(command(kPrintCommand));
  EXPECT_EQ(host.main.questions, std::vector<std::string>{"Note|No default printer is set up"});
  // Neither window got anything: the main window's screen target was not even taken.
  EXPECT_EQ(host.main.target.trace(), "");
  EXPECT_EQ(host.main.taken, 0);
  EXPECT_EQ(host.drawnOn(plot), "");
  EXPECT_FALSE(shellState().currentSurface);
}

TEST_F(ShellRoutingTest, DestroyingThePlotWindowFinishesItsSurface) {
  const WindowHandle plot = openPlot();
  subWndProc(plot, kClick);
  host.closeWindow(plot);
  EXPECT_FALSE(shellState().currentSurface);
  EXPECT_FALSE(shellState().plot.plotted);
  EXPECT_EQ(host.popup(plot).window.taken, host.popup(plot).window.released);

  const WindowHandle again = openPlot();
  subWndProc(again, kClick);
  EXPECT_NE(host.drawnOn(again), "");
}

TEST_F(ShellRoutingTest, ExitDestroysThePopupsFirstThenQuitsWithZero) {
  mainWndProc(command(kFdataCommand));
  mainWndProc(command(kGdataCommand));
  ShellState& shell = shellState();
  FakeControls& fdata = host.popup(shell.fdataWindow).controls;
  FakeControls& gdata = host.popup(shell.gdataWindow).controls;
  fdata.lines[5] = "nf   = 3";
  gdata.lines[4] = "n         = 50";
  openPlot();

  mainWndProc(command(kExitCommand));
  EXPECT_EQ(host.quitCode, 0);
  EXPECT_FALSE(host.mainAlive);
  EXPECT_STREQ(fdataSheet().rows[6].value, "3");
  EXPECT_STREQ(gdataSheet().rows[5].value, "50");
  EXPECT_FALSE(shell.fdataEditor);
  EXPECT_FALSE(shell.gdataEditor);
  EXPECT_FALSE(shell.currentSurface);
}

}  // namespace
