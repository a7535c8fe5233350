#include "app/shell.h"

#include "app/print_command.h"
#include "app/sheet_commands.h"
#include "calc/runtime.h"
#include "plotdata/param_sheet.h"
#include "render/device.h"
#include "render/plot_driver.h"
#include "render/plot_progress.h"
#include "render/plot_surface.h"

ShellState::ShellState() = default;
ShellState::~ShellState() = default;

ShellState& shellState() {
  static ShellState state;
  return state;
}

void resetShell(ShellHost* host) {
  ShellState& shell = shellState();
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
  shell.host = host;
  shell.plot = PlotState{};
  shell.mouse = Point{};
}

namespace {

// Data > Fdata and Data > Gdata: at most one window per sheet; the record exists before any of
// its controls, so that the notifications sent while they are made find it.
void openDataWindow(ShellState& shell, const char* title, WindowHandle& window,
                    std::unique_ptr<DataWindow>& editor, ParamSheet& sheet) {
  if (editor) return;
  window = shell.host->createSubWindow(title);
  DataControls* controls = shell.host->dataControls(window);
  if (controls == nullptr) return;
  editor = std::make_unique<DataWindow>(newDataWindow(window, *controls));
  buildDataWindow(*editor, sheet);
}

void dropSurface(ShellState& shell) {
  shell.currentSurface.reset();
}

// A plot for the shell: on the process-wide sheets and calculator, with the plot window's state,
// the mouse position and the host's progress.
PlotRequest shellRequest(ShellState& shell, Medium medium, PlotMode mode) {
  return PlotRequest{.fdata = fdataSheet(),
                     .gdata = gdataSheet(),
                     .calculator = theCalculator,
                     .state = shell.plot,
                     .medium = medium,
                     .mode = mode,
                     .mouse = shell.mouse,
                     .progress = shell.host->plotProgress()};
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
  dropSurface(shell);
  Window* window = shell.host->drawingWindow(shell.plotWindow);
  if (window != nullptr) shell.currentSurface = std::make_unique<PlotSurface>(window);
}

// Plot > Print: one plot on a surface of the main window, which replaces the plot window's. The
// questions and notes are part of the busy time, so that what other windows do while a box is
// open waits for the print as it would for the plot.
void printOnce(ShellState& shell) {
  dropSurface(shell);
  Window* window = shell.host->drawingWindow(shell.host->mainWindow());
  if (window == nullptr) return;
  shell.currentSurface = std::make_unique<PlotSurface>(window);
  shell.printing = true;
  whilePlotting(shell, shell.host->mainWindow(), [&] {
    printPlot(*shell.currentSurface, *window, shell.host->printers(),
              shellRequest(shell, Medium::Printer, PlotMode::Full));
  });
  shell.printing = false;
  dropSurface(shell);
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
bool waitsForPlot(int command) {
  return command == kExitCommand || command == kScreenCommand || command == kPrintCommand ||
         command == kExportCommand;
}

}  // namespace

bool deferWhilePlotting(std::function<void()> action) {
  ShellState& shell = shellState();
  if (!shell.plotting) return false;
  stopPlot(shell);
  shell.afterPlot.push_back(std::move(action));
  return true;
}

bool drawDetachedPlot(Window& window) {
  ShellState& shell = shellState();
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

bool mainWndProc(const Message& message) {
  ShellState& shell = shellState();
  switch (message.kind) {
    case MessageKind::Destroy:
      shell.host->postQuit(0);
      return true;
    case MessageKind::Command:
      if (waitsForPlot(message.command) &&
          deferWhilePlotting([message] { mainWndProc(message); })) {
        return true;
      }
      switch (message.command) {
        case kExitCommand:
          shell.host->closeWindow(shell.host->mainWindow());
          return true;
        case kFdataCommand:
          openDataWindow(shell, "fdata", shell.fdataWindow, shell.fdataEditor, fdataSheet());
          return true;
        case kGdataCommand:
          openDataWindow(shell, "gdata", shell.gdataWindow, shell.gdataEditor, gdataSheet());
          return true;
        case kOpenSheetsCommand:
          openSheetsCommand(shell);
          return true;
        case kSaveSheetsCommand:
        case kSaveSheetsAsCommand:
          saveSheetsCommand(shell, message.command == kSaveSheetsAsCommand);
          return true;
        case kScreenCommand:
          openPlotWindow(shell);
          return true;
        case kPrintCommand:
          printOnce(shell);
          return true;
        case kExportCommand:
          shell.host->exportPlot();
          return true;
        case kHelpCommand:
          shell.host->showHelp(helpText, helpCaption);
          return true;
        default:
          return false;
      }
    default:
      return false;
  }
}

bool subWndProc(WindowHandle window, const Message& message) {
  ShellState& shell = shellState();
  PlotState& plot = shell.plot;
  switch (message.kind) {
    case MessageKind::Destroy:
      destroyDataWindow(window, shell.fdataWindow, shell.fdataEditor);
      destroyDataWindow(window, shell.gdataWindow, shell.gdataEditor);
      if (window == shell.plotWindow && shell.currentSurface && !shell.printing) {
        finishDrawing(*shell.currentSurface);
        plot.plotted = false;
        dropSurface(shell);
      }
      return true;
    case MessageKind::Size:
      plot.plotted = false;
      if (shell.plotting) {
        shell.sizedWhilePlotting = true;
        // The window's picture was erased: the rest of the plot would be drawn on white.
        if (window == shell.drawnWindow) stopPlot(shell);
      }
      return true;
    case MessageKind::Command:
      // Matched by the control, against the fdata window's controls first.
      if (shell.fdataEditor &&
          dataWindowNotify(*shell.fdataEditor, message.command, message.control)) {
        return true;
      }
      if (shell.gdataEditor) dataWindowNotify(*shell.gdataEditor, message.command, message.control);
      return true;
    case MessageKind::MouseMove:
      shell.mouse.x = static_cast<int>(message.position & 0xFFFFu);
      shell.mouse.y = static_cast<int>(message.position >> 16);
      if (isLivePlotWindow(shell, window)) {
        plotGraphs(*shell.currentSurface, shellRequest(shell, Medium::Screen, PlotMode::Readout));
      }
      return true;
    case MessageKind::LeftButtonDown:
      if (isLivePlotWindow(shell, window)) {
        busyPlot(shell, *shell.currentSurface, window);
        runAfterPlot(shell);
      }
      return true;
  }
  return false;
}
