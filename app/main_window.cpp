#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QToolTip>

#include "app/curve_setting.h"
#include "app/sheet_commands.h"
#include "platform/qt_dialogs.h"
#include "platform/qt_export_dialog.h"
#include "platform/qt_export_picture.h"
#include "platform/qt_file_dialogs.h"
#include "platform/target_window.h"

namespace curvix {

namespace {

// Where every popup opens, over any earlier one.
constexpr int kPopupX = 30, kPopupY = 50;
constexpr int kPopupWidth = 200, kPopupHeight = 200;
// The picture of an export when no plot window is open.
constexpr int kExportWidth = 640, kExportHeight = 480;

}  // namespace

MainWindow::MainWindow(ShellState& shell)
    : shell_(shell), canvas_(new QtCanvas(this)), drawing_(canvas_), progress_(this) {
  setWindowTitle(QStringLiteral("curvix"));
  setCentralWidget(canvas_);

  // Exit and Help are commands on the bar itself; Data and Plot open menus, which show the
  // shortcuts beside their entries.
  QMenuBar* bar = menuBar();
  addCommand(bar, "E&xit", MenuCommand::Exit, Qt::CTRL | Qt::Key_Q);
  QMenu* data = bar->addMenu(QStringLiteral("&Data"));
  addCommand(data, "&Fdata", MenuCommand::Fdata);
  data->addSeparator();
  addCommand(data, "&Gdata", MenuCommand::Gdata);
  data->addSeparator();
  addCommand(data, "&Open sheets...", MenuCommand::OpenSheets, Qt::CTRL | Qt::Key_O);
  addCommand(data, "&Save sheets", MenuCommand::SaveSheets, Qt::CTRL | Qt::Key_S);
  addCommand(data, "Save sheets &as...", MenuCommand::SaveSheetsAs,
             Qt::CTRL | Qt::SHIFT | Qt::Key_S);
  data->addSeparator();
  addCommand(data, "&Undo", MenuCommand::Undo, Qt::CTRL | Qt::Key_Z);
  addCommand(data, "&Redo", MenuCommand::Redo, Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
  commands_[MenuCommand::Redo]->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  QMenu* plot = bar->addMenu(QStringLiteral("&Plot"));
  addCommand(plot, "&Screen", MenuCommand::Screen);
  addCommand(plot, "&Print", MenuCommand::Print, Qt::CTRL | Qt::Key_P);
  plot->addSeparator();
  addCommand(plot, "&Export...", MenuCommand::Export, Qt::CTRL | Qt::Key_E);
  plot->addSeparator();
  addCommand(plot, "E&xact curves", MenuCommand::ExactCurves);
  // Their keys (+, - and Home) belong to the plot window alone: as shortcuts of the whole
  // program they would be taken from the data windows' edit boxes.
  plot->addSeparator();
  addCommand(plot, "Zoom &in", MenuCommand::ZoomIn);
  addCommand(plot, "Zoom &out", MenuCommand::ZoomOut);
  addCommand(plot, "&Fit to curves", MenuCommand::FitCurves);
  addCommand(bar, "&Help", MenuCommand::Help);
  // The choice of the last run; the entry shows it as its check mark.
  shell_.curves = savedCurveMode();
  QAction* exact = commandAction(MenuCommand::ExactCurves);
  exact->setCheckable(true);
  exact->setChecked(shell_.curves == CurveMode::Exact);

  resize(640, 480);
  shell_.host = this;
}

MainWindow::~MainWindow() {
  destroyWindow();
  resetShell(shell_, nullptr);
}

// A shortcut works in every window of the program, the popups included, as long as no box is
// modal to the main window: the plot windows and the data windows have no menu of their own.
void MainWindow::addCommand(QWidget* menu, const char* text, MenuCommand command,
                            QKeySequence shortcut) {
  auto* action = new QAction(QString::fromLatin1(text), menu);
  action->setData(static_cast<int>(command));
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::ApplicationShortcut);
  }
  connect(action, &QAction::triggered, this, [this, command] { commandChosen(shell_, command); });
  menu->addAction(action);
  commands_[command] = action;
}

QAction* MainWindow::commandAction(MenuCommand command) const {
  auto it = commands_.find(command);
  return it == commands_.end() ? nullptr : it->second;
}

PopupWindow* MainWindow::popup(WindowHandle window) const {
  auto it = popups_.find(window);
  if (it == popups_.end() || it->second.isNull() || it->second->destroyed()) return nullptr;
  return it->second.data();
}

WindowHandle MainWindow::createSubWindow(const char* title) {
  const WindowHandle handle = nextHandle_++;
  auto* window = new PopupWindow(this, shell_, handle, title, [this] { return nextHandle_++; });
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

void MainWindow::bringToFront(WindowHandle window) {
  PopupWindow* open = popup(window);
  if (open == nullptr) return;
  open->setWindowState(open->windowState() & ~Qt::WindowMinimized);
  open->show();
  open->raise();
  open->activateWindow();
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

// A tooltip by the mouse: a refusal is often the answer to a turn of the wheel, which a modal box
// would interrupt once a notch.
void MainWindow::noteRefusedView(const char* text) {
  QWidget* shown = popup(shell_.plotWindow);
  QToolTip::showText(QCursor::pos(), QString::fromLatin1(text), shown);
  lastViewNote_ = QString::fromLatin1(text);
}

void MainWindow::curvesChanged(CurveMode curves) {
  commandAction(MenuCommand::ExactCurves)->setChecked(curves == CurveMode::Exact);
  saveCurveMode(curves);
}

// The messages quote the line or the name they are about, which must not be broken where the box
// wraps the text.
void MainWindow::showMessage(const char* text) {
  showQuotingNote(this, text, "curvix");
}

// The picture is drawn at the last plot window's client size and resolution, as a click there
// would draw it, times the scale chosen (as a screen of that device pixel ratio would draw it),
// and written only when the plot was completed.
void MainWindow::exportPlot() {
  QString path;
  ExportFormat format = ExportFormat::Png;
  int scale = 1;
  if (!askExportFile(this, path, format, scale)) return;

  // Read after the dialog, during which the plot window stays usable.
  QtCanvas* shown = popup(shell_.plotWindow);
  if (shown == nullptr) shown = canvas_;
  const bool plotWindowOpen = shown != canvas_;
  const int width = (plotWindowOpen ? shown->width() : kExportWidth) * scale;
  const int height = (plotWindowOpen ? shown->height() : kExportHeight) * scale;

  QtExportPicture picture(format, width, height, shown->logicalDpiX() * scale);
  QString error = QStringLiteral("there is not enough memory for the picture");
  if (picture.usable()) {
    TargetWindow window(&picture.target(), width, height);
    // The export's own plot, the first to start, says what is being written; the name is
    // dropped after it, in case that plot never started.
    progress_.nameNextPlot(QStringLiteral("Exporting %1...").arg(QFileInfo(path).fileName()));
    const bool drawn = drawDetachedPlot(shell_, window);
    progress_.nameNextPlot(QString());
    if (!drawn) return;
    QByteArray bytes;
    if (picture.finish(bytes, error) && writeFileAtomically(path, bytes, error)) return;
  }
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Export"),
                  QStringLiteral("The plot could not be exported to \"%1\": %2").arg(path, error),
                  QMessageBox::Ok, this);
  runMessageBox(box);
}

// Exit and the close box both end here. Closing while a plot runs stops it, and the window closes
// when the driver has returned; unsaved changes to a sheet file in use are asked about first, and
// Cancel keeps the program running.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (deferWhilePlotting(shell_, [window = QPointer<MainWindow>(this)] {
        if (window) window->close();
      })) {
    event->ignore();
    return;
  }
  if (!destroyed_ && !maySheetsClose(shell_)) {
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
  mainWindowDestroyed(shell_);
  hide();
}

}  // namespace curvix
