// The plot window's view explored with real Qt events on the offscreen platform: a wheel notch,
// a left drag, a right drag's rubber band, the keys and the menu commands write x0 to y1 into the
// gdata rows; the window then shows what curvix-render draws from the saved sheets; Undo restores
// the sheets byte for byte and Redo brings the change back; a plain click changes nothing.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/view_commands.h"
#include "plotdata/view_rows.h"
#include "render/world_mapping.h"
#include "tests/app/gui_fixture.h"

namespace curvix {

namespace {

constexpr int kPlotWidth = 400, kPlotHeight = 300;

bool sameBytes(const ParamSheet& a, const ParamSheet& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

class ViewMouseTest : public GuiTest {
 protected:
  // A plot window with its first plot, drawn by a click in its middle.
  PopupWindow* plotted() {
    PopupWindow* plot = openPlotOf(kPlotWidth, kPlotHeight);
    if (plot != nullptr) click(plot, QPoint(5, 5));
    return plot;
  }
  // The world point under a pixel, by the mapping of the window's last plot.
  double worldX(int px) const {
    return deviceToWorldX(shell->plot.graphPanel, shell->plot.graphWorld, px, Clamp::Off);
  }
  double worldY(int py) const {
    return deviceToWorldY(shell->plot.graphPanel, shell->plot.graphWorld, py, Clamp::Off);
  }
  View rows() const { return readView(shell->gdata); }

  static void wheel(QWidget* window, QPoint at, int angle, Qt::KeyboardModifiers held = {}) {
    QWheelEvent event(QPointF(at), QPointF(window->mapToGlobal(at)), QPoint(), QPoint(0, angle),
                      Qt::NoButton, held, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window, &event);
    QApplication::processEvents();
  }
  static void mouse(QWidget* window, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(at), QPointF(window->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(window, &event);
    QApplication::processEvents();
  }
  // A drag in steps, as a mouse sends its moves.
  static void drag(QWidget* window, Qt::MouseButton button, QPoint from, QPoint to) {
    mouse(window, QEvent::MouseButtonPress, button, from);
    for (int step = 1; step <= 4; ++step) {
      mouse(window, QEvent::MouseMove, button, from + (to - from) * step / 4);
    }
    mouse(window, QEvent::MouseButtonRelease, button, to);
  }
  // Keys reach the window the user works in: it is made the active one first.
  static void key(QWidget* window, Qt::Key k) {
    window->activateWindow();
    (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == window; });
    QTest::keyClick(window, k);
    QApplication::processEvents();
  }

  // The sheets saved to a file and drawn from it by curvix-render at the window's size.
  // With a mouse position, the read-out drawn for it as well.
  QImage renderedFromSavedSheets(QWidget* window, QStringList mouse = {}) {
    const QString sheets = dir.filePath("view.curvix");
    const QString png = dir.filePath("view.png");
    shell->sheetFile = sheets.toStdString();
    choose(MenuCommand::SaveSheets);
    QProcess render;
    const QStringList arguments =
        QStringList{"--size", QStringLiteral("%1x%2").arg(window->width()).arg(window->height()),
                    "--sheets", sheets}
        << mouse << png;
    render.start(QStringLiteral(CURVIX_RENDER_PATH), arguments);
    if (!render.waitForFinished(60000) || render.exitCode() != 0) return QImage();
    return QImage(png).convertToFormat(QImage::Format_RGB32);
  }

  // Undo gives back exactly the sheets before the change, Redo exactly those after it.
  void undoAndRedo(const Sheets& before) {
    const Sheets after = sheetsNow(*shell);
    choose(MenuCommand::Undo);
    EXPECT_TRUE(sameBytes(shell->gdata, before.gdata));
    EXPECT_TRUE(sameBytes(shell->fdata, before.fdata));
    choose(MenuCommand::Redo);
    EXPECT_TRUE(sameBytes(shell->gdata, after.gdata));
    EXPECT_TRUE(sameBytes(shell->fdata, after.fdata));
  }

  QTemporaryDir dir;
};

TEST_F(ViewMouseTest, AWheelNotchZoomsAboutTheMouseAndTheWindowShowsTheSavedSheets) {
  PopupWindow* plot = plotted();
  ASSERT_NE(plot, nullptr);
  const QPoint at(105, 130);
  const double x = worldX(at.x()), y = worldY(at.y());
  const Sheets before = sheetsNow(*shell);
  wheel(plot, at, 120);

  const View view = rows();
  EXPECT_NEAR(view.x1 - view.x0, 8, 1e-12);
  EXPECT_NEAR(view.y1 - view.y0, 3.2, 1e-12);
  EXPECT_NEAR(worldX(at.x()), x, 1e-12);
  EXPECT_NEAR(worldY(at.y()), y, 1e-12);
  // Each row under its padded name, with the shortest text of its value.
  char text[kShortestTextCapacity];
  shortestText(view.x0, text, kShortestTextCapacity);
  EXPECT_EQ(std::string(shell->gdata.rows[kGdataX0].line), std::string("x0        = ") + text);
  EXPECT_STREQ(shell->gdata.rows[kGdataN].line, before.gdata.rows[kGdataN].line);

  const QImage shown = plot->image().copy();
  EXPECT_EQ(renderedFromSavedSheets(plot), shown);
  undoAndRedo(before);

  // Ctrl zooms x alone, Shift y alone; turning back zooms out.
  const View zoomed = rows();
  wheel(plot, at, 120, Qt::ControlModifier);
  EXPECT_NEAR(rows().x1 - rows().x0, 6.4, 1e-12);
  EXPECT_EQ(rows().y0, zoomed.y0);
  wheel(plot, at, -120, Qt::ShiftModifier);
  EXPECT_NEAR(rows().y1 - rows().y0, 4, 1e-12);
  EXPECT_NEAR(rows().x1 - rows().x0, 6.4, 1e-12);
}

TEST_F(ViewMouseTest, ALeftDragPansByTheWorldDistanceOfItsPixels) {
  PopupWindow* plot = plotted();
  ASSERT_NE(plot, nullptr);
  const Sheets before = sheetsNow(*shell);
  const double xScale = shell->plot.graphWorld.xScale, yScale = shell->plot.graphWorld.yScale;
  const QPoint from(150, 120), by(52, -30);
  const double x = worldX(from.x()), y = worldY(from.y());
  drag(plot, Qt::LeftButton, from, from + by);

  const View view = rows();
  EXPECT_NEAR(view.x0, 0 - by.x() / xScale, 1e-12);
  EXPECT_NEAR(view.x1, 10 - by.x() / xScale, 1e-12);
  EXPECT_NEAR(view.y0, -2 + by.y() / yScale, 1e-12);
  EXPECT_NEAR(view.y1, 2 + by.y() / yScale, 1e-12);
  // The point pressed on stays under the mouse.
  EXPECT_NEAR(worldX((from + by).x()), x, 1e-9);
  EXPECT_NEAR(worldY((from + by).y()), y, 1e-9);
  // The last move drew the read-out after the plot.
  const QPoint to = from + by;
  EXPECT_EQ(
      renderedFromSavedSheets(plot, {"--mouse", QStringLiteral("%1,%2").arg(to.x()).arg(to.y())}),
      plot->image());
  // The whole drag is one step.
  undoAndRedo(before);
  choose(MenuCommand::Undo);
  EXPECT_FALSE(shell->history.canUndo());
}

TEST_F(ViewMouseTest, ARightDragGivesTheBandsRectangleAndEscapeCancelsIt) {
  PopupWindow* plot = plotted();
  ASSERT_NE(plot, nullptr);
  const Sheets before = sheetsNow(*shell);
  const QPoint a(170, 200), b(80, 100);
  const View band{worldX(b.x()), worldX(a.x()), worldY(a.y()), worldY(b.y())};

  // Escape while the band is held leaves everything as it was.
  mouse(plot, QEvent::MouseButtonPress, Qt::RightButton, a);
  mouse(plot, QEvent::MouseMove, Qt::RightButton, b);
  EXPECT_TRUE(rubberBand(*shell, shell->plotWindow).has_value());
  key(plot, Qt::Key_Escape);
  mouse(plot, QEvent::MouseButtonRelease, Qt::RightButton, b);
  EXPECT_TRUE(sameBytes(shell->gdata, before.gdata));
  EXPECT_FALSE(shell->history.canUndo());

  drag(plot, Qt::RightButton, a, b);
  EXPECT_EQ(rows(), band);
  EXPECT_FALSE(rubberBand(*shell, shell->plotWindow).has_value());
  EXPECT_EQ(renderedFromSavedSheets(plot), plot->image());
  undoAndRedo(before);
}

// A click plots as it always did, and a press that moves no more than a few pixels is a click.
TEST_F(ViewMouseTest, AClickThatDoesNotMoveChangesNothing) {
  PopupWindow* plot = plotted();
  ASSERT_NE(plot, nullptr);
  const QImage first = plot->image().copy();
  const Sheets before = sheetsNow(*shell);
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    drag(plot, button, QPoint(150, 120), QPoint(150 + kDragThreshold, 120 - kDragThreshold));
  }
  EXPECT_TRUE(sameBytes(shell->gdata, before.gdata));
  EXPECT_FALSE(shell->history.canUndo());
  click(plot, QPoint(150, 120));
  EXPECT_EQ(plot->image(), first);
}

TEST_F(ViewMouseTest, KeysAndMenuCommandsChangeTheView) {
  PopupWindow* plot = plotted();
  ASSERT_NE(plot, nullptr);
  struct Case {
    const char* what;
    std::function<void()> act;
    View view;
  };
  const std::vector<Case> kCases = {
      {"+", [&] { key(plot, Qt::Key_Plus); }, {1, 9, -1.6, 1.6}},
      {"-", [&] { key(plot, Qt::Key_Minus); }, {0, 10, -2, 2}},
      {"Right", [&] { key(plot, Qt::Key_Right); }, {1, 11, -2, 2}},
      {"Left", [&] { key(plot, Qt::Key_Left); }, {0, 10, -2, 2}},
      {"Up", [&] { key(plot, Qt::Key_Up); }, {0, 10, -1.6, 2.4}},
      {"Down", [&] { key(plot, Qt::Key_Down); }, {0, 10, -2, 2}},
      {"Zoom in", [&] { choose(MenuCommand::ZoomIn); }, {1, 9, -1.6, 1.6}},
      {"Zoom out", [&] { choose(MenuCommand::ZoomOut); }, {0, 10, -2, 2}},
      // sin(x) at 0, 0.02, ..., 10 reaches 1 and -1 to within 2e-4; 5 % margins.
      {"Fit to curves", [&] { choose(MenuCommand::FitCurves); }, {0, 10, -1.1, 1.1}},
      {"Home", [&] { key(plot, Qt::Key_Home); }, {0, 10, -1.1, 1.1}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_NEAR(rows().x0, c.view.x0, 1e-12);
    EXPECT_NEAR(rows().x1, c.view.x1, 1e-12);
    EXPECT_NEAR(rows().y0, c.view.y0, 1e-3);
    EXPECT_NEAR(rows().y1, c.view.y1, 1e-3);
  }
}

// A refused view leaves every row as it was and says why.
TEST_F(ViewMouseTest, ARefusedViewLeavesTheRowsUntouched) {
  setRowValue(shell->gdata.rows[kGdataX0], "1000000");
  setRowValue(shell->gdata.rows[kGdataX1], "1000000.00001");
  PopupWindow* plot = plotted();
  ASSERT_NE(plot, nullptr);
  const Sheets before = sheetsNow(*shell);
  // Eleven notches at once: a span of 1e-5 / 1.25^11, under 1e-12 of 1e6.
  wheel(plot, QPoint(150, 120), 11 * 120, Qt::ControlModifier);
  EXPECT_TRUE(sameBytes(shell->gdata, before.gdata));
  EXPECT_FALSE(shell->history.canUndo());
  EXPECT_EQ(main->lastViewNote().toStdString(), refusalText(ViewRefusal::TooNarrow));
}

// Undo steps back over lines stored in a data window as over view changes, and the open gdata
// window shows the rows the view wrote.
TEST_F(ViewMouseTest, UndoTakesBackDataWindowLinesAndViewChangesInTurn) {
  PopupWindow* plot = plotted();
  ASSERT_NE(plot, nullptr);
  // Opening a popup ends the read-out until the next click, but not the view changes.
  choose(MenuCommand::Gdata);
  PopupWindow* gdata = dataWindow(MenuCommand::Gdata);
  ASSERT_NE(gdata, nullptr);
  const Sheets start = sheetsNow(*shell);
  // The n line loaded into the edit box with Enter, rewritten and stored with "u".
  gdata->controls().list()->setCurrentRow(kGdataN - 1);
  QTest::keyClick(gdata->controls().list(), Qt::Key_Return);
  QApplication::processEvents();
  gdata->controls().edit()->setText("n         = 50");
  QTest::mouseClick(gdata->controls().button(), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_STREQ(shell->gdata.rows[kGdataN].value, "50");
  const Sheets stored = sheetsNow(*shell);
  key(plot, Qt::Key_Right);
  char line[kDataTextSize];
  gdata->controls().lineText(kGdataX0 - 1, line, kDataTextSize);
  EXPECT_STREQ(line, "x0        = 1");

  choose(MenuCommand::Undo);
  EXPECT_TRUE(sameBytes(shell->gdata, stored.gdata));
  gdata->controls().lineText(kGdataX0 - 1, line, kDataTextSize);
  EXPECT_STREQ(line, "x0        = 0");
  choose(MenuCommand::Undo);
  EXPECT_TRUE(sameBytes(shell->gdata, start.gdata));
  EXPECT_FALSE(shell->history.canUndo());
}

}  // namespace

}  // namespace curvix
