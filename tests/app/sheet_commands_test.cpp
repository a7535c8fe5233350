/*
 * Drives the sheet commands through the test application's own windows, menu choice by menu
 * choice. A test queues the paths that file dialogs are to return in `chosen` and the buttons that
 * message boxes are to return in `answers`, then chooses a command. Both queues must be filled
 * before the command, because the dialogs and boxes come up while it runs. Afterwards the test
 * compares the recorded dialogs and boxes, the shell's two sheets, the file in use and the files
 * in a scratch folder.
 */
#include "app/sheet_commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextBoundaryFinder>
#include <fstream>
#include <string>

#include "platform/qt_dialogs.h"
#include "platform/qt_file_dialogs.h"
#include "plotdata/param_sheet.h"
#include "plotdata/sheet_file.h"
#include "tests/app/gui_fixture.h"
#include "tests/fifo_writers.h"
#include "tests/scratch_folder.h"

namespace curvix {

namespace {

constexpr const char kHead[] = "# curvix sheets 1\n";

class SheetCommandsTest : public GuiTest {
 protected:
  void SetUp() override {
    // Takes the user's place at each file dialog. A path is taken from the front of the queue; an
    // empty queue gives an empty string, which the commands treat as a cancelled dialog.
    setFileDialogHook([this](QFileDialog& dialog) {
      // Each record reads title|filters|mode, for example "Save sheets as|Curvix sheets
      // (*.curvix)|save", so one comparison checks all three and the number of dialogs as well.
      dialogs << QStringLiteral("%1|%2|%3")
                     .arg(dialog.windowTitle(), dialog.nameFilters().join(QLatin1Char(';')),
                          dialog.acceptMode() == QFileDialog::AcceptSave ? "save" : "open");
      // takeFirst() needs a non-empty list, hence the check before it.
      return chosen.isEmpty() ? QString() : chosen.takeFirst();
    });
    GuiTest::SetUp();
  }
  // The hook captures this fixture, so it has to be removed before the fixture goes away. The base
  // class is taken down first, with the hook still in place.
  void TearDown() override {
    GuiTest::TearDown();
    setFileDialogHook({});
  }

  std::string at(const char* name) const { return scratch.at(name); }
  static std::string contents(const std::string& path) { return fileContents(path); }
  static void put(const std::string& path, const std::string& text) { putFile(path, text); }
  // Builds the expected text with the program's own formatter, so the tests compare what was saved
  // without repeating the file's layout here.
  static std::string defaultsText() {
    ParamSheet fdata, gdata;
    defaultSheets(fdata, gdata);
    return formatSheetFile(fdata, gdata);
  }

  // Opens the fdata window and types `line` over its line `index`, without storing it.
  QLineEdit* typeInFdata(int index, const char* line) {
    choose(MenuCommand::Fdata);
    PopupWindow* window = dataWindow(MenuCommand::Fdata);
    QListWidget* list = window->controls().list();
    // Selects the row first, then emits the double-click signal by hand, since no mouse event is
    // sent.
    list->setCurrentRow(index);
    emit list->itemDoubleClicked(list->item(index));
    // Replaces the whole text of the edit box. The events are then processed so that callers see
    // the windows after they have reacted to the new line.
    window->controls().edit()->setText(QString::fromLatin1(line));
    QApplication::processEvents();
    return window->controls().edit();
  }
  // The quit code stays at -1 until the program is told to end; a completed Exit makes it 0.
  bool running() const { return main->quitCode() == -1; }

  ScratchFolder scratch;
  QStringList dialogs;
  // Used up from the front, one path for each dialog. A path left over would answer the next
  // dialog, so tests add paths just before the command that needs them.
  QStringList chosen;
};

TEST_F(SheetCommandsTest, SaveWithoutAFileAsksForOneAndWritesBothSheets) {
  chosen << QString::fromStdString(at("plot.curvix"));
  choose(MenuCommand::SaveSheets);
  EXPECT_EQ(dialogs, QStringList{"Save sheets as|Curvix sheets (*.curvix)|save"});
  EXPECT_EQ(contents(at("plot.curvix")), defaultsText());
  EXPECT_EQ(shell->sheetFile, at("plot.curvix"));

  // Now the file is in use: Save writes it without asking, with the lines of an open data
  // window as they stand, as "u" would store them.
  typeInFdata(5, "nf   = 3");
  choose(MenuCommand::SaveSheets);
  EXPECT_EQ(dialogs.size(), 1);
  // The newlines on both sides make this match a complete line; without the last one, "nf   = 30"
  // would pass too.
  EXPECT_NE(contents(at("plot.curvix")).find("\nnf   = 3\n"), std::string::npos);
  // Saving also stores the typed line in the sheet itself, not just in the file.
  EXPECT_STREQ(shell->fdata.rows[kFdataNf].value, "3");
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(SheetCommandsTest, SaveAsAlwaysAsksAndACancelledDialogSavesNothing) {
  // One path for two commands: the second Save As finds the queue empty and counts as cancelled,
  // so one.curvix must remain the file in use until the third command gets two.curvix.
  chosen << QString::fromStdString(at("one.curvix"));
  choose(MenuCommand::SaveSheetsAs);
  choose(MenuCommand::SaveSheetsAs);  // cancelled
  EXPECT_EQ(dialogs.size(), 2);
  EXPECT_EQ(shell->sheetFile, at("one.curvix"));
  chosen << QString::fromStdString(at("two.curvix"));
  choose(MenuCommand::SaveSheetsAs);
  EXPECT_EQ(contents(at("two.curvix")), defaultsText());
  EXPECT_EQ(shell->sheetFile, at("two.curvix"));
}

TEST_F(SheetCommandsTest, FailedSaveNamesTheFileAndKeepsTheFileInUse) {
  // The folder "missing" is never created, so opening the file for writing fails with the system's
  // "No such file or directory".
  chosen << QString::fromStdString(at("missing/plot.curvix"));
  choose(MenuCommand::SaveSheets);
  EXPECT_EQ(boxes, QStringList{QString::fromStdString(
                       "curvix|Cannot save the sheets: " + at("missing/plot.curvix") +
                       ": No such file or directory")});
  // No file was in use before, and the path that could not be written must not become the one in
  // use.
  EXPECT_EQ(shell->sheetFile, "");
}

TEST_F(SheetCommandsTest, OpenReplacesBothSheetsAndRefillsOpenDataWindows) {
  put(at("damped.curvix"),
      std::string(kHead) + "[fdata]\nnf = 2\ny1 = exp(-x)*sin(a*x)\n[gdata]\ntitle = Damped\n");
  // The data window is opened before the file so that the test sees an open window being refilled,
  // not a new one being filled.
  choose(MenuCommand::Fdata);
  setRowLine(shell->gdata.rows[kGdataX1], "x1        = 99");  // not named: back to its default
  chosen << QString::fromStdString(at("damped.curvix"));
  choose(MenuCommand::OpenSheets);
  EXPECT_EQ(dialogs, QStringList{"Open sheets|Curvix sheets (*.curvix)|open"});
  // The edit of x1 above raised no question, because no file was in use yet.
  EXPECT_TRUE(boxes.isEmpty());
  // The file has a single space after y1, but the stored line has the name padded as the sheet's
  // other rows are.
  EXPECT_STREQ(shell->fdata.rows[kFdataY1].line, "y1   = exp(-x)*sin(a*x)");
  EXPECT_STREQ(shell->gdata.rows[kGdataTitle].value, "Damped");
  EXPECT_STREQ(shell->gdata.rows[kGdataX1].value, "10");
  QListWidget* list = dataWindow(MenuCommand::Fdata)->controls().list();
  ASSERT_EQ(list->count(), 11);
  EXPECT_EQ(list->item(5)->text(), "nf   = 2");
  EXPECT_EQ(list->item(6)->text(), "y1   = exp(-x)*sin(a*x)");
  // After the refill the edit box shows the first row, "a    = 1", which the file does not name
  // and which therefore has its default.
  EXPECT_EQ(dataWindow(MenuCommand::Fdata)->controls().edit()->text(), "a    = 1");
  EXPECT_EQ(shell->sheetFile, at("damped.curvix"));
  // Nothing changed since: Exit asks nothing.
  choose(MenuCommand::Exit);
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(main->quitCode(), 0);
}

TEST_F(SheetCommandsTest, BadFileIsReportedAndChangesNothing) {
  put(at("bad.curvix"), std::string(kHead) + "[fdata]\nnf = 2\nz1 = 3\n");
  setRowLine(shell->fdata.rows[kFdataY1], "y1   = cos(x)");
  // Copied after the edit of y1, so the later comparison also shows that an edit made before the
  // failed open survives it.
  const ParamSheet before = shell->fdata;
  chosen << QString::fromStdString(at("bad.curvix"));
  choose(MenuCommand::OpenSheets);
  EXPECT_EQ(boxes, QStringList{QString::fromStdString("curvix|" + at("bad.curvix") +
                                                      ":4: unknown row \"z1\"")});
  EXPECT_TRUE(sameSheet(shell->fdata, before));
  EXPECT_EQ(shell->sheetFile, "");
}

// The line a message quotes stays whole however the box wraps the message: the text shown offers
// no line break between its quotes, and reads as the message does.
TEST_F(SheetCommandsTest, TheQuotedLineOfAnOpenErrorIsOneUnbreakablePiece) {
  // Each `line` lacks an equals sign, which makes it fail as a row and be quoted in the message.
  struct Case {
    const char* line;
    const char* reads;  // the quoted line as it shows
  };
  const Case kCases[] = {
      {"c     1", "c     1"},
      {"y1   sin(x)-cos(x)/2 + |x|", "y1   sin(x)-cos(x)/2 + |x|"},
      {"title \"A b\"", "title \"A b\""},
      {"a\tb", "a\\tb"},  // a tab shows escaped, as every control character of a quote does
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    // Emptied on each round so that boxes[0] belongs to the current case.
    boxes.clear();
    put(at("bad.curvix"), std::string(kHead) + "[fdata]\n" + c.line + "\n");
    chosen << QString::fromStdString(at("bad.curvix"));
    choose(MenuCommand::OpenSheets);
    ASSERT_EQ(boxes.size(), 1);
    // A recorded box reads title|text. The first bar ends the title; later ones can belong to the
    // quoted line, as in the case with |x|.
    const QString shown = boxes[0].mid(boxes[0].indexOf('|') + 1);
    QString read = shown;
    // The shown text is kept together by word joiners (U+2060) and no-break spaces. Taking out the
    // former and turning the latter into plain spaces gives back the readable message.
    read.remove(QChar(0x2060)).replace(QChar::Nbsp, QLatin1Char(' '));
    EXPECT_EQ(read.toStdString(),
              at("bad.curvix") + ":3: expected a row as NAME = VALUE, not \"" + c.reads + "\"");
    // The outermost quotes are wanted: the line title "A b" has quotes of its own between them.
    const qsizetype open = shown.indexOf('"'), close = shown.lastIndexOf('"');
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, shown);
    // A boundary at position n is a break before character n. With quotes at 10 and 18, breaks at
    // 11 to 18 would split the piece, while 10, before the opening quote, and 19, after the
    // closing one, are allowed. The loop's variable hides the fixture's at() inside the loop.
    for (qsizetype at = breaks.toNextBoundary(); at != -1; at = breaks.toNextBoundary()) {
      EXPECT_FALSE(at > open && at <= close)
          << "a break at " << at << " in " << shown.toStdString();
    }
  }
}

// Without a file in use the program ends as it always did: no question, whatever was edited.
TEST_F(SheetCommandsTest, ExitWithoutAFileInUseAsksNothing) {
  typeInFdata(0, "a    = 7");
  choose(MenuCommand::Exit);
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(main->quitCode(), 0);
  EXPECT_STREQ(shell->fdata.rows[kFdataA].line, "a    = 7");  // stored back on the way out
}

// A line typed into a data window but not yet stored counts as a change.
TEST_F(SheetCommandsTest, ExitWithUnsavedChangesAsks) {
  // The file holds the defaults, so after opening it the typed line is the sole difference between
  // the sheets and the file.
  put(at("plot.curvix"), defaultsText());
  chosen << QString::fromStdString(at("plot.curvix"));
  choose(MenuCommand::OpenSheets);
  typeInFdata(0, "a    = 7");
  const QString question =
      QString::fromStdString("curvix|Save changes to " + at("plot.curvix") + "?");

  answers << QMessageBox::Cancel;
  choose(MenuCommand::Exit);
  EXPECT_EQ(boxes, QStringList{question});
  EXPECT_TRUE(running());
  EXPECT_TRUE(main->isVisible());
  EXPECT_NE(dataWindow(MenuCommand::Fdata), nullptr);
  EXPECT_STREQ(shell->fdata.rows[kFdataA].line, "a    = 1");  // Cancel stores nothing

  answers << QMessageBox::Cancel;
  // Closing the window must lead to the same question as Exit, and Cancel must stop it there too.
  main->close();  // the close box
  EXPECT_EQ(boxes.size(), 2);
  EXPECT_TRUE(running());

  answers << QMessageBox::Discard;
  choose(MenuCommand::Exit);
  EXPECT_EQ(boxes.size(), 3);
  EXPECT_EQ(main->quitCode(), 0);
  // Discard ends the program without writing, so the file still holds the defaults.
  EXPECT_EQ(contents(at("plot.curvix")), defaultsText());
}

TEST_F(SheetCommandsTest, SaveAtExitWritesTheFileFirst) {
  chosen << QString::fromStdString(at("plot.curvix"));
  choose(MenuCommand::SaveSheetsAs);
  typeInFdata(5, "nf   = 4");
  answers << QMessageBox::Save;
  choose(MenuCommand::Exit);
  EXPECT_EQ(boxes.size(), 1);
  EXPECT_EQ(main->quitCode(), 0);
  ParamSheet fdata, gdata;
  std::string error;
  // Reads the file back through the parser, which shows that what was written at exit can be
  // opened again.
  ASSERT_TRUE(readSheetFile(at("plot.curvix").c_str(), fdata, gdata, error)) << error;
  EXPECT_STREQ(fdata.rows[kFdataNf].value, "4");
}

// A save that fails at the question keeps the program running, so nothing is lost.
TEST_F(SheetCommandsTest, FailedSaveAtExitKeepsTheProgramRunning) {
  chosen << QString::fromStdString(at("sub/plot.curvix"));
  ASSERT_EQ(mkdir(at("sub").c_str(), 0755), 0);
  choose(MenuCommand::SaveSheetsAs);
  // The first save has to succeed so that the file is in use. Removing the file and then its
  // folder, which rmdir() takes only when empty, makes the next save fail.
  ASSERT_EQ(unlink(at("sub/plot.curvix").c_str()), 0);
  ASSERT_EQ(rmdir(at("sub").c_str()), 0);
  typeInFdata(0, "a    = 2");
  answers << QMessageBox::Save;
  choose(MenuCommand::Exit);
  // Two boxes: the question, answered with Save, then the error from the save that failed.
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_TRUE(boxes[1].startsWith("curvix|Cannot save the sheets: "));
  EXPECT_TRUE(running());
}

TEST_F(SheetCommandsTest, OpenWithUnsavedChangesAsksFirst) {
  put(at("first.curvix"), defaultsText());
  put(at("second.curvix"), std::string(kHead) + "[fdata]\nnf = 5\n");
  chosen << QString::fromStdString(at("first.curvix"));
  choose(MenuCommand::OpenSheets);
  // Changes the sheet directly, with no data window open; that too must count as an unsaved
  // change.
  setRowLine(shell->fdata.rows[kFdataA], "a    = 3");

  chosen << QString::fromStdString(at("second.curvix"));
  answers << QMessageBox::Cancel;
  choose(MenuCommand::OpenSheets);
  EXPECT_EQ(boxes.size(), 1);
  EXPECT_STREQ(shell->fdata.rows[kFdataA].line, "a    = 3");
  EXPECT_EQ(shell->sheetFile, at("first.curvix"));

  // The cancelled round used up its path, since the dialog comes before the question, so the same
  // file is queued again.
  chosen << QString::fromStdString(at("second.curvix"));
  answers << QMessageBox::Save;
  choose(MenuCommand::OpenSheets);
  EXPECT_EQ(boxes.size(), 2);
  EXPECT_NE(contents(at("first.curvix")).find("\na    = 3\n"), std::string::npos);
  // The value 3 went into first.curvix. The file opened next does not name a, so the row is back
  // at its default of 1.
  EXPECT_STREQ(shell->fdata.rows[kFdataA].line, "a    = 1");
  EXPECT_STREQ(shell->fdata.rows[kFdataNf].value, "5");
  EXPECT_EQ(shell->sheetFile, at("second.curvix"));
}

// Reopening the file in use after saving at the question gives what was just saved.
TEST_F(SheetCommandsTest, ReopeningTheFileInUseAfterSavingGivesTheSavedSheets) {
  put(at("plot.curvix"), defaultsText());
  chosen << QString::fromStdString(at("plot.curvix"));
  choose(MenuCommand::OpenSheets);
  setRowLine(shell->fdata.rows[kFdataA], "a    = 3");
  // The file still has a = 1 when it is chosen, and Save at the question then writes a = 3 to the
  // same path. Applying the older contents would undo the save.
  chosen << QString::fromStdString(at("plot.curvix"));
  answers << QMessageBox::Save;
  choose(MenuCommand::OpenSheets);
  EXPECT_STREQ(shell->fdata.rows[kFdataA].line, "a    = 3");
}

// The file chosen is read once, before the question: what it held then is what is opened, even
// when it changes while the question is asked.
TEST_F(SheetCommandsTest, OpenReadsTheFileOnce) {
  put(at("first.curvix"), defaultsText());
  put(at("second.curvix"), std::string(kHead) + "[fdata]\nnf = 4\n");
  chosen << QString::fromStdString(at("first.curvix"));
  choose(MenuCommand::OpenSheets);
  setRowLine(shell->fdata.rows[kFdataA], "a    = 3");
  // Takes the place of the fixture's message box hook: it records the box in the same form, but
  // rewrites the chosen file from nf = 4 to nf = 5 before answering.
  setMessageBoxHook([this](QMessageBox& box) {
    boxes << box.windowTitle() + "|" + box.text();
    put(at("second.curvix"), std::string(kHead) + "[fdata]\nnf = 5\n");
    return QMessageBox::Discard;
  });
  chosen << QString::fromStdString(at("second.curvix"));
  choose(MenuCommand::OpenSheets);
  EXPECT_EQ(boxes.size(), 1);
  EXPECT_STREQ(shell->fdata.rows[kFdataNf].value, "4");
  EXPECT_STREQ(shell->fdata.rows[kFdataA].line, "a    = 1");
  EXPECT_EQ(shell->sheetFile, at("second.curvix"));
}

// A FIFO is no sheet file: Data > Open sheets and the command line say so at once, without
// waiting for a writer, and nothing changes.
TEST_F(SheetCommandsTest, FifoIsRefusedAtOnce) {
  const std::string fifo = at("fifo.curvix");
  // Opening a FIFO for plain reading blocks until something opens it for writing, so the check for
  // a regular file has to come without such a wait.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  setRowLine(shell->fdata.rows[kFdataY1], "y1   = cos(x)");
  const ParamSheet before = shell->fdata;
  const QString message = QString::fromStdString("curvix|" + fifo + ": not a regular file");
  const FifoWriters writers(fifo);
  chosen << QString::fromStdString(fifo);
  choose(MenuCommand::OpenSheets);
  openSheetsAtStart(*shell, fifo.c_str());
  // One message from the menu command and the same one from the command line.
  EXPECT_EQ(boxes, (QStringList{message, message}));
  EXPECT_TRUE(sameSheet(shell->fdata, before));
  EXPECT_EQ(shell->sheetFile, "");
}

TEST_F(SheetCommandsTest, FileOnTheCommandLine) {
  put(at("start.curvix"), std::string(kHead) + "[gdata]\nn = 50\n");
  openSheetsAtStart(*shell, at("start.curvix").c_str());
  EXPECT_STREQ(shell->gdata.rows[kGdataN].value, "50");
  EXPECT_EQ(shell->sheetFile, at("start.curvix"));
  EXPECT_TRUE(boxes.isEmpty());

  // A file that does not exist yet is the one to save to; nothing is written until then.
  resetSheets(workspace->sheets);
  openSheetsAtStart(*shell, at("new.curvix").c_str());
  EXPECT_EQ(shell->sheetFile, at("new.curvix"));
  EXPECT_FALSE(std::ifstream(at("new.curvix")).good());
  choose(MenuCommand::SaveSheets);
  // The path from the command line is already the file in use, so Save needs no dialog.
  EXPECT_TRUE(dialogs.isEmpty());
  EXPECT_EQ(contents(at("new.curvix")), defaultsText());

  // A bad file is reported; the sheets stay and no file is in use.
  resetShell(*shell, main.get());
  put(at("bad.curvix"), "# curvix sheets 1\n[fdata]\nnf = 2\nnf = 3\n");
  openSheetsAtStart(*shell, at("bad.curvix").c_str());
  EXPECT_EQ(boxes,
            QStringList{QString::fromStdString("curvix|" + at("bad.curvix") +
                                               ":4: row \"nf\" given twice (first on line 3)")});
  // Neither the first nf = 2 nor the second nf = 3 is kept; the row has its default.
  EXPECT_STREQ(shell->fdata.rows[kFdataNf].value, "1");
  EXPECT_EQ(shell->sheetFile, "");
}

TEST_F(SheetCommandsTest, EnterInTheEditBoxStoresTheLines) {
  QLineEdit* edit = typeInFdata(5, "nf   = 2");
  // Typing alone leaves the sheet as it was; the Return key below is what stores the line.
  EXPECT_STREQ(shell->fdata.rows[kFdataNf].value, "1");
  QTest::keyClick(edit, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_STREQ(shell->fdata.rows[kFdataNf].value, "2");
  EXPECT_EQ(edit->text(), "nf   = 2");
}

TEST_F(SheetCommandsTest, RejectedFormulaShowsAHint) {
  QLineEdit* edit = typeInFdata(6, "y1   = (");
  QListWidget* list = dataWindow(MenuCommand::Fdata)->controls().list();
  // Columns count from 1 over the whole line, name included: "y1   = (" has 8 characters, so its
  // end is column 9. The hint shows on the row and on the edit box, and goes once the formula
  // parses.
  EXPECT_EQ(list->item(6)->toolTip(), "Unexpected eof at column 9");
  EXPECT_EQ(edit->toolTip(), "Unexpected eof at column 9");
  EXPECT_EQ(list->item(0)->toolTip(), "");
  edit->setText("y1   = (x)");
  QApplication::processEvents();
  EXPECT_EQ(list->item(6)->toolTip(), "");
  EXPECT_EQ(edit->toolTip(), "");
}

}  // namespace

}  // namespace curvix
