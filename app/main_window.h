// The main window over Qt: the menu bar of the program's commands, a client area that a print
// surface may draw on, and the window system the shell routing sees (ShellHost): the popups it
// owns, their drawing windows and controls, the help box and the end of the message loop.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <map>

#include "app/popup_window.h"
#include "app/progress_dialog.h"
#include "app/shell.h"
#include "platform/qt_window.h"

namespace curvix {

class MainWindow : public QMainWindow, public ShellHost {
  Q_OBJECT

 public:
  // Routes through `shell`, which outlives the window.
  explicit MainWindow(ShellState& shell);
  ~MainWindow() override;

  // ShellHost
  WindowHandle mainWindow() override { return kMainWindowHandle; }
  WindowHandle createSubWindow(const char* title) override;
  void closeWindow(WindowHandle window) override;
  void bringToFront(WindowHandle window) override;
  Window* drawingWindow(WindowHandle window) override;
  DataControls* dataControls(WindowHandle window) override;
  void showHelp(const char* text, const char* caption) override;
  void postQuit(int code) override;
  SaveAnswer askSaveChanges(const char* fileName) override;
  bool chooseSheetFile(bool forSaving, std::string& path) override;
  void showMessage(const char* text) override;
  void noteRefusedView(const char* text) override;
  void exportPlot() override;
  void curvesChanged(CurveMode curves) override;
  PlotProgress* plotProgress() override { return plotProgress_; }
  Printers* printers() override { return printers_; }

  // The menu entry of a command; null for one the menu lacks.
  QAction* commandAction(MenuCommand command) const;
  // The popup of a handle while it is open.
  PopupWindow* popup(WindowHandle window) const;
  QtCanvas* canvas() const { return canvas_; }
  PlotProgressDialog& progress() { return progress_; }
  // Where the plots report from now on, instead of the progress dialog; tests watch the reports.
  void useProgress(PlotProgress* progress) { plotProgress_ = progress; }
  // The printers Plot > Print offers from now on; none until the program gives them.
  void usePrinters(Printers* printers) { printers_ = printers; }
  // The last refusal of a view change shown, empty before the first.
  const QString& lastViewNote() const { return lastViewNote_; }
  // The code the message loop was ended with, -1 before that.
  int quitCode() const { return quitCode_; }

  static constexpr WindowHandle kMainWindowHandle = 1;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void addCommand(QWidget* menu, const char* text, MenuCommand command,
                  QKeySequence shortcut = QKeySequence());
  void destroyWindow();

  ShellState& shell_;
  QtCanvas* canvas_;
  QtWindow drawing_;
  PlotProgressDialog progress_;
  PlotProgress* plotProgress_ = &progress_;
  Printers* printers_ = nullptr;
  std::map<MenuCommand, QAction*> commands_;
  std::map<WindowHandle, QPointer<PopupWindow>> popups_;
  int nextHandle_ = kMainWindowHandle + 1;
  int quitCode_ = -1;
  QString lastViewNote_;
  bool destroyed_ = false;
};

}  // namespace curvix
