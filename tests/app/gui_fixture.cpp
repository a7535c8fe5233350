/*
 * Builds the program's objects around each windowed test and gives the tests the means to drive it
 * and measure its pixels. SetUp makes workspace, shell and main window in that order, as each is
 * built on a reference to the one before, and TearDown ends them in reverse. The helpers that
 * choose a command, click or resize process pending events before returning, so a test can look at
 * the result at once.
 */
#include "tests/app/gui_fixture.h"

#include <QMouseEvent>
#include <QSettings>
#include <QTest>

#include "platform/qt_dialogs.h"
#include "plotdata/param_sheet.h"

namespace curvix {

// QApplication keeps references to argc and argv for its whole life, so they are static. The
// application is made at the first call and never deleted.
QApplication& testApplication() {
  static int argc = 1;
  static char name[] = "app_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    auto* made = new QApplication(argc, argv);
    made->setQuitOnLastWindowClosed(false);
    return made;
  }();
  return *app;
}

int countColour(const QImage& image, const QRect& area, Rgb colour) {
  const QRgb wanted = qRgb(colour.red, colour.green, colour.blue);
  int count = 0;
  const QRect inside = area & image.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF)) ++count;
    }
  }
  return count;
}

// With the default spread of 40 a pixel 255,0,255 counts (difference 255), while a pale
// 253,254,218 does not (36).
int countColoured(const QImage& image, const QRect& area, int spread) {
  int count = 0;
  const QRect inside = area & image.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      const int high = qMax(qRed(p), qMax(qGreen(p), qBlue(p)));
      const int low = qMin(qRed(p), qMin(qGreen(p), qBlue(p)));
      if (high - low > spread) ++count;
    }
  }
  return count;
}

// Of a 400 by 300 image, 10, 75, 20, 81 gives columns 40 to 299 and rows 57 to 239.
QRect percentArea(const QImage& image, int left, int right, int bottom, int top) {
  const int w = image.width(), h = image.height();
  return QRect(QPoint(w * left / 100, h - h * top / 100),
               QPoint(w * right / 100 - 1, h - h * bottom / 100 - 1));
}

void GuiTest::SetUp() {
  testApplication();
  // The hook captures this fixture, so TearDown has to clear it.
  setMessageBoxHook([this](QMessageBox& box) {
    boxes << box.windowTitle() + "|" + box.text();
    if (answers.isEmpty()) return QMessageBox::Yes;
    return answers.takeFirst();
  });
  settings = std::make_unique<ScratchFolder>();
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromStdString(settings->path()));
  workspace = std::make_unique<Workspace>();
  shell = std::make_unique<ShellState>(*workspace);
  main = std::make_unique<MainWindow>(*shell);
  main->show();
  QApplication::processEvents();
}

void GuiTest::TearDown() {
  main.reset();
  // Events still queued run while the shell and workspace are alive.
  QApplication::processEvents();
  shell.reset();
  workspace.reset();
  setMessageBoxHook({});
  settings.reset();
}

void GuiTest::choose(MenuCommand command) {
  QAction* action = main->commandAction(command);
  // A failed assertion leaves only this function; the calling test goes on.
  ASSERT_NE(action, nullptr);
  action->trigger();
  QApplication::processEvents();
}

PopupWindow* GuiTest::plotWindow() {
  return main->popup(shell->plotWindow);
}

PopupWindow* GuiTest::openPlotOf(int width, int height) {
  choose(MenuCommand::Screen);
  PopupWindow* plot = plotWindow();
  if (plot) {
    plot->resize(width, height);
    QApplication::processEvents();
  }
  return plot;
}

PopupWindow* GuiTest::dataWindow(MenuCommand command) {
  return main->popup(command == MenuCommand::Fdata ? shell->fdataWindow : shell->gdataWindow);
}

QImage GuiTest::grabbed(QWidget* window) {
  return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void GuiTest::moveMouse(QWidget* window, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(window->mapToGlobal(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(window, &move);
}

void GuiTest::click(QWidget* window, QPoint at) {
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
  QApplication::processEvents();
}

}  // namespace curvix
