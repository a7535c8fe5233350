#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>

#include "app/sheet_commands.h"
#include "platform/qt_dialogs.h"
#include "platform/qt_file_dialogs.h"

namespace {

// Where every popup opens, over any earlier one.
constexpr int kPopupX = 30, kPopupY = 50;
constexpr int kPopupWidth = 200, kPopupHeight = 200;

}  // namespace

MainWindow::MainWindow() : canvas_(new QtCanvas(this)), drawing_(canvas_) {
  setWindowTitle(QStringLiteral("curvix"));
  setCentralWidget(canvas_);

  // Exit and Help are commands on the bar itself; Data and Plot open menus.
  QMenuBar* bar = menuBar();
  addCommand(bar, "E&xit", kExitCommand);
  QMenu* data = bar->addMenu(QStringLiteral("&Data"));
  addCommand(data, "&Fdata", kFdataCommand);
  data->addSeparator();
  addCommand(data, "&Gdata", kGdataCommand);
  data->addSeparator();
  addCommand(data, "&Open sheets...", kOpenSheetsCommand);
  addCommand(data, "&Save sheets", kSaveSheetsCommand);
  addCommand(data, "Save sheets &as...", kSaveSheetsAsCommand);
  QMenu* plot = bar->addMenu(QStringLiteral("&Plot"));
  addCommand(plot, "&Screen", kScreenCommand);
  addCommand(plot, "&Print", kPrintCommand);
  addCommand(bar, "&Help", kHelpCommand);

  resize(640, 480);
  resetShell(this);
}

MainWindow::~MainWindow() {
  destroyWindow();
  resetShell(nullptr);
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

SaveAnswer MainWindow::askSaveChanges(const char* fileName) {
  QMessageBox box(this);
  box.setWindowTitle(QStringLiteral("curvix"));
  box.setTextFormat(Qt::PlainText);
  box.setText(QStringLiteral("Save changes to %1?").arg(QString::fromLocal8Bit(fileName)));
  box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Save);
  switch (runMessageBox(box)) {
    case QMessageBox::Save:
      return SaveAnswer::Save;
    case QMessageBox::Discard:
      return SaveAnswer::Discard;
    default:
      return SaveAnswer::Cancel;
  }
}

bool MainWindow::chooseSheetFile(bool forSaving, std::string& path) {
  const QString chosen = askFileName(
      this, forSaving, forSaving ? QStringLiteral("Save sheets as") : QStringLiteral("Open sheets"),
      QStringLiteral("Curvix sheets (*.curvix)"), QStringLiteral("curvix"),
      QString::fromLocal8Bit(path.c_str()));
  if (chosen.isEmpty()) return false;
  path = chosen.toLocal8Bit().toStdString();
  return true;
}

void MainWindow::showMessage(const char* text) {
  showNote(this, text, "curvix");
}

// Exit and the close box both end here; unsaved changes to a sheet file in use are asked about
// first, and Cancel keeps the program running.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (!destroyed_ && !maySheetsClose(shellState())) {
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
