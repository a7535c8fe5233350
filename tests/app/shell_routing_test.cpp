/*
 * Checks how the shell routes commands, mouse input, resizes and window destruction, without a
 * real window system. Tests call the shell's functions directly; the shell calls FakeHost for
 * windows, and the host calls back into the shell when it creates or destroys one, so shell
 * functions run nested inside each other as they do with real messages. Drawing goes to recording
 * targets and popups stay on record after they are destroyed, so results can be read from traces,
 * counters, control contents and the shell's state.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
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

namespace curvix {

namespace {

// A window whose screen target records what the surface draws on it.
class FakeWindow : public Window {
 public:
  DrawTarget* takeScreenTarget() override {
    // The two counters let a test check that the screen target was given back as often as it was
    // taken.
    ++taken;
    return &target;
  }
  void releaseScreenTarget(DrawTarget*) override { ++released; }
  // Coordinates are left, top, right, bottom, so the area is 400 wide and 300 high and the mouse
  // positions 100,100 and 120,100 used below lie inside it.
  Rect clientRect() override { return Rect{0, 0, 400, 300}; }
  void invalidate() override {}
  bool askYesNo(const char* text, const char* caption) override {
    questions.push_back(std::string(caption) + "|" + text);
    // Runs before the answer is returned, so whatever it does reaches the shell while the call
    // that asked is still under way.
    if (whileBoxIsOpen) whileBoxIsOpen();
    return answer;
  }
  void showNote(const char* text, const char* caption) override {
    // Notes go into the same list as questions, so a test sees the order in which both came up.
    questions.push_back(std::string(caption) + "|" + text);
    if (whileBoxIsOpen) whileBoxIsOpen();
  }

  // Shared by all takes of this window, so the trace goes on growing over several surfaces until
  // it is cleared.
  RecordingTarget target;
  // Runs while a question or a note is shown, as messages for other windows are dispatched
  // meanwhile.
  std::function<void()> whileBoxIsOpen;
  // The answer to every question; no declines printing.
  bool answer = false;
  int taken = 0, released = 0;
  std::vector<std::string> questions;
};

struct FakePopup {
  // Control handles are unique across windows, as the window system's are.
  explicit FakePopup(WindowHandle handle) : controls(100 * handle) {}
  std::string title;
  FakeWindow window;
  FakeControls controls;
  // Turned off when the window is destroyed. The record itself stays, and tests go on reading its
  // controls and counters.
  bool alive = true;
};

// Popups are numbered from 2 upwards, so no popup shares this handle.
constexpr WindowHandle kMain = 1;

// The window system as far as the routing sees it: popups are records, and destroying the main
// window destroys its live popups first, as an owner window does.
class FakeHost : public ShellHost {
 public:
  explicit FakeHost(ShellState& shell) : shell(shell) {}
  WindowHandle mainWindow() override { return kMain; }
  WindowHandle createSubWindow(const char* title) override {
    // Handles are not reused, even after a window is destroyed, so an old handle kept by the shell
    // cannot come to mean a newer window.
    const WindowHandle handle = next++;
    // The record must be in the map before windowResized() below: that call can come back to the
    // host for this window, and the shell has not yet been given the handle as a return value.
    popups[handle] = std::make_unique<FakePopup>(handle);
    popups[handle]->title = title;
    windowResized(shell, handle);  // a new window is sized when shown
    return handle;
  }
  void bringToFront(WindowHandle window) override { broughtToFront.push_back(window); }
  void closeWindow(WindowHandle window) override {
    if (window == kMain) {
      // destroy() marks records as dead without erasing them, so the map can be walked while it
      // runs.
      for (auto& [handle, popup] : popups) destroy(handle);
      mainAlive = false;
      // Told last, after each live popup has had its own windowDestroyed().
      mainWindowDestroyed(shell);
      return;
    }
    destroy(window);
  }
  Window* drawingWindow(WindowHandle window) override {
    if (window == kMain) return &main;
    auto it = popups.find(window);
    // Null for a handle that was never given out and for a window already destroyed.
    return it == popups.end() || !it->second->alive ? nullptr : &it->second->window;
  }
  // at() throws for an unknown handle, the main window's included. The controls of a destroyed
  // popup can still be reached.
  DataControls* dataControls(WindowHandle window) override { return &popups.at(window)->controls; }
  void showHelp(const char* text, const char* caption) override {
    helpShown = std::string(caption) + "|" + text;
  }
  void postQuit(int code) override { quitCode = code; }
  Printers* printers() override { return printerAccess; }

  void destroy(WindowHandle window) {
    FakePopup& popup = *popups.at(window);
    // A window destroyed earlier, such as one closed before the main window, is not reported to
    // the shell a second time.
    if (!popup.alive) return;
    // Comes before the window is marked dead, so that during the call the shell can still reach
    // the window it draws on, to finish its surface, and read the lines in its controls.
    windowDestroyed(shell, window);
    popup.alive = false;
  }
  FakePopup& popup(WindowHandle window) { return *popups.at(window); }
  // What the window's screen target recorded since the last look.
  std::string drawnOn(WindowHandle window) {
    RecordingTarget& target = popup(window).window.target;
    // The trace is copied before the target is cleared. Tests also call this just to drop what was
    // drawn so far, so that the next look shows the effect of the next step alone.
    std::string trace = target.trace();
    target.clear();
    return trace;
  }

  ShellState& shell;
  // Each popup is held by pointer and not removed, so references that tests take to its controls
  // stay valid while more windows open or this one closes.
  std::map<WindowHandle, std::unique_ptr<FakePopup>> popups;
  FakeWindow main;
  bool mainAlive = true;
  WindowHandle next = 2;
  std::string helpShown;
  std::vector<WindowHandle> broughtToFront;
  // Stays at -1 until postQuit() is called, so a test can tell 0 from no quit at all.
  int quitCode = -1;
  // Not owned. Null, the initial value, leaves the program with no default printer.
  Printers* printerAccess = nullptr;
};

// A default printer that is never printed on: the tests decline it, or it does not open.
class NamedPrinter : public Printers {
 public:
  bool defaultPrinterName(char* buffer, int size) override {
    // snprintf() cuts a name that is too long and still ends it with a null, so the buffer is not
    // overrun.
    std::snprintf(buffer, std::size_t(size), "Office");
    return true;
  }
  // A null job stands for a printer that could not be opened.
  std::unique_ptr<PrintJob> startJob(const char*) override { return nullptr; }
};

class ShellRoutingTest : public ::testing::Test {
 protected:
  // Shell and host refer to each other: the host takes the shell when it is built, so the shell
  // gets its pointer to the host afterwards, here.
  void SetUp() override { shell.host = &host; }
  void TearDown() override { resetShell(shell, nullptr); }
  // Opens another plot window on each call; the shell remembers the newest one, whose handle is
  // returned.
  WindowHandle openPlot() {
    commandChosen(shell, MenuCommand::Screen);
    return shell.plotWindow;
  }

  // The order of these three matters: the shell is built on the workspace and the host on the
  // shell, and they are destroyed in reverse.
  std::unique_ptr<Workspace> workspace = std::make_unique<Workspace>();
  ShellState shell{*workspace};
  FakeHost host{shell};
};

TEST_F(ShellRoutingTest, UnknownCommandsGetTheDefaultProcessing) {
  // The value 11 is no command the shell knows; false leaves it to the caller, and no window is
  // opened.
  EXPECT_FALSE(commandChosen(shell, static_cast<MenuCommand>(11)));
  EXPECT_TRUE(host.popups.empty());
}

TEST_F(ShellRoutingTest, HelpShowsTheTextUnderItsCaption) {
  EXPECT_TRUE(commandChosen(shell, MenuCommand::Help));
  EXPECT_EQ(host.helpShown, std::string("Curvix |") + helpText);
}

TEST_F(ShellRoutingTest, HelpTextHasFourteenLinesInSixGroups) {
  const std::string text = helpText;
  EXPECT_NE(text.back(), '\n');
  std::vector<std::string> groups;
  for (size_t start = 0;;) {
    const size_t end = text.find("\n\n\n", start);
    // Groups are parted by three newlines. For the last group `end` is npos, and the length npos -
    // start is cut by substr() to what is left.
    groups.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 3;
  }
  ASSERT_EQ(groups.size(), 6u);
  // These add up to the fourteen lines: 5 + 3 + 2 + 2 + 1 + 1.
  const size_t lines[] = {5, 3, 2, 2, 1, 1};
  for (size_t g = 0; g < 6; ++g) {
    // Begins at 1 because separators are counted, and a group with n separators has n + 1 lines.
    size_t count = 1;
    for (size_t at = groups[g].find('\n'); at != std::string::npos;
         at = groups[g].find('\n', at + 2)) {
      // Lines within a group are parted by exactly two newlines. A single one fails here, and a
      // third one fails the next check. The search then goes on after the pair, so a pair is not
      // counted twice.
      EXPECT_EQ(groups[g].compare(at, 2, "\n\n"), 0) << groups[g];
      EXPECT_NE(groups[g][at + 2], '\n');
      ++count;
    }
    EXPECT_EQ(count, lines[g]) << groups[g];
  }
  EXPECT_EQ(groups[5], "Curvix v(1.2)");
  // The guide's line names the file that the install puts there.
  const std::string guide = "share/doc/curvix/guide.md";
  // rfind() limited to position 0 matches at the very start or not at all, which makes it a test
  // for the prefix.
  EXPECT_EQ(groups[4].rfind("Guide\t", 0), 0u) << groups[4];
  EXPECT_NE(groups[4].find(" " + guide + " "), std::string::npos) << groups[4];
  // The path is built from the source folder, so the working directory does not matter. If the
  // list cannot be opened, no line is read and `listed` stays false, which fails the test.
  std::ifstream installed(CURVIX_SOURCE_DIR "/tests/install/installed_files.txt");
  std::string line;
  bool listed = false;
  while (std::getline(installed, line)) listed = listed || line == guide;
  EXPECT_TRUE(listed) << guide << " is not in tests/install/installed_files.txt";
}

TEST_F(ShellRoutingTest, DataWindowsOpenOncePerSheet) {
  commandChosen(shell, MenuCommand::Fdata);
  commandChosen(shell, MenuCommand::Fdata);
  commandChosen(shell, MenuCommand::Gdata);
  // Three commands, two windows: the repeated Fdata made none.
  ASSERT_EQ(host.popups.size(), 2u);
  EXPECT_EQ(host.popup(shell.fdataWindow).title, "fdata");
  EXPECT_EQ(host.popup(shell.gdataWindow).title, "gdata");
  EXPECT_EQ(host.popup(shell.fdataWindow).controls.lineCount(), 11);
  EXPECT_EQ(host.popup(shell.gdataWindow).controls.lineCount(), 13);
  EXPECT_EQ(shell.fdataEditor->window, shell.fdataWindow);
  // The second Fdata brought the open window to the front instead.
  EXPECT_EQ(host.broughtToFront, std::vector<WindowHandle>{shell.fdataWindow});
  EXPECT_EQ(host.popup(shell.fdataWindow).controls.lineCount(), 11);
}

TEST_F(ShellRoutingTest, NotificationsReachTheDataWindowOfTheControl) {
  commandChosen(shell, MenuCommand::Fdata);
  commandChosen(shell, MenuCommand::Gdata);
  FakeControls& gdata = host.popup(shell.gdataWindow).controls;
  gdata.editContents = "x0        = -5";
  // An update of the edit box is copied into the selected row of its own window's list, and row 0
  // of the other window is left as it was.
  controlNotified(shell, shell.gdataWindow, gdata.edit, kEditUpdated);
  EXPECT_EQ(gdata.lines[0], "x0        = -5");
  EXPECT_EQ(host.popup(shell.fdataWindow).controls.lines[0], "a    = 1");

  // The button stores the lines of this window in its sheet; up to here the new value was in the
  // controls alone.
  controlNotified(shell, shell.gdataWindow, gdata.button, kButtonClicked);
  EXPECT_STREQ(shell.gdata.rows[kGdataX0].value, "-5");
  EXPECT_STREQ(shell.fdata.rows[kFdataA].value, "1");
}

TEST_F(ShellRoutingTest, ResizingADataWindowFitsItsControlsOnly) {
  commandChosen(shell, MenuCommand::Fdata);
  commandChosen(shell, MenuCommand::Gdata);
  FakeControls& fdata = host.popup(shell.fdataWindow).controls;
  FakeControls& gdata = host.popup(shell.gdataWindow).controls;
  const Rect gdataList = gdata.listPlace;
  // Both client areas change but just one window is reported as resized, so a shell that laid out
  // both would move the gdata list and fail the last check.
  fdata.client = Size{500, 400};
  gdata.client = Size{500, 400};
  windowResized(shell, shell.fdataWindow);
  // With a client area of 500 by 400 and a margin of 7, the right edge is 500 - 7 = 493 and the
  // bottom 400 - 7 = 393.
  EXPECT_EQ(fdata.listPlace, (Rect{7, 48, 493, 393}));
  EXPECT_EQ(fdata.editPlace, (Rect{7, 8, 493, 24}));
  EXPECT_EQ(gdata.listPlace, gdataList);
}

TEST_F(ShellRoutingTest, ClosingADataWindowWritesBackAndAllowsReopening) {
  commandChosen(shell, MenuCommand::Fdata);
  const WindowHandle first = shell.fdataWindow;
  FakeControls& controls = host.popup(first).controls;
  controls.editContents = "a    = 3";
  controlNotified(shell, first, controls.edit, kEditUpdated);
  // The button was never clicked, so it is the closing that carries "a    = 3" from the list into
  // the sheet.
  host.closeWindow(first);
  EXPECT_FALSE(shell.fdataEditor);
  EXPECT_EQ(shell.fdataWindow, first);  // the handle outlives its window
  EXPECT_EQ(controls.closed, 1);
  EXPECT_STREQ(shell.fdata.rows[kFdataA].value, "3");

  commandChosen(shell, MenuCommand::Fdata);
  const WindowHandle second = shell.fdataWindow;
  EXPECT_NE(second, first);
  // The new window is filled from the sheet, which holds the value written back by the first one.
  EXPECT_EQ(host.popup(second).controls.lines[0], "a    = 3");
}

TEST_F(ShellRoutingTest, ClickPlotsAndMouseMovesDrawTheReadoutUntilAResize) {
  const WindowHandle plot = openPlot();
  EXPECT_EQ(host.popup(plot).title, "plot");
  EXPECT_EQ(host.drawnOn(plot), "");  // nothing until a click

  // The read-out belongs to a plot, so moving over a window that has none yet draws nothing.
  mouseMoved(shell, plot, 100, 100);
  EXPECT_EQ(host.drawnOn(plot), "");
  leftButtonDown(shell, plot);
  EXPECT_TRUE(shell.plot.plotted);
  EXPECT_NE(host.drawnOn(plot).find("LineTo"), std::string::npos);

  mouseMoved(shell, plot, 100, 100);
  EXPECT_EQ(shell.mouse.x, 100);
  EXPECT_NE(host.drawnOn(plot).find("x = "), std::string::npos);

  windowResized(shell, plot);
  // A resize drops the plotted state without plotting again. The read-out stays off until the next
  // click.
  EXPECT_FALSE(shell.plot.plotted);
  mouseMoved(shell, plot, 120, 100);
  EXPECT_EQ(host.drawnOn(plot), "");
  leftButtonDown(shell, plot);
  mouseMoved(shell, plot, 120, 100);
  EXPECT_NE(host.drawnOn(plot).find("x = "), std::string::npos);
}

TEST_F(ShellRoutingTest, AnyPopupsResizeStopsTheReadout) {
  const WindowHandle plot = openPlot();
  leftButtonDown(shell, plot);
  commandChosen(shell, MenuCommand::Gdata);  // the new window's first size
  EXPECT_FALSE(shell.plot.plotted);
  // Drops what the click drew, so the check below sees the mouse move alone.
  host.drawnOn(plot);
  mouseMoved(shell, plot, 100, 100);
  EXPECT_EQ(host.drawnOn(plot), "");
}

TEST_F(ShellRoutingTest, MouseOverADataWindowMovesThePositionButDrawsNothing) {
  const WindowHandle plot = openPlot();
  leftButtonDown(shell, plot);
  commandChosen(shell, MenuCommand::Fdata);
  // Opening the fdata window sized it and so ended the plotted state. This second click brings it
  // back; without it the move would draw nothing for the wrong reason.
  leftButtonDown(shell, plot);
  host.drawnOn(plot);
  mouseMoved(shell, shell.fdataWindow, 33, 44);
  EXPECT_EQ(shell.mouse.x, 33);
  EXPECT_EQ(shell.mouse.y, 44);
  EXPECT_EQ(host.drawnOn(plot), "");
}

TEST_F(ShellRoutingTest, MousePositionIsKeptAsGiven) {
  const WindowHandle plot = openPlot();
  mouseMoved(shell, plot, 1, 65535);
  // The value is neither cut to the 400 by 300 client area nor read as a signed 16-bit number,
  // which would make it -1.
  EXPECT_EQ(shell.mouse.x, 1);
  EXPECT_EQ(shell.mouse.y, 65535);
}

TEST_F(ShellRoutingTest, OnlyTheLastPlotWindowPlots) {
  const WindowHandle first = openPlot();
  const WindowHandle second = openPlot();
  EXPECT_NE(first, second);
  // The first window is still open, but the surface now belongs to the second, so this click
  // neither draws nor sets the plotted state.
  leftButtonDown(shell, first);
  EXPECT_EQ(host.drawnOn(first), "");
  EXPECT_FALSE(shell.plot.plotted);
  leftButtonDown(shell, second);
  EXPECT_NE(host.drawnOn(second), "");

  // Destroying the inert window touches nothing.
  host.closeWindow(first);
  // Closing a plot window must finish the surface only when the surface is its own.
  EXPECT_TRUE(shell.currentSurface);
  EXPECT_TRUE(shell.plot.plotted);
}

TEST_F(ShellRoutingTest, PrintReplacesTheSurfaceSoTheOlderPlotWindowIsInert) {
  NamedPrinter printer;  // declined: the plot goes onto the main window
  host.printerAccess = &printer;
  const WindowHandle plot = openPlot();
  leftButtonDown(shell, plot);
  host.drawnOn(plot);
  commandChosen(shell, MenuCommand::Print);
  EXPECT_FALSE(shell.currentSurface);
  // The window is still there, but its surface has gone, so neither the click nor the move may
  // draw.
  leftButtonDown(shell, plot);
  mouseMoved(shell, plot, 100, 100);
  EXPECT_EQ(host.drawnOn(plot), "");
  // The screen target the plot window had was given back with its surface.
  EXPECT_EQ(host.popup(plot).window.taken, host.popup(plot).window.released);

  const WindowHandle fresh = openPlot();
  leftButtonDown(shell, fresh);
  EXPECT_NE(host.drawnOn(fresh), "");
}

TEST_F(ShellRoutingTest, PlotWindowMessagesDuringAPrintLeaveThePrintAlone) {
  NamedPrinter printer;
  host.printerAccess = &printer;
  const WindowHandle plot = openPlot();
  leftButtonDown(shell, plot);
  host.drawnOn(plot);
  // The print set-up asks whether to print, and the plot goes onto the main window when the
  // answer is no; while the question is open the user clicks in the plot window, moves over it
  // and closes it.
  host.main.whileBoxIsOpen = [&] {
    // All three calls arrive while the print command is still waiting for its answer, and they
    // come from a window whose surface the print has replaced.
    leftButtonDown(shell, plot);
    mouseMoved(shell, plot, 100, 100);
    host.closeWindow(plot);
  };
  commandChosen(shell, MenuCommand::Print);
  EXPECT_EQ(host.main.questions.size(), 1u);
  EXPECT_EQ(host.drawnOn(plot), "");
  // The plot still arrives on the main window, so closing the plot window did not finish the
  // surface that the print was using.
  EXPECT_NE(host.main.target.trace().find("LineTo"), std::string::npos);
  EXPECT_FALSE(shell.currentSurface);
  EXPECT_EQ(host.main.taken, host.main.released);
}

TEST_F(ShellRoutingTest, WithoutADefaultPrinterPrintOnlySaysSo) {
  const WindowHandle plot = openPlot();
  leftButtonDown(shell, plot);
  host.drawnOn(plot);
  commandChosen(shell, MenuCommand::Print);
  EXPECT_EQ(host.main.questions, std::vector<std::string>{"Note|No default printer is set up"});
  // Neither window got anything: the main window's screen target was not even taken.
  EXPECT_EQ(host.main.target.trace(), "");
  // The check for a printer has to come before any work on the main window: taking its target or
  // finishing the plot window's surface would already be a lasting effect.
  EXPECT_EQ(host.main.taken, 0);
  EXPECT_EQ(host.drawnOn(plot), "");
  // The plot window keeps its surface and its plot: the read-out follows the mouse.
  EXPECT_TRUE(shell.currentSurface);
  EXPECT_TRUE(shell.plot.plotted);
  mouseMoved(shell, plot, 100, 100);
  EXPECT_NE(host.drawnOn(plot).find("x = "), std::string::npos);
}

// A printer that is chosen but does not open: the note comes after the main window was cleared,
// and the plot window goes on as before the print, with or without a plot in it.
TEST_F(ShellRoutingTest, APrinterThatDoesNotOpenLeavesThePlotWindowAsItWas) {
  NamedPrinter printer;
  host.printerAccess = &printer;
  // With yes to both questions the print gets as far as startJob(), which returns null.
  host.main.answer = true;
  // The window of the first round stays open in the second, where a new plot window takes over
  // with nothing plotted in it.
  for (const bool plottedBefore : {true, false}) {
    SCOPED_TRACE(plottedBefore);
    host.main.questions.clear();
    const WindowHandle plot = openPlot();
    if (plottedBefore) leftButtonDown(shell, plot);
    host.drawnOn(plot);
    commandChosen(shell, MenuCommand::Print);
    EXPECT_EQ(
        host.main.questions,
        (std::vector<std::string>{"Shall we print to |Office", "Notice|Colour ?",
                                  "Note|The printer could not be opened; nothing was printed"}));
    EXPECT_EQ(host.drawnOn(plot), "");
    EXPECT_EQ(host.main.taken, host.main.released);
    // The failed print has to put back the state it found, true as well as false. A fixed value
    // here would pass one round and fail the other.
    EXPECT_EQ(shell.plot.plotted, plottedBefore);
    mouseMoved(shell, plot, 100, 100);
    EXPECT_EQ(host.drawnOn(plot).find("x = ") != std::string::npos, plottedBefore);
    // A click plots in both rounds, so the window still has a working surface and not just the old
    // flag.
    leftButtonDown(shell, plot);
    EXPECT_NE(host.drawnOn(plot).find("LineTo"), std::string::npos);
  }
}

TEST_F(ShellRoutingTest, DestroyingThePlotWindowFinishesItsSurface) {
  const WindowHandle plot = openPlot();
  leftButtonDown(shell, plot);
  host.closeWindow(plot);
  EXPECT_FALSE(shell.currentSurface);
  EXPECT_FALSE(shell.plot.plotted);
  // The closed window's record is still there, so its counters can show that the surface gave the
  // screen target back.
  EXPECT_EQ(host.popup(plot).window.taken, host.popup(plot).window.released);

  const WindowHandle again = openPlot();
  leftButtonDown(shell, again);
  EXPECT_NE(host.drawnOn(again), "");
}

TEST_F(ShellRoutingTest, ExitDestroysThePopupsFirstThenQuitsWithZero) {
  commandChosen(shell, MenuCommand::Fdata);
  commandChosen(shell, MenuCommand::Gdata);
  FakeControls& fdata = host.popup(shell.fdataWindow).controls;
  FakeControls& gdata = host.popup(shell.gdataWindow).controls;
  // The lists are changed directly, with no notification and no button click, so the values can
  // reach the sheets only by being written back when the windows are destroyed.
  fdata.lines[5] = "nf   = 3";
  gdata.lines[4] = "n         = 50";
  openPlot();

  // Leads to the closing of the main window, where the host destroys the popups first. Their
  // controls can still be read at that point, which is why both values below arrive.
  commandChosen(shell, MenuCommand::Exit);
  EXPECT_EQ(host.quitCode, 0);
  EXPECT_FALSE(host.mainAlive);
  EXPECT_STREQ(shell.fdata.rows[kFdataNf].value, "3");
  EXPECT_STREQ(shell.gdata.rows[kGdataN].value, "50");
  EXPECT_FALSE(shell.fdataEditor);
  EXPECT_FALSE(shell.gdataEditor);
  // The plot window went with the other popups, so its surface is finished by the time the program
  // quits.
  EXPECT_FALSE(shell.currentSurface);
}

}  // namespace

}  // namespace curvix
