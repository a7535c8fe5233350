/*
 * Drives the main window through its menus, shortcuts, mouse and keyboard, and checks the outcome
 * in three places: the widgets, the shell's state and the pixels of grabbed windows. Plot tests
 * open a plot window, click it to draw and move the mouse to get the read-out; sheet tests edit
 * lines in a data window and look at what reaches the shell's rows. The print tests put fake
 * printers behind the main window, script the answers to its message boxes and then examine the
 * recorded page or the windows left behind.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/printer.h"
#include "platform/qt_dialogs.h"
#include "platform/qt_export_dialog.h"
#include "platform/qt_file_dialogs.h"
#include "platform/recording_target.h"
#include "plotdata/param_sheet.h"
#include "render/colours.h"
#include "render/plot_driver.h"
#include "tests/app/gui_fixture.h"

namespace curvix {

namespace {

// The channels differ by 254 - 218 = 36, below the default spread of countColoured, so that count
// does not see this panel; the tests look for its exact colour instead.
constexpr Rgb kGraphPanel{253, 254, 218};    // brush 6
constexpr Rgb kReadoutPanel{255, 230, 255};  // brush 2
constexpr Rgb kGraph1{255, 0, 255};          // pen 13

// Plot windows are made larger than they open, so that the panels have room for their pixels.
constexpr int kPlotWidth = 400, kPlotHeight = 300;

class MainWindowTest : public GuiTest {
 protected:
  // Each call chooses Screen again, which opens another plot window and leaves an earlier one
  // open.
  PopupWindow* openPlot() { return openPlotOf(kPlotWidth, kPlotHeight); }
  static QRect graphArea(const QImage& image) { return percentArea(image, 10, 75, 20, 81); }
  // In a 400 by 300 image this is columns 308 to 391 and rows 30 to 95, to the right of the graph
  // area, which ends at column 299.
  static QRect readoutArea(const QImage& image) { return percentArea(image, 77, 98, 68, 90); }
  static QPoint middle(QWidget* window) { return window->rect().center(); }
};

// Titles and entries are compared with their ampersands, so a changed mnemonic fails the test as
// well as a changed word or order.
TEST_F(MainWindowTest, MenuBarHoldsTheCommandsInOrder) {
  EXPECT_EQ(main->windowTitle(), "curvix");
  const QList<QAction*> bar = main->menuBar()->actions();
  ASSERT_EQ(bar.size(), 4);
  const char* titles[] = {"E&xit", "&Data", "&Plot", "&Help"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bar[i]->text(), titles[i]);
  // Exit and Help are commands on the bar itself.
  EXPECT_EQ(bar[0]->menu(), nullptr);
  // Each action carries its command's number in its data, and the entries below are checked by
  // that number too.
  EXPECT_EQ(bar[0]->data().toInt(), static_cast<int>(MenuCommand::Exit));
  EXPECT_EQ(bar[3]->menu(), nullptr);
  EXPECT_EQ(bar[3]->data().toInt(), static_cast<int>(MenuCommand::Help));

  struct Item {
    const char* text;
    int id;  // 0: a separator
  };
  const std::vector<Item> data = {{"&Fdata", 30},
                                  {"", 0},
                                  {"&Gdata", 40},
                                  {"", 0},
                                  {"&Open sheets...", 41},
                                  {"&Save sheets", 42},
                                  {"Save sheets &as...", 43},
                                  {"", 0},
                                  {"&Undo", 44},
                                  {"&Redo", 45}};
  const std::vector<Item> plot = {
      {"&Screen", 50},   {"&Print", 60},        {"", 0}, {"&Export...", 70},
      {"", 0},           {"E&xact curves", 80}, {"", 0}, {"Zoom &in", 51},
      {"Zoom &out", 52}, {"&Fit to curves", 53}};
  const std::pair<QAction*, std::vector<Item>> menus[] = {{bar[1], data}, {bar[2], plot}};
  for (const auto& [entry, items] : menus) {
    SCOPED_TRACE(entry->text().toStdString());
    ASSERT_NE(entry->menu(), nullptr);
    const QList<QAction*> actions = entry->menu()->actions();
    // The sizes must agree before the loop indexes both lists by the same position.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(actions[i]->isSeparator(), items[i].id == 0);
      // A separator has neither text nor a command to compare.
      if (items[i].id == 0) continue;
      EXPECT_EQ(actions[i]->text(), items[i].text);
      EXPECT_EQ(actions[i]->data().toInt(), items[i].id);
    }
  }
}

// Each shortcut chooses its entry from every window of the program: the main window, a plot
// window and a data window's list and edit box. The menus show it beside the entry's text, which
// stays.
TEST_F(MainWindowTest, ShortcutsChooseTheirEntriesFromEveryWindow) {
  // Both hooks answer with nothing chosen, an empty path and false, so the file and export entries
  // can be triggered without picking a file.
  setFileDialogHook([](QFileDialog&) { return QString(); });
  setExportDialogHook([](QString&, ExportFormat&, int&) { return false; });
  struct Case {
    const char* keys;
    MenuCommand command;
    const char* text;
  };
  const Case kCases[] = {
      {"Ctrl+O", MenuCommand::OpenSheets, "&Open sheets..."},
      {"Ctrl+S", MenuCommand::SaveSheets, "&Save sheets"},
      {"Ctrl+Shift+S", MenuCommand::SaveSheetsAs, "Save sheets &as..."},
      {"Ctrl+P", MenuCommand::Print, "&Print"},
      {"Ctrl+E", MenuCommand::Export, "&Export..."},
      {"Ctrl+Q", MenuCommand::Exit, "E&xit"},
  };
  choose(MenuCommand::Fdata);
  QWidget* list = dataWindow(MenuCommand::Fdata)->controls().list();
  QWidget* edit = dataWindow(MenuCommand::Fdata)->controls().edit();
  QWidget* plot = openPlot();
  // The list and the edit box share one top-level window but hold the focus in turn, which shows
  // that neither of them swallows the keys.
  QWidget* const windows[] = {main.get(), plot, list, edit};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.keys);
    QAction* action = main->commandAction(c.command);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(c.keys)));
    EXPECT_EQ(action->text(), c.text);
    // Exit is tried last, and once: it ends the program. Under the X11 key scheme a line edit
    // takes Ctrl+E itself, for the end of the line.
    for (QWidget* window : windows) {
      if (c.command == MenuCommand::Exit && window != plot) continue;
      if (c.command == MenuCommand::Export && window == edit) continue;
      SCOPED_TRACE(window->window()->windowTitle().toStdString());
      window->activateWindow();
      window->setFocus();
      // Activation is up to the window system and may come later than the call, and a shortcut is
      // matched against the active window, so the keys wait for it.
      ASSERT_TRUE(
          QTest::qWaitFor([&] { return QApplication::activeWindow() == window->window(); }));
      // A spy is made anew for each window, so the count is that of one key press: 0 would be a
      // shortcut not reached, 2 a command run twice.
      QSignalSpy chosen(action, &QAction::triggered);
      QTest::keySequence(window, action->shortcut());
      QApplication::processEvents();
      EXPECT_EQ(chosen.count(), 1);
    }
  }
  // The code is set by the one Ctrl+Q sent from the plot window; until an exit it is -1.
  EXPECT_EQ(main->quitCode(), 0);
  // Fdata, Gdata, Screen and Help have none.
  for (MenuCommand none :
       {MenuCommand::Fdata, MenuCommand::Gdata, MenuCommand::Screen, MenuCommand::Help}) {
    EXPECT_TRUE(main->commandAction(none)->shortcut().isEmpty());
  }
  // The fixture's TearDown clears only the message box hook, so these two are removed here, or
  // they would stay for the tests that follow.
  setFileDialogHook({});
  setExportDialogHook({});
}

// Both kinds of popup are checked against the same position and size, although the second opens
// while the first is still there.
TEST_F(MainWindowTest, PopupsOpenOwnedAtTheSamePlace) {
  choose(MenuCommand::Fdata);
  choose(MenuCommand::Screen);
  const struct {
    WindowHandle handle;
    const char* title;
  } popups[] = {{shell->fdataWindow, "fdata"}, {shell->plotWindow, "plot"}};
  for (const auto& p : popups) {
    SCOPED_TRACE(p.title);
    PopupWindow* window = main->popup(p.handle);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), p.title);
    // A widget with a parent is normally embedded in it; this one must be a window of its own and
    // still belong to the main window, which then deletes it.
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), main.get());
    EXPECT_EQ(window->pos(), QPoint(30, 50));
    EXPECT_EQ(window->size(), QSize(200, 200));
  }
}

TEST_F(MainWindowTest, HelpBoxShowsTheTextInColumnsWithOneOkButton) {
  QMessageBox::StandardButtons buttons;
  QString title, text;
  // This replaces the fixture's scripted hook for the rest of the test, so nothing is added to the
  // box list here; TearDown clears whichever hook is set.
  setMessageBoxHook([&](QMessageBox& box) {
    title = box.windowTitle();
    text = box.text();
    buttons = box.standardButtons();
    return QMessageBox::Ok;
  });
  choose(MenuCommand::Help);
  EXPECT_EQ(title, "Curvix ");
  EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

  // Every line is a row of one table, the part before its tab in the first column.
  QTextDocument document;
  // The box's text is parsed as rich text again, so the check is on the table a reader sees and
  // not on the way its markup is written.
  document.setHtml(text);
  QTextTable* table = nullptr;
  for (QTextFrame* frame : document.rootFrame()->childFrames()) {
    // The cast gives null for a frame that is not a table, so the loop ends at the first table and
    // leaves the pointer null if there is none.
    if ((table = qobject_cast<QTextTable*>(frame))) break;
  }
  ASSERT_NE(table, nullptr);
  const QStringList lines = QString::fromLatin1(helpText).split('\n');
  // Empty lines count here, since they take up a row of the table too; they are skipped only when
  // the cell texts are compared.
  ASSERT_EQ(table->rows(), lines.size());
  ASSERT_EQ(table->columns(), 2);
  int written = 0;
  for (int row = 0; row < table->rows(); ++row) {
    const QString& line = lines[row];
    const qsizetype tab = line.indexOf('\t');
    const QString left = table->cellAt(row, 0).firstCursorPosition().block().text();
    const QString right = table->cellAt(row, 1).firstCursorPosition().block().text();
    if (line.isEmpty()) continue;
    ++written;
    // A line without a tab stands whole in the first column and leaves the second empty; otherwise
    // the tab itself appears in neither.
    EXPECT_EQ(left, tab < 0 ? line : line.left(tab));
    EXPECT_EQ(right, tab < 0 ? QString() : line.mid(tab + 1));
  }
  // Counting the lines with text makes sure that the loop has compared something and that the help
  // text keeps its length.
  EXPECT_EQ(written, 14);
}

TEST_F(MainWindowTest, ClickPlotsAndMouseMoveDrawsTheReadout) {
  PopupWindow* plot = openPlot();
  ASSERT_NE(plot, nullptr);
  QImage image = grabbed(plot);
  EXPECT_EQ(countColoured(image, image.rect()), 0) << "a new plot window is white";

  click(plot, middle(plot));
  image = grabbed(plot);
  const QRect graph = graphArea(image);
  // More than half is asked for, not all, because the curves and whatever else is drawn there
  // cover part of the panel. At 400 by 300 the area has 260 * 183 = 47580 pixels, so over 23790
  // must match.
  EXPECT_GT(countColour(image, graph, kGraphPanel), graph.width() * graph.height() / 2);
  EXPECT_GT(countColour(image, graph, kGraph1), 100);
  // The click alone draws no read-out; its panel appears with the first mouse move over a finished
  // plot.
  EXPECT_EQ(countColour(image, readoutArea(image), kReadoutPanel), 0);

  moveMouse(plot, QPoint(150, 150));
  image = grabbed(plot);
  const QRect readout = readoutArea(image);
  EXPECT_GT(countColour(image, readout, kReadoutPanel), readout.width() * readout.height() / 2);
}

TEST_F(MainWindowTest, ResizeStopsTheReadoutUntilTheNextClick) {
  PopupWindow* plot = openPlot();
  click(plot, middle(plot));
  plot->resize(kPlotWidth + 20, kPlotHeight);
  QApplication::processEvents();
  // A plotted value of 0 marks that there is no plot to read from, which is why the mouse move
  // below leaves the window white.
  EXPECT_EQ(shell->plot.plotted, 0);
  QImage image = grabbed(plot);
  EXPECT_EQ(countColoured(image, image.rect()), 0) << "a resize leaves the window white";

  moveMouse(plot, QPoint(150, 150));
  image = grabbed(plot);
  EXPECT_EQ(countColoured(image, image.rect()), 0);

  // A click at the new size plots again and so brings the read-out back with the next move.
  click(plot, middle(plot));
  moveMouse(plot, QPoint(150, 150));
  image = grabbed(plot);
  EXPECT_EQ(image.size(), QSize(kPlotWidth + 20, kPlotHeight));
  const QRect readout = readoutArea(image);
  EXPECT_GT(countColour(image, readout, kReadoutPanel), readout.width() * readout.height() / 2);
}

// The shell keeps one current surface, and opening the second window gives it to that one. The
// first window stays open, but a click in it draws nothing.
TEST_F(MainWindowTest, OnlyTheSecondOfTwoPlotWindowsPlots) {
  PopupWindow* first = openPlot();
  PopupWindow* second = openPlot();
  ASSERT_NE(first, second);
  click(first, middle(first));
  EXPECT_EQ(countColoured(grabbed(first), first->rect()), 0);
  click(second, middle(second));
  QImage image = grabbed(second);
  EXPECT_GT(countColour(image, graphArea(image), kGraph1), 100);
}

TEST_F(MainWindowTest, EditedFormulaReachesTheNextPlot) {
  choose(MenuCommand::Fdata);
  PopupWindow* fdata = dataWindow(MenuCommand::Fdata);
  ASSERT_NE(fdata, nullptr);
  QListWidget* list = fdata->controls().list();
  QLineEdit* edit = fdata->controls().edit();
  ASSERT_EQ(list->count(), 11);
  // A sheet opens with its first line selected and already loaded into the edit box.
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(edit->text().toStdString(), "a    = 1");

  QListWidgetItem* y1 = list->item(6);
  // A double-click as the user makes it: the first click selects, the second opens.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(y1).center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                     list->visualItemRect(y1).center());
  EXPECT_EQ(edit->text().toStdString(), "y1   = sin(a*x)");
  edit->selectAll();
  // The typed text goes into the list's line at once, while the shell's row keeps the old formula
  // until the button is pressed.
  QTest::keyClicks(edit, "y1   = 1.5");
  EXPECT_EQ(list->item(6)->text().toStdString(), "y1   = 1.5");
  EXPECT_STREQ(shell->fdata.rows[kFdataY1].line, "y1   = sin(a*x)")
      << "only \"u\" stores the lines";

  QTest::mouseClick(fdata->controls().button(), Qt::LeftButton);
  EXPECT_STREQ(shell->fdata.rows[kFdataY1].line, "y1   = 1.5");

  PopupWindow* plot = openPlot();
  click(plot, middle(plot));
  // A constant curve: every pixel of graph 1's colour in the graph panel lies in one row (the
  // legend's text is above the panel).
  const QImage image = grabbed(plot);
  const QRect graph = graphArea(image);
  int rows = 0;
  // Each pass counts in a strip one pixel high, so the result is the number of pixel rows the
  // curve touches. No row would mean no curve, and several a curve that is not flat.
  for (int y = graph.top(); y <= graph.bottom(); ++y) {
    if (countColour(image, QRect(graph.left(), y, graph.width(), 1), kGraph1) > 0) ++rows;
  }
  EXPECT_GE(rows, 1);
  EXPECT_LE(rows, 1);
}

// Enlarging a data window gives the list and the edit box the room; shrinking it gives them back
// their smallest size, the one the sheet's lines were laid out for. The edit box is tall enough
// for a line of its font in its frame.
TEST_F(MainWindowTest, DataWindowsGrowWithTheirWindow) {
  for (const MenuCommand command : {MenuCommand::Fdata, MenuCommand::Gdata}) {
    SCOPED_TRACE(static_cast<int>(command));
    choose(command);
    PopupWindow* window = dataWindow(command);
    ASSERT_NE(window, nullptr);
    QListWidget* list = window->controls().list();
    QLineEdit* edit = window->controls().edit();
    QPushButton* button = window->controls().button();
    // The button is the fixed point of the layout: its place is kept here and compared after the
    // window has grown.
    const QRect buttonPlace = button->geometry();
    EXPECT_GE(edit->height(), edit->sizeHint().height());
    EXPECT_LE(edit->geometry().bottom(), buttonPlace.top());

    window->resize(600, 500);
    QApplication::processEvents();
    const int margin = list->x();
    // A QRect made from two points includes both corners, and the last pixel of a 600 by 500
    // window is 599,499. With a margin of 10 the list would end at 589,489, so the gap at the
    // right and bottom equals the one at the left.
    EXPECT_EQ(list->geometry(),
              QRect(QPoint(margin, list->y()), QPoint(599 - margin, 499 - margin)));
    EXPECT_EQ(edit->x(), margin);
    EXPECT_EQ(edit->geometry().right(), 599 - margin);
    EXPECT_EQ(button->geometry(), buttonPlace);
    // Every line shows, the last one included.
    const QRect lastLine = list->visualItemRect(list->item(list->count() - 1));
    EXPECT_TRUE(list->viewport()->rect().contains(lastLine));

    // This is smaller than the sheet's own layout, so the controls must stop at their smallest
    // size and not shrink with the window.
    window->resize(60, 60);
    QApplication::processEvents();
    // The shell holds an editor only while its data window is open, so it is read here, before
    // anything closes the window.
    const DataWindow& editor =
        command == MenuCommand::Fdata ? *shell->fdataEditor : *shell->gdataEditor;
    const Rect& smallest = editor.smallest.listBox;
    // The layout's Rect stores edges and QRect takes a width and a height, hence the subtractions.
    EXPECT_EQ(list->geometry(), QRect(smallest.left, smallest.top, smallest.right - smallest.left,
                                      smallest.bottom - smallest.top));
    EXPECT_EQ(edit->width(), smallest.right - smallest.left);
    // The height is only bounded from below, as it follows the font and may exceed the height of
    // the original layout.
    EXPECT_GE(edit->height(), edit->sizeHint().height());
  }
}

// Data > Fdata or Gdata with that window open behind another brings it to the front with the
// focus, and opens no second one.
TEST_F(MainWindowTest, ChoosingAnOpenDataWindowBringsItToTheFront) {
  choose(MenuCommand::Fdata);
  choose(MenuCommand::Gdata);
  PopupWindow* fdata = dataWindow(MenuCommand::Fdata);
  PopupWindow* gdata = dataWindow(MenuCommand::Gdata);
  ASSERT_NE(fdata, nullptr);
  ASSERT_NE(gdata, nullptr);
  const struct {
    MenuCommand command;
    PopupWindow* window;
    PopupWindow* other;
  } cases[] = {{MenuCommand::Fdata, fdata, gdata}, {MenuCommand::Gdata, gdata, fdata}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window->windowTitle().toStdString());
    c.other->activateWindow();
    // The other window must really be active first; otherwise the check after the command could
    // pass without the command having done anything.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == c.other; }));
    // The handle is compared afterwards as well as the pointer, so a window closed and opened
    // again would be noticed.
    const WindowHandle handle = c.window->handle();
    choose(c.command);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == c.window; }, 1000));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // The focus may be on any control, as long as it is one inside the chosen window.
    EXPECT_EQ(QApplication::focusWidget()->window(), c.window);
    EXPECT_EQ(dataWindow(c.command), c.window);
    EXPECT_EQ(c.window->handle(), handle);
  }

  // A minimized one is shown again.
  fdata->showMinimized();
  QApplication::processEvents();
  ASSERT_TRUE(fdata->isMinimized());
  choose(MenuCommand::Fdata);
  EXPECT_FALSE(fdata->isMinimized());
  EXPECT_TRUE(fdata->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == fdata; }, 1000));
}

// Enter on a list line loads it into the edit box, as a double-click does: after a click, or
// after moving to the line with the arrow keys; the keypad's Enter does the same.
TEST_F(MainWindowTest, EnterOnAListLineLoadsIt) {
  choose(MenuCommand::Fdata);
  PopupWindow* fdata = dataWindow(MenuCommand::Fdata);
  ASSERT_NE(fdata, nullptr);
  QListWidget* list = fdata->controls().list();
  QLineEdit* edit = fdata->controls().edit();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(list->item(6)).center());
  EXPECT_EQ(edit->text().toStdString(), "a    = 1") << "a click only selects";
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(edit->text().toStdString(), "y1   = sin(a*x)");

  QTest::keyClick(list, Qt::Key_Up);
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_EQ(edit->text().toStdString(), "y1   = sin(a*x)");
  // The keypad's Enter is a different key code from Return and comes with its own modifier, so it
  // is sent separately.
  QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(edit->text().toStdString(), "e    = 1");
  // Typing now rewrites the line loaded.
  edit->selectAll();
  QTest::keyClicks(edit, "e    = 3");
  EXPECT_EQ(list->item(4)->text().toStdString(), "e    = 3");
  // The line loaded earlier must stay as it was: typing follows the last line loaded.
  EXPECT_EQ(list->item(6)->text().toStdString(), "y1   = sin(a*x)");
}

TEST_F(MainWindowTest, ClosingADataWindowKeepsTheEdits) {
  choose(MenuCommand::Gdata);
  PopupWindow* gdata = dataWindow(MenuCommand::Gdata);
  ASSERT_NE(gdata, nullptr);
  QLineEdit* edit = gdata->controls().edit();
  edit->selectAll();
  QTest::keyClicks(edit, "x0        = -5");
  // The handle is taken before closing, because the window must not be used afterwards.
  const WindowHandle closed = gdata->handle();
  gdata->close();
  QApplication::processEvents();
  // Nobody pressed the button here: closing the window writes the edited lines back by itself, and
  // then the editor is dropped.
  EXPECT_STREQ(shell->gdata.rows[kGdataX0].value, "-5");
  EXPECT_FALSE(shell->gdataEditor);

  choose(MenuCommand::Gdata);
  PopupWindow* again = dataWindow(MenuCommand::Gdata);
  ASSERT_NE(again, nullptr);
  // Reopening makes a new window with a new handle, filled from the stored rows, so the edit shows
  // again.
  EXPECT_NE(again->handle(), closed);
  EXPECT_EQ(again->controls().list()->item(0)->text().toStdString(), "x0        = -5");
}

TEST_F(MainWindowTest, ExitWithBothDataWindowsOpenWritesBothBackAndEndsWithZero) {
  choose(MenuCommand::Fdata);
  choose(MenuCommand::Gdata);
  QLineEdit* fdataEdit = dataWindow(MenuCommand::Fdata)->controls().edit();
  QLineEdit* gdataEdit = dataWindow(MenuCommand::Gdata)->controls().edit();
  fdataEdit->selectAll();
  QTest::keyClicks(fdataEdit, "a    = 2");
  gdataEdit->selectAll();
  QTest::keyClicks(gdataEdit, "x0        = 1");

  // The trigger is queued and so runs inside the event loop started below. Called directly, it
  // would ask for the end before there was a loop to end.
  QTimer::singleShot(0, main.get(), [this] { main->commandAction(MenuCommand::Exit)->trigger(); });
  // The loop is bounded in case Exit never ends it.
  QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
  const int code = QApplication::exec();
  // A code of 99 would mean that the time limit ended the loop and not the Exit command.
  EXPECT_EQ(code, 0);
  EXPECT_EQ(main->quitCode(), 0);
  EXPECT_FALSE(main->isVisible());
  // Neither sheet was stored by hand, so both values come from the write-back on the way out,
  // which has to cover the two windows and not only the active one.
  EXPECT_STREQ(shell->fdata.rows[kFdataA].value, "2");
  EXPECT_STREQ(shell->gdata.rows[kGdataX0].value, "1");
  EXPECT_FALSE(shell->fdataEditor);
  EXPECT_FALSE(shell->gdataEditor);
}

TEST_F(MainWindowTest, ClosingTheMainWindowTakesTheExitPath) {
  choose(MenuCommand::Fdata);
  QLineEdit* edit = dataWindow(MenuCommand::Fdata)->controls().edit();
  edit->selectAll();
  QTest::keyClicks(edit, "a    = 7");
  // No event loop is running, so the write-back and the exit code must both be complete when close
  // returns.
  main->close();
  EXPECT_EQ(main->quitCode(), 0);
  EXPECT_STREQ(shell->fdata.rows[kFdataA].value, "7");
}

// A printer that keeps its one page as a trace.
class FakePrintJob : public PrintJob {
 public:
  // The job owns neither the page nor the counter. Both belong to the printers object, so a test
  // can still read them after the job is gone.
  FakePrintJob(RecordingTarget& page, int* finished) : page(page), finished_(finished) {}
  DrawTarget& target() override { return page; }
  Size pageSize() override { return Size{2400, 3300}; }
  bool finish() override {
    ++*finished_;
    return true;
  }
  RecordingTarget& page;

 private:
  int* finished_;
};

// Stands in for the system's printers. An empty name means there is no default printer, and the
// page and counters collect over all jobs without being reset between them.
class FakePrinters : public Printers {
 public:
  bool defaultPrinterName(char* buffer, int size) override {
    if (name.empty()) return false;
    std::snprintf(buffer, size, "%s", name.c_str());
    return true;
  }
  std::unique_ptr<PrintJob> startJob(const char* printerName) override {
    // The name is noted before the printer is opened, so an attempt that fails is listed too; an
    // empty list means that no job was even tried.
    jobsFor.push_back(printerName);
    if (!opens) return nullptr;
    return std::make_unique<FakePrintJob>(page, &finished);
  }
  std::string name = "Office";
  bool opens = true;  // false: the printer cannot be opened
  std::vector<std::string> jobsFor;
  RecordingTarget page;  // what every job drew
  int finished = 0;
};

class PrintCommandTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The main window gets a pointer to the fixture's member, which outlives it: TearDown ends the
    // window before the fixture itself is destroyed.
    main->usePrinters(&fake);
  }
  FakePrinters fake;
};

TEST_F(PrintCommandTest, AsksThenPrintsOnePageOnTheDefaultPrinter) {
  // One answer for each box in the order they appear: the printer, the colour question and the
  // closing note.
  answers = {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Ok};
  choose(MenuCommand::Print);
  EXPECT_EQ(boxes, QStringList({"Shall we print to |Office", "Notice|Colour ?",
                                "Note|Printing is Finished"}));
  ASSERT_EQ(fake.jobsFor, std::vector<std::string>{"Office"});
  EXPECT_EQ(fake.finished, 1);
  EXPECT_FALSE(shell->currentSurface);
  // The whole plot went onto the page with the wide pens.
  int lines = 0, widePens = 0;
  for (const DrawRecord& record : fake.page.records()) {
    if (record.op == DrawOp::LineTo) ++lines;
    // Only pen records with 3 in this field count as wide.
    if (record.op == DrawOp::Pen && record.b == 3) ++widePens;
  }
  EXPECT_GT(lines, 500);
  EXPECT_GT(widePens, 0);
  // Nothing of the print reached the main window's client area.
  const QImage image = grabbed(main->canvas());
  EXPECT_EQ(countColoured(image, image.rect()), 0);
}

TEST_F(PrintCommandTest, DecliningDrawsThePlotOnTheMainWindow) {
  answers = {QMessageBox::No};
  choose(MenuCommand::Print);
  // Declining ends the questions: neither the colour box nor a closing note follows.
  EXPECT_EQ(boxes, QStringList({"Shall we print to |Office"}));
  EXPECT_TRUE(fake.jobsFor.empty());
  const QImage image = grabbed(main->canvas());
  // The graph area is a share of whatever image it is given, so the same percentages find the
  // panel in the main window's canvas.
  EXPECT_GT(countColour(image, graphArea(image), kGraph1), 100);
}

// A declined print draws onto the main window, whose surface replaces the plot window's: the
// older plot window no longer plots, and a new one does.
TEST_F(PrintCommandTest, AfterADeclinedPrintTheOlderPlotWindowIsInert) {
  PopupWindow* plot = openPlot();
  click(plot, middle(plot));
  const QImage before = grabbed(plot);
  answers = {QMessageBox::No};
  choose(MenuCommand::Print);
  // The click and the move would each change an active plot window, by plotting anew and by
  // drawing the read-out. The whole image is compared, so neither may leave a trace.
  click(plot, QPoint(20, 20));
  moveMouse(plot, QPoint(150, 150));
  EXPECT_EQ(grabbed(plot), before);
  EXPECT_FALSE(shell->currentSurface);

  PopupWindow* fresh = openPlot();
  click(fresh, middle(fresh));
  QImage image = grabbed(fresh);
  EXPECT_GT(countColour(image, graphArea(image), kGraph1), 100);
}

// A print that ends with a note before anything was printed leaves the plot window as it was:
// its plot takes the read-out, and after a resize has erased it a click plots again.
TEST_F(PrintCommandTest, APrintEndingWithANoteLeavesThePlotWindowWorking) {
  struct Case {
    const char* what;
    const char* printer;  // the default printer's name; empty for none
    bool opens;
    QList<QMessageBox::StandardButton> answers;
    const char* note;
  };
  // The two cases stop at different points: without a printer the note is the only box, while a
  // printer that fails to open is found out after both questions were answered Yes.
  const Case kCases[] = {
      {"no default printer", "", true, {QMessageBox::Ok}, "Note|No default printer is set up"},
      {"a printer that cannot be opened",
       "Office",
       false,
       {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Ok},
       "Note|The printer could not be opened; nothing was printed"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    fake.name = c.printer;
    fake.opens = c.opens;
    // Each pass works on a plot window of its own, so the second case does not depend on the state
    // the first left behind.
    PopupWindow* plot = openPlot();
    click(plot, middle(plot));
    // The list is emptied so that the last box below is sure to come from this pass.
    boxes.clear();
    answers = c.answers;
    choose(MenuCommand::Print);
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.last(), c.note);
    EXPECT_EQ(fake.finished, 0);

    // The read-out needs both a finished plot and the window's surface, so its panel shows that
    // the failed print has taken neither away.
    moveMouse(plot, QPoint(150, 150));
    QImage image = grabbed(plot);
    const QRect readout = readoutArea(image);
    EXPECT_GT(countColour(image, readout, kReadoutPanel), readout.width() * readout.height() / 2);

    plot->resize(kPlotWidth + 20, kPlotHeight);
    QApplication::processEvents();
    // The window must be white before the click, or the curve found afterwards could be the one
    // from the earlier plot.
    ASSERT_EQ(countColoured(grabbed(plot), plot->rect()), 0);
    click(plot, middle(plot));
    image = grabbed(plot);
    EXPECT_GT(countColour(image, graphArea(image), kGraph1), 100);
  }
}

TEST_F(PrintCommandTest, WithoutADefaultPrinterNothingIsPrinted) {
  PopupWindow* plot = openPlot();
  click(plot, middle(plot));
  const QImage before = grabbed(plot);
  fake.name.clear();
  choose(MenuCommand::Print);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0], "Note|No default printer is set up");
  // The printer is not even asked for a job when there is no name to ask for.
  EXPECT_TRUE(fake.jobsFor.empty());
  // The note is the whole answer: nothing was drawn into either window.
  const QImage image = grabbed(main->canvas());
  EXPECT_EQ(countColoured(image, image.rect()), 0);
  // The image is compared whole, so a plot redrawn or erased by the command would show.
  EXPECT_EQ(grabbed(plot), before);
}

}  // namespace

}  // namespace curvix
