#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>

#include "platform/qt_dialogs.h"
#include "platform/qt_export_dialog.h"
#include "platform/qt_export_picture.h"
#include "platform/target_window.h"

namespace {

// Where every popup opens, over any earlier one.
constexpr int kPopupX = 30, kPopupY = 50;
constexpr int kPopupWidth = 200, kPopupHeight = 200;
// The picture of an export when no plot window is open.
constexpr int kExportWidth = 640, kExportHeight = 480;

}  // namespace

MainWindow::MainWindow() : canvas_(new QtCanvas(this)), drawing_(canvas_), progress_(this) {
  setWindowTitle(QStringLiteral("curvix"));
  setCentralWidget(canvas_);

  // Exit and Help are commands on the bar itself; Data and Plot open menus.
  QMenuBar* bar = menuBar();
  addCommand(bar, "E&xit", kExitCommand);
  QMenu* data = bar->addMenu(QStringLiteral("&Data"));
  addCommand(data, "&Fdata", kFdataCommand);
  data->addSeparator();
  addCommand(data, "&Gdata", kGdataCommand);
  QMenu* plot = bar->addMenu(QStringLiteral("&Plot"));
  addCommand(plot, "&Screen", kScreenCommand);
  addCommand(plot, "&Print", kPrintCommand);
  plot->addSeparator();
  addCommand(plot, "&Export...", kExportCommand);
  addCommand(bar, "&Help", kHelpCommand);

  resize(640, 480);
  resetShell(this);
  setPlotProgress(&progress_);
}

MainWindow::~MainWindow() {
  destroyWindow();
  resetShell(nullptr);
  if (plotProgress() == &progress_) setPlotProgress(nullptr);
}

void MainWindow::addCommand(QWidget* menu, const char* text, int id) {
  auto* action = new QAction(QString::fromLatin1(text), menu);
  action->setData(id);
  connect(action, &QAction::triggered, this, [id] {
    Message message{MessageKind::Command};
    message.command = id;
    mainWndProc(message);
  });
  menu->addAction(action);
  commands_[id] = action;
}

QAction* MainWindow::commandAction(int id) const {
  auto it = commands_.find(id);
  return it == commands_.end() ? nullptr : it->second;
}

PopupWindow* MainWindow::popup(WindowHandle window) const {
  auto it = popups_.find(window);
  if (it == popups_.end() || it->second.isNull() || it->second->destroyed()) return nullptr;
  return it->second.data();
}

WindowHandle MainWindow::createSubWindow(const char* title) {
  const WindowHandle handle = nextHandle_++;
  auto* window = new PopupWindow(this, handle, title, [this] { return nextHandle_++; });
  popups_[handle] = window;
  window->move(kPopupX, kPopupY);
  window->resize(kPopupWidth, kPopupHeight);
  window->show();
  return handle;
}

void MainWindow::closeWindow(WindowHandle window) {
  if (window == kMainWindowHandle) {
    close();
    return;
  }
  if (PopupWindow* open = popup(window)) open->close();
}

Window* MainWindow::drawingWindow(WindowHandle window) {
  if (window == kMainWindowHandle) return destroyed_ ? nullptr : &drawing_;
  PopupWindow* open = popup(window);
  return open ? &open->drawingWindow() : nullptr;
}

DataControls* MainWindow::dataControls(WindowHandle window) {
  PopupWindow* open = popup(window);
  return open ? &open->controls() : nullptr;
}

void MainWindow::showHelp(const char* text, const char* caption) {
  showColumnBox(this, text, caption);
}

void MainWindow::postQuit(int code) {
  quitCode_ = code;
  QCoreApplication::exit(code);
}

// The picture is drawn at the last plot window's client size and resolution, as a click there
// would draw it, and written only when the plot was completed.
void MainWindow::exportPlot() {
  QString path;
  ExportFormat format = ExportFormat::Png;
  if (!askExportFile(this, path, format)) return;

  // Read after the dialog, during which the plot window stays usable.
  QtCanvas* shown = popup(shellState().plotWindow);
  if (shown == nullptr) shown = canvas_;
  const bool plotWindowOpen = shown != canvas_;
  const int width = plotWindowOpen ? shown->width() : kExportWidth;
  const int height = plotWindowOpen ? shown->height() : kExportHeight;

  QtExportPicture picture(format, width, height, shown->logicalDpiX());
  QString error = QStringLiteral("there is not enough memory for the picture");
  if (picture.usable()) {
    TargetWindow window(&picture.target(), width, height);
    if (!drawDetachedPlot(window)) return;
    QByteArray bytes;
    if (picture.finish(bytes, error) && writeFileAtomically(path, bytes, error)) return;
  }
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Export"),
                  QStringLiteral("The plot could not be exported to \"%1\": %2").arg(path, error),
                  QMessageBox::Ok, this);
  runMessageBox(box);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Closing while a plot runs stops it; the window closes when the driver has returned.
  if (deferWhilePlotting([window = QPointer<MainWindow>(this)] {
        if (window) window->close();
      })) {
    event->ignore();
    return;
  }
  event->accept();
  destroyWindow();
}

// The popups go first, each with its own destruction (data windows write their lines back, the
// plot window finishes its surface), then the main window's ends the message loop.
void MainWindow::destroyWindow() {
  if (destroyed_) return;
  destroyed_ = true;
  for (auto& [handle, window] : popups_) {
    if (!window.isNull()) window->destroyWindow();
  }
  mainWndProc(Message{MessageKind::Destroy});
  hide();
}
