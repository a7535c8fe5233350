// The program's frame apart from the toolkit: the shell state of the run, and the routing of the
// main window's menu commands and of what happens to the popups (the data windows and the plot
// windows) to the data-window operations, the plot driver and the device set-up. The windows
// themselves are reached through ShellHost.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/data_window.h"
#include "calc/calculator.h"
#include "platform/window.h"
#include "plotdata/param_sheet.h"
#include "plotdata/sheet_history.h"
#include "plotdata/view_rows.h"
#include "render/plot_driver.h"

namespace curvix {

class PlotProgress;
class Printers;

// The menu's command ids, which the menu entries carry as their data.
enum class MenuCommand {
  Exit = 10,
  Fdata = 30,
  Gdata = 40,
  OpenSheets = 41,
  SaveSheets = 42,
  SaveSheetsAs = 43,
  Undo = 44,
  Redo = 45,
  Screen = 50,
  ZoomIn = 51,
  ZoomOut = 52,
  FitCurves = 53,
  Print = 60,
  Export = 70,
  ExactCurves = 80,
  Help = 90,
};

// The answers to "Save changes to FILE?".
enum class SaveAnswer { Save, Discard, Cancel };

// What the routing needs of the window system.
class ShellHost {
 public:
  virtual ~ShellHost() = default;
  virtual WindowHandle mainWindow() = 0;
  // A popup owned by the main window, at 30,50 with 200 x 200 over any earlier one.
  virtual WindowHandle createSubWindow(const char* title) = 0;
  // Closes the window; its destruction reaches mainWindowDestroyed or windowDestroyed.
  virtual void closeWindow(WindowHandle window) = 0;
  // Shows an open popup again in front of the other windows, with the focus.
  virtual void bringToFront(WindowHandle window) { (void)window; }
  // The window a plot surface draws for; null when the window is gone.
  virtual Window* drawingWindow(WindowHandle window) = 0;
  // The control set of a data window.
  virtual DataControls* dataControls(WindowHandle window) = 0;
  // A modal box owned by the main window with one OK button.
  virtual void showHelp(const char* text, const char* caption) = 0;
  // Ends the message loop with the code.
  virtual void postQuit(int code) = 0;

  // The sheet-file questions. A host that cannot ask keeps everything as it is: it cancels.
  // "Save changes to FILE?" with Save, Discard and Cancel, modal to the main window.
  virtual SaveAnswer askSaveChanges(const char* fileName) {
    (void)fileName;
    return SaveAnswer::Cancel;
  }
  // The name of a sheet file to open, or to save to; `path` comes in as the file in use (or
  // empty) for the dialog to start from. False when the user gave none.
  virtual bool chooseSheetFile(bool forSaving, std::string& path) {
    (void)forSaving;
    (void)path;
    return false;
  }
  // A box with the text and one OK button, modal to the main window.
  virtual void showMessage(const char* text) { (void)text; }
  // Why a view change of the plot window was refused, shown beside it without a box, so that
  // a wheel turned on does not stack them up.
  virtual void noteRefusedView(const char* text) { (void)text; }
  // Plot > Export: asks for a file and draws the plot into it through drawDetachedPlot.
  virtual void exportPlot() {}
  // Where the full plots drawn for the shell report their progress; null for nowhere.
  virtual PlotProgress* plotProgress() { return nullptr; }
  // The printers Plot > Print offers; null for none.
  virtual Printers* printers() { return nullptr; }
  // Plot > Exact curves switched the mode to `curves`: the menu shows it, and a host that keeps
  // the choice across runs stores it.
  virtual void curvesChanged(CurveMode curves) { (void)curves; }
};

// What a run of the program plots and edits: the two sheets, the calculator the plots evaluate
// on, and the one the data windows' line checks run on, kept apart so that a check never changes
// what a plot evaluates. The program's main owns the one instance (two calculators of about
// 105 KB each: on the heap, not on a stack).
struct Workspace {
  Sheets sheets;
  Calculator calculator;
  Calculator lineCheck;
};

// A mouse button held in the plot window after a press there. It stays Pressed while the mouse
// has moved no more than a few pixels, so that a click is still only a click.
enum class DragKind { None, Pressed, Pan, Band };
enum class MouseButton { Left, Right };
struct ViewDrag {
  DragKind kind = DragKind::None;
  MouseButton button = MouseButton::Left;
  Point from{};  // where the button went down
  Point to{};    // where the mouse is now
  View start{};  // the view at the press
  // The mapping of the plot at the press: a pan keeps the world point under the mouse there.
  PlotState pressed{};
};

// The state of one run of the shell. The program's main makes the one instance and hands it to
// the main window, which passes it on to everything here. Window handles keep their values
// after the windows are gone.
struct ShellState {
  // The workspace is the program's, and outlives the state.
  explicit ShellState(Workspace& workspace);
  ~ShellState();

  // The sheets the data windows edit, the sheet commands open and save and the plots draw.
  ParamSheet& fdata;
  ParamSheet& gdata;
  // What the plots evaluate on, and what the data windows' hints are checked on.
  Calculator& calculator;
  Calculator& lineCheck;

  // The window system, while a main window routes through this state.
  ShellHost* host = nullptr;

  // The popups, by the handle each was last opened with.
  WindowHandle fdataWindow = 0;
  WindowHandle gdataWindow = 0;
  WindowHandle plotWindow = 0;
  // The records of the open data windows.
  std::unique_ptr<DataWindow> fdataEditor;
  std::unique_ptr<DataWindow> gdataEditor;

  // The surface of the last plot window; empty once that window or a print has ended it.
  std::unique_ptr<PlotSurface> currentSurface;
  // What the plot driver reads and sets: whether the plot window holds a full plot for the
  // read-out to work on.
  PlotState plot;
  // The mouse's last client position in any popup, which the read-out reads out.
  Point mouse;
  // How the full plots draw their curves: Plot > Exact curves switches it, and the program starts
  // with the choice its host kept from the last run. A choice, not state of the run: resetShell
  // leaves it.
  CurveMode curves = CurveMode::Sampled;
  // Set while Plot > Print runs, so that clicks and moves meanwhile leave the print surface
  // alone.
  bool printing = false;

  // The sheet file in use (opened, saved, or named on the command line); empty for none.
  std::string sheetFile;
  // The sheets as that file holds them, to tell whether there are changes not yet saved.
  ParamSheet savedFdata{};
  ParamSheet savedGdata{};

  // Set while the driver draws a full plot for the shell (a click, a print, an export). A long
  // plot keeps the windows responsive, so meanwhile clicks and moves in the plot window are
  // ignored, and whatever would end or reuse the surface waits in `afterPlot` for its end.
  bool plotting = false;
  // The window being drawn on (0 for a picture of an export); a resize of it stops the plot.
  WindowHandle drawnWindow = 0;
  // A popup was resized while plotting: `plotted` stays 0 after the plot.
  bool sizedWhilePlotting = false;
  std::vector<std::function<void()>> afterPlot;

  // The plot window's last plot was completed, on a client area of `viewMappedClient`; while the
  // window keeps that size, the view changes map its pixels with that plot's graph mapping (in
  // `plot`). Unlike `plotted`, a resize of another popup leaves it.
  bool viewMapped = false;
  Rect viewMappedClient{};

  // The sheets' changes, for Data > Undo and Redo.
  SheetHistory history;
  // A press of a mouse button in the plot window that may become a pan or a rubber band.
  ViewDrag drag;
};

// Empties the shell state (the plot state with it) and routes through `host` from now on. The
// sheets as the last file in use held them stay; with no file in use they are not read.
void resetShell(ShellState& shell, ShellHost* host);

// While a plot runs: stops it and keeps the action for when the driver has returned, and yields
// true; otherwise false, and the caller acts at once.
bool deferWhilePlotting(ShellState& shell, std::function<void()> action);
// The full plot as a click in the plot window would draw it, onto `window` instead, leaving the
// shell as it was: its surface, plot window, mouse position and `plotted`. False when the plot
// was stopped.
bool drawDetachedPlot(ShellState& shell, Window& window);

extern const char helpText[];
extern const char helpCaption[];

// What happens to the main window. A command the shell does not know returns false, and the
// window system's default processing applies.
bool commandChosen(ShellState& shell, MenuCommand command);
void mainWindowDestroyed(ShellState& shell);

// What happens to a popup; the routing tells data windows and plot windows apart by handle.
void windowDestroyed(ShellState& shell, WindowHandle window);
// Called as well when a new popup is first shown. A data window's list and edit box follow the
// new size.
void windowResized(ShellState& shell, WindowHandle window);
// `code` is the control's notification (kEditUpdated and the others in data_window.h).
void controlNotified(ShellState& shell, WindowHandle window, ControlHandle control, int code);
// The position in the window's client area.
void mouseMoved(ShellState& shell, WindowHandle window, int x, int y);
void leftButtonDown(ShellState& shell, WindowHandle window);

}  // namespace curvix
