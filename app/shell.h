// The program's frame apart from the toolkit: the shell state of the run, and the routing of the
// main window's menu commands and of the popups' messages (the data windows and the plot windows)
// to the data-window operations, the plot driver and the device set-up. The windows themselves
// are reached through ShellHost.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/data_window.h"
#include "platform/window.h"
#include "render/plot_driver.h"

class PlotProgress;
class Printers;

// The menu's command ids.
enum MenuCommand {
  kExitCommand = 10,
  kFdataCommand = 30,
  kGdataCommand = 40,
  kOpenSheetsCommand = 41,
  kSaveSheetsCommand = 42,
  kSaveSheetsAsCommand = 43,
  kScreenCommand = 50,
  kPrintCommand = 60,
  kExportCommand = 70,
  kHelpCommand = 90,
};

enum class MessageKind { Destroy, Size, Command, MouseMove, LeftButtonDown };

struct Message {
  MessageKind kind;
  // Command: the menu command id, or the notification code of a control.
  int command = 0;
  // Command: the control that sent the notification; 0 for a menu command.
  ControlHandle control = 0;
  // MouseMove: the client position, x in the low 16 bits and y in the high 16 bits.
  unsigned position = 0;
};

inline unsigned packPosition(int x, int y) {
  return (static_cast<unsigned>(x) & 0xFFFFu) | ((static_cast<unsigned>(y) & 0xFFFFu) << 16);
}

// The answers to "Save changes to FILE?".
enum class SaveAnswer { Save, Discard, Cancel };

// What the routing needs of the window system.
class ShellHost {
 public:
  virtual ~ShellHost() = default;
  virtual WindowHandle mainWindow() = 0;
  // A popup owned by the main window, at 30,50 with 200 x 200 over any earlier one.
  virtual WindowHandle createSubWindow(const char* title) = 0;
  // Closes the window; its destruction reaches mainWndProc or subWndProc as Destroy.
  virtual void closeWindow(WindowHandle window) = 0;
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
  // Plot > Export: asks for a file and draws the plot into it through drawDetachedPlot.
  virtual void exportPlot() {}
  // Where the full plots drawn for the shell report their progress; null for nowhere.
  virtual PlotProgress* plotProgress() { return nullptr; }
  // The printers Plot > Print offers; null for none.
  virtual Printers* printers() { return nullptr; }
};

// One instance for the run. Window handles keep their values after the windows are gone.
struct ShellState {
  ShellState();
  ~ShellState();
  ShellHost* host = nullptr;
  WindowHandle fdataWindow = 0;
  WindowHandle gdataWindow = 0;
  WindowHandle plotWindow = 0;
  std::unique_ptr<DataWindow> fdataEditor;
  std::unique_ptr<DataWindow> gdataEditor;
  std::unique_ptr<PlotSurface> currentSurface;
  // The plot window's plot state, and the mouse's last client position in any popup.
  PlotState plot;
  Point mouse;
  // Set while Plot > Print runs, so that mouse messages meanwhile leave the print surface alone.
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
};

ShellState& shellState();
// Empties the shell state and routes through `host` from now on.
void resetShell(ShellHost* host);

// While a plot runs: stops it and keeps the action for when the driver has returned, and yields
// true; otherwise false, and the caller acts at once.
bool deferWhilePlotting(std::function<void()> action);
// The full plot as a click in the plot window would draw it, onto `window` instead, leaving the
// shell as it was: its surface, plot window, mouse position and `plotted`. False when the plot
// was stopped.
bool drawDetachedPlot(Window& window);

extern const char helpText[];
extern const char helpCaption[];

// Both return false where the window system's default processing applies.
bool mainWndProc(const Message& message);
bool subWndProc(WindowHandle window, const Message& message);
