#include "app/shell.h"

#include "app/print_command.h"
#include "app/sheet_commands.h"
#include "app/view_commands.h"
#include "plotdata/param_sheet.h"
#include "render/device.h"
#include "render/plot_driver.h"
#include "render/plot_progress.h"
#include "render/plot_surface.h"

namespace curvix {

ShellState::ShellState(Workspace& workspace)
    : fdata(workspace.sheets.fdata),
      gdata(workspace.sheets.gdata),
      calculator(workspace.calculator),
      lineCheck(workspace.lineCheck) {}
ShellState::~ShellState() = default;

void resetShell(ShellState& shell, ShellHost* host) {
  shell.currentSurface.reset();
  shell.fdataEditor.reset();
  shell.gdataEditor.reset();
  shell.fdataWindow = shell.gdataWindow = shell.plotWindow = 0;
  shell.printing = false;
  shell.sheetFile.clear();
  shell.plotting = false;
  shell.drawnWindow = 0;
  shell.sizedWhilePlotting = false;
  shell.afterPlot.clear();
  shell.history.clear();
  shell.drag = ViewDrag{};
  shell.viewMapped = false;
  shell.host = host;
  shell.plot = PlotState{};
  shell.mouse = Point{};
}

namespace {

// Data > Fdata and Data > Gdata: at most one window per sheet, which the command brings to the
// front when it is open; the record exists before any of its controls, so that the notifications
// sent while they are made find it.
void openDataWindow(ShellState& shell, const char* title, WindowHandle& window,
                    std::unique_ptr<DataWindow>& editor, ParamSheet& sheet, SheetKind kind) {
  if (editor) {
    shell.host->bringToFront(window);
    return;
  }
  window = shell.host->createSubWindow(title);
  DataControls* controls = shell.host->dataControls(window);
  if (controls == nullptr) return;
  editor = std::make_unique<DataWindow>(newDataWindow(window, *controls));
  buildDataWindow(*editor, sheet, kind, shell.lineCheck);
}

void dropSurface(ShellState& shell) {
  shell.currentSurface.reset();
}

// A plot for the shell: on the shell's sheets, with the plot window's state,
// the mouse position and the host's progress.
PlotRequest shellRequest(ShellState& shell, Medium medium, PlotMode mode) {
  return PlotRequest{.fdata = shell.fdata,
                     .gdata = shell.gdata,
                     .calculator = shell.calculator,
                     .state = shell.plot,
                     .medium = medium,
                     .mode = mode,
                     .mouse = shell.mouse,
                     .progress = shell.host->plotProgress(),
                     .curves = shell.curves};
}

// Asks the full plot under way to stop at its next report.
void stopPlot(ShellState& shell) {
  if (PlotProgress* progress = shell.host->plotProgress()) progress->requestStop();
}

// A full plot, drawn by `draw`, with the shell marked busy while it runs.
template <class Draw>
void whilePlotting(ShellState& shell, WindowHandle drawn, Draw draw) {
  shell.plotting = true;
  shell.drawnWindow = drawn;
  shell.sizedWhilePlotting = false;
  draw();
  shell.plotting = false;
  shell.drawnWindow = 0;
  if (shell.sizedWhilePlotting) shell.plot.plotted = false;
}

// A full screen plot for the shell onto the surface of `drawn`.
void busyPlot(ShellState& shell, PlotSurface& surface, WindowHandle drawn) {
  whilePlotting(shell, drawn,
                [&] { plotGraphs(surface, shellRequest(shell, Medium::Screen, PlotMode::Full)); });
}

// What was asked for during the plot, in the order asked.
void runAfterPlot(ShellState& shell) {
  std::vector<std::function<void()>> actions;
  actions.swap(shell.afterPlot);
  for (const auto& action : actions) action();
}

// Plot > Screen: a new empty plot window with a new surface; older plot windows go inert.
void openPlotWindow(ShellState& shell) {
  shell.plotWindow = shell.host->createSubWindow("plot");
  shell.viewMapped = false;
  dropSurface(shell);
  Window* window = shell.host->drawingWindow(shell.plotWindow);
  if (window != nullptr) shell.currentSurface = std::make_unique<PlotSurface>(window);
}

// Plot > Print: one plot on a surface of the main window, which replaces the plot window's. A
// print that ends with a note before anything was printed gives the plot window its surface back,
// so that it goes on as before the request. The questions and notes are part of the busy time, so
// that what other windows do while a box is open waits for the print as it would for the plot.
void printOnce(ShellState& shell) {
  Window* window = shell.host->drawingWindow(shell.host->mainWindow());
  if (window == nullptr) {
    dropSurface(shell);
    return;
  }
  std::unique_ptr<PlotSurface> plotWindowSurface = std::move(shell.currentSurface);
  shell.currentSurface = std::make_unique<PlotSurface>(window);
  shell.printing = true;
  PrintEnd end = PrintEnd::Plotted;
  whilePlotting(shell, shell.host->mainWindow(), [&] {
    end = printPlot(*shell.currentSurface, *window, shell.host->printers(),
                    shellRequest(shell, Medium::Printer, PlotMode::Full));
  });
  shell.printing = false;
  dropSurface(shell);
  if (end == PrintEnd::NoteOnly) shell.currentSurface = std::move(plotWindowSurface);
  plotWindowSurface.reset();
  runAfterPlot(shell);
}

// The data-window clean-up on destruction: the lines go back into the sheet.
void destroyDataWindow(WindowHandle window, WindowHandle dataWindow,
                       std::unique_ptr<DataWindow>& editor) {
  if (window != dataWindow || !editor) return;
  closeDataWindow(*editor);
  editor.reset();
}

bool isLivePlotWindow(const ShellState& shell, WindowHandle window) {
  return window == shell.plotWindow && shell.currentSurface && !shell.printing && !shell.plotting;
}

// The commands that end or reuse the surface, or draw themselves, wait for a plot under way.
bool waitsForPlot(MenuCommand command) {
  switch (command) {
    case MenuCommand::Exit:
    case MenuCommand::Screen:
    case MenuCommand::Print:
    case MenuCommand::Export:
    case MenuCommand::Undo:
    case MenuCommand::Redo:
    case MenuCommand::ZoomIn:
    case MenuCommand::ZoomOut:
    case MenuCommand::FitCurves:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool deferWhilePlotting(ShellState& shell, std::function<void()> action) {
  if (!shell.plotting) return false;
  stopPlot(shell);
  shell.afterPlot.push_back(std::move(action));
  return true;
}

bool drawDetachedPlot(ShellState& shell, Window& window) {
  const bool plotted = shell.plot.plotted;
  bool completed = false;
  {
    PlotSurface surface(&window);
    busyPlot(shell, surface, 0);
    const PlotProgress* progress = shell.host->plotProgress();
    completed = progress == nullptr || !progress->stopRequested();
    finishDrawing(surface);
  }
  shell.plot.plotted = plotted && !shell.sizedWhilePlotting;
  runAfterPlot(shell);
  return completed;
}

bool commandChosen(ShellState& shell, MenuCommand command) {
  if (waitsForPlot(command) &&
      deferWhilePlotting(shell, [&shell, command] { commandChosen(shell, command); })) {
    return true;
  }
  switch (command) {
    case MenuCommand::Exit:
      shell.host->closeWindow(shell.host->mainWindow());
      return true;
    case MenuCommand::Fdata:
      openDataWindow(shell, "fdata", shell.fdataWindow, shell.fdataEditor, shell.fdata,
                     SheetKind::Fdata);
      return true;
    case MenuCommand::Gdata:
      openDataWindow(shell, "gdata", shell.gdataWindow, shell.gdataEditor, shell.gdata,
                     SheetKind::Gdata);
      return true;
    case MenuCommand::OpenSheets:
      asOneStep(shell, [&] { openSheetsCommand(shell); });
      return true;
    case MenuCommand::SaveSheets:
    case MenuCommand::SaveSheetsAs:
      // Saving stores the lines of the open data windows first.
      asOneStep(shell, [&] { saveSheetsCommand(shell, command == MenuCommand::SaveSheetsAs); });
      return true;
    case MenuCommand::Undo:
      undoCommand(shell);
      return true;
    case MenuCommand::Redo:
      redoCommand(shell);
      return true;
    case MenuCommand::Screen:
      openPlotWindow(shell);
      return true;
    case MenuCommand::Print:
      printOnce(shell);
      return true;
    case MenuCommand::Export:
      shell.host->exportPlot();
      return true;
    case MenuCommand::ZoomIn:
      zoomCommand(shell, kZoomPerNotch);
      return true;
    case MenuCommand::ZoomOut:
      zoomCommand(shell, 1 / kZoomPerNotch);
      return true;
    case MenuCommand::FitCurves:
      fitCommand(shell);
      return true;
    case MenuCommand::ExactCurves:
      // Read as each plot starts, so a plot under way keeps the mode it started with.
      shell.curves = shell.curves == CurveMode::Exact ? CurveMode::Sampled : CurveMode::Exact;
      shell.host->curvesChanged(shell.curves);
      return true;
    case MenuCommand::Help:
      shell.host->showHelp(helpText, helpCaption);
      return true;
  }
  return false;
}

void mainWindowDestroyed(ShellState& shell) {
  shell.host->postQuit(0);
}

void windowDestroyed(ShellState& shell, WindowHandle window) {
  // A data window's lines go back into its sheet, which is a change like a "u".
  asOneStep(shell, [&] {
    destroyDataWindow(window, shell.fdataWindow, shell.fdataEditor);
    destroyDataWindow(window, shell.gdataWindow, shell.gdataEditor);
  });
  if (window == shell.plotWindow) {
    shell.drag = ViewDrag{};
    shell.viewMapped = false;
  }
  if (window == shell.plotWindow && shell.currentSurface && !shell.printing) {
    finishDrawing(*shell.currentSurface);
    shell.plot.plotted = false;
    dropSurface(shell);
  }
}

void windowResized(ShellState& shell, WindowHandle window) {
  if (window == shell.fdataWindow && shell.fdataEditor) fitDataWindow(*shell.fdataEditor);
  if (window == shell.gdataWindow && shell.gdataEditor) fitDataWindow(*shell.gdataEditor);
  shell.plot.plotted = false;
  if (shell.plotting) {
    shell.sizedWhilePlotting = true;
    // The window's picture was erased: the rest of the plot would be drawn on white.
    if (window == shell.drawnWindow) stopPlot(shell);
  }
}

// Matched by the control, against the fdata window's controls first; the window it came from
// does not matter, as handles are never shared.
void controlNotified(ShellState& shell, WindowHandle, ControlHandle control, int code) {
  // A line stored with "u" or Enter is one step.
  asOneStep(shell, [&] {
    if (shell.fdataEditor && dataWindowNotify(*shell.fdataEditor, code, control)) return;
    if (shell.gdataEditor) dataWindowNotify(*shell.gdataEditor, code, control);
  });
}

// Any popup's moves set the position; only the live plot window draws the read-out for it.
void mouseMoved(ShellState& shell, WindowHandle window, int x, int y) {
  shell.mouse = Point{x, y};
  if (isLivePlotWindow(shell, window)) {
    plotGraphs(*shell.currentSurface, shellRequest(shell, Medium::Screen, PlotMode::Readout));
  }
}

void leftButtonDown(ShellState& shell, WindowHandle window) {
  if (!isLivePlotWindow(shell, window)) return;
  busyPlot(shell, *shell.currentSurface, window);
  shell.viewMapped = shell.plot.plotted;
  if (Window* drawn = shell.host->drawingWindow(window))
    shell.viewMappedClient = drawn->clientRect();
  runAfterPlot(shell);
}

}  // namespace curvix
