// What the windowed tests share: one QApplication for the test program, a fresh shell state and
// main window with the sheets at their defaults and empty user settings for each test, message
// boxes answered by a script, and pixel counts over a window's grabbed image.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>

#include "app/main_window.h"
#include "platform/draw_target.h"
#include "tests/scratch_folder.h"

namespace curvix {

QApplication& testApplication();

// Pixels of exactly this colour inside the area.
int countColour(const QImage& image, const QRect& area, Rgb colour);
// Pixels neither white nor grey (the channels differ by more than `spread`).
int countColoured(const QImage& image, const QRect& area, int spread = 40);
// A rectangle of an image given in percentages, heights counted from the bottom as the plot's
// panels are.
QRect percentArea(const QImage& image, int left, int right, int bottom, int top);

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Chooses a menu command as the menu does.
  void choose(MenuCommand command);
  PopupWindow* plotWindow();
  // Plot > Screen, and the new plot window resized so that its panels have room for pixels.
  PopupWindow* openPlotOf(int width, int height);
  PopupWindow* dataWindow(MenuCommand command);
  // The window as it shows on the screen.
  static QImage grabbed(QWidget* window);
  static void moveMouse(QWidget* window, QPoint at);
  static void click(QWidget* window, QPoint at);

  // The user's Qt settings of the test: a folder of its own, empty at the start, so that no test
  // reads or writes the real user's, nor what another test kept.
  std::unique_ptr<ScratchFolder> settings;
  // Made before the main window and ended after it, as the program's main does.
  std::unique_ptr<Workspace> workspace;
  std::unique_ptr<ShellState> shell;
  std::unique_ptr<MainWindow> main;
  // Every box shown, as "caption|text"; the answers are taken from the front of `answers`
  // (Yes when it is empty).
  QStringList boxes;
  QList<QMessageBox::StandardButton> answers;
};

}  // namespace curvix
