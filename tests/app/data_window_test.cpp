#include "app/data_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/app/fake_controls.h"

namespace curvix {

namespace {

class DataWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { defaultSheets(fdata, gdata); }

  SheetKind kindOf(const ParamSheet& sheet) const {
    return &sheet == &fdata ? SheetKind::Fdata : SheetKind::Gdata;
  }
  DataWindow open(ParamSheet& sheet) {
    DataWindow data = newDataWindow(7, controls);
    buildDataWindow(data, sheet, kindOf(sheet), *lineCheck);
    return data;
  }
  void type(DataWindow& data, const std::string& text) {
    controls.editContents = text;
    EXPECT_TRUE(dataWindowNotify(data, kEditUpdated, data.editBox));
  }

  ParamSheet fdata, gdata;
  std::unique_ptr<Calculator> lineCheck = std::make_unique<Calculator>();
  FakeControls controls;
};

TEST_F(DataWindowTest, NewRecordBeforeAnyControl) {
  DataWindow data = newDataWindow(7, controls);
  EXPECT_EQ(data.window, 7);
  EXPECT_FALSE(data.open);
  EXPECT_EQ(data.selectedIndex, 0);
  EXPECT_STREQ(data.text, "dummy");
  EXPECT_STREQ(data.buttonCaption, "u");
  EXPECT_EQ(data.textMetrics.averageCharWidth, 7);
  EXPECT_EQ(data.textMetrics.height, 16);
  EXPECT_EQ(controls.list, 0);
}

TEST_F(DataWindowTest, ListsEveryDataRowInOrderWithTheFirstLoaded) {
  struct SheetCase {
    ParamSheet& sheet;
    int lines;
  };
  const SheetCase cases[] = {{fdata, 11}, {gdata, 13}};
  for (const SheetCase& c : cases) {
    SCOPED_TRACE(c.lines);
    FakeControls fresh;
    DataWindow data = newDataWindow(7, fresh);
    buildDataWindow(data, c.sheet, kindOf(c.sheet), *lineCheck);
    ASSERT_EQ(fresh.lineCount(), c.lines);
    for (int i = 0; i < c.lines; ++i) EXPECT_EQ(fresh.lines[i], c.sheet.rows[i + 1].line);
    EXPECT_EQ(fresh.selected, 0);
    EXPECT_EQ(fresh.editContents, c.sheet.rows[kFirstDataRow].line);
    EXPECT_STREQ(data.text, c.sheet.rows[kFirstDataRow].line);
    EXPECT_TRUE(data.open);
    EXPECT_EQ(data.sheet, &c.sheet);
    EXPECT_TRUE(fresh.fixedFont);
    EXPECT_EQ(fresh.buttonCaption, "u");
  }
}

TEST_F(DataWindowTest, LayoutFromFontMetricsAndLongestLine) {
  struct LayoutCase {
    int charWidth, height;
    Rect list, button, edit;
  };
  // The longest fdata line is "y1   = sin(a*x)", 15 characters; with a scroll bar of 17 the
  // list is 17 + 15 cw wide and 12 lines high. 1.1 h and 2.5 h are cut toward zero.
  const LayoutCase cases[] = {
      {7, 16, {7, 48, 129, 240}, {7, 31, 21, 47}, {7, 8, 129, 24}},
      {8, 13, {8, 39, 145, 195}, {8, 25, 24, 38}, {8, 7, 145, 20}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.height);
    const DataLayout layout =
        dataWindowLayout(fdata, TextMetrics{c.charWidth, c.height}, 17, c.height);
    EXPECT_EQ(layout.listBox, c.list);
    EXPECT_EQ(layout.button, c.button);
    EXPECT_EQ(layout.editBox, c.edit);
  }
}

// An edit box whose font and frame need more than a line grows about its line; what it would
// cover of the button moves the button and the list down.
TEST_F(DataWindowTest, LayoutMakesRoomForATallerEditBox) {
  struct LayoutCase {
    int charWidth, height, editHeight;
    Rect list, button, edit;
  };
  const LayoutCase cases[] = {
      // No taller than a line: as before.
      {7, 16, 10, {7, 48, 129, 240}, {7, 31, 21, 47}, {7, 8, 129, 24}},
      // 8 more: 4 up, 4 down, clear of the button at 27.
      {8, 14, 22, {8, 42, 145, 210}, {8, 27, 24, 41}, {8, 3, 145, 25}},
      // 9 more: 4 up, 5 down, ending at the button's top.
      {8, 14, 23, {8, 42, 145, 210}, {8, 27, 24, 41}, {8, 3, 145, 26}},
      // 17 more: up to the top, then down into the button at 25 by 5: both move down 5.
      {8, 13, 30, {8, 44, 145, 200}, {8, 30, 24, 43}, {8, 0, 145, 30}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.editHeight);
    const DataLayout layout =
        dataWindowLayout(fdata, TextMetrics{c.charWidth, c.height}, 17, c.editHeight);
    EXPECT_EQ(layout.listBox, c.list);
    EXPECT_EQ(layout.button, c.button);
    EXPECT_EQ(layout.editBox, c.edit);
  }
}

TEST_F(DataWindowTest, LayoutGrowsWithAnEditedLine) {
  setRowLine(fdata.rows[kFdataY1], "y1   = sin(a*x)+cos(b*x)");  // 24 characters
  const DataLayout layout = dataWindowLayout(fdata, TextMetrics{7, 16}, 17, 16);
  EXPECT_EQ(layout.listBox.right - layout.listBox.left, 17 + 7 * 24);
}

// The list keeps the left margin at the right and at the bottom, the edit box at the right; the
// smallest layout is the floor, and the button stays where it is.
TEST_F(DataWindowTest, FittedLayoutFollowsTheClientArea) {
  const DataLayout smallest{{8, 42, 145, 210}, {8, 27, 24, 41}, {8, 3, 145, 25}};
  struct FitCase {
    Size client;
    Rect list, edit;
  };
  const FitCase cases[] = {
      {{600, 500}, {8, 42, 592, 492}, {8, 3, 592, 25}},
      {{153, 218}, {8, 42, 145, 210}, {8, 3, 145, 25}},  // exactly the smallest
      {{154, 219}, {8, 42, 146, 211}, {8, 3, 146, 25}},
      {{100, 100}, {8, 42, 145, 210}, {8, 3, 145, 25}},
      {{600, 100}, {8, 42, 592, 210}, {8, 3, 592, 25}},
      {{100, 500}, {8, 42, 145, 492}, {8, 3, 145, 25}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.client.width << " x " << c.client.height);
    const DataLayout layout = fitDataLayout(smallest, c.client);
    EXPECT_EQ(layout.listBox, c.list);
    EXPECT_EQ(layout.editBox, c.edit);
    EXPECT_EQ(layout.button, smallest.button);
  }
}

// Built into the window's client area as it is, and fitted again whenever it changes.
TEST_F(DataWindowTest, ControlsAreFittedToTheWindowWhenBuiltAndWhenResized) {
  controls.client = Size{300, 260};
  DataWindow data = open(fdata);
  EXPECT_EQ(data.smallest.listBox, (Rect{7, 48, 129, 240}));
  EXPECT_EQ(controls.listPlace, (Rect{7, 48, 293, 253}));
  EXPECT_EQ(controls.editPlace, (Rect{7, 8, 293, 24}));
  EXPECT_EQ(controls.buttonPlace, (Rect{7, 31, 21, 47}));

  controls.client = Size{120, 120};
  fitDataWindow(data);
  EXPECT_EQ(controls.listPlace, data.smallest.listBox);
  EXPECT_EQ(controls.editPlace, data.smallest.editBox);

  closeDataWindow(data);
  controls.client = Size{400, 400};
  fitDataWindow(data);  // closed: the controls are gone
  EXPECT_EQ(controls.listPlace, data.smallest.listBox);
}

TEST_F(DataWindowTest, BuildingTwiceDoesNothing) {
  DataWindow data = open(fdata);
  buildDataWindow(data, gdata, SheetKind::Gdata, *lineCheck);
  EXPECT_EQ(controls.lineCount(), 11);
  EXPECT_EQ(data.sheet, &fdata);
}

TEST_F(DataWindowTest, TypingRewritesTheListLineButNotTheSheet) {
  DataWindow data = open(fdata);
  type(data, "a    = ");
  type(data, "a    = 2");
  ASSERT_EQ(controls.lineCount(), 11);
  EXPECT_EQ(controls.lines[0], "a    = 2");
  EXPECT_EQ(controls.lines[1], "b    = 1");
  EXPECT_EQ(controls.selected, 0);
  EXPECT_STREQ(fdata.rows[kFdataA].value, "1");

  EXPECT_TRUE(dataWindowNotify(data, kButtonClicked, data.updateButton));
  EXPECT_STREQ(fdata.rows[kFdataA].line, "a    = 2");
  EXPECT_STREQ(fdata.rows[kFdataA].value, "2");
  EXPECT_STREQ(fdata.rows[kFdataA].name, "a   ");
}

// A double-click and Enter on a list line both load that line into the edit box.
TEST_F(DataWindowTest, DoubleClickAndEnterLoadTheSelectedLine) {
  for (const int notification : {kListDoubleClicked, kListEntered}) {
    SCOPED_TRACE(notification);
    FakeControls fresh;
    DataWindow data = newDataWindow(7, fresh);
    buildDataWindow(data, fdata, SheetKind::Fdata, *lineCheck);
    fresh.selected = 6;
    EXPECT_TRUE(dataWindowNotify(data, notification, data.listBox));
    EXPECT_EQ(data.selectedIndex, 6);
    EXPECT_EQ(fresh.editContents, "y1   = sin(a*x)");
    fresh.selected = -1;  // no line: the edit box keeps its own
    EXPECT_TRUE(dataWindowNotify(data, notification, data.listBox));
    EXPECT_EQ(data.selectedIndex, 6);
    EXPECT_EQ(fresh.editContents, "y1   = sin(a*x)");
  }
}

TEST_F(DataWindowTest, SingleClickDoesNotMoveTheLineBeingEdited) {
  DataWindow data = open(fdata);
  controls.selected = 3;
  EXPECT_TRUE(dataWindowNotify(data, kListDoubleClicked, data.listBox));
  EXPECT_EQ(data.selectedIndex, 3);
  EXPECT_EQ(controls.editContents, "d    = 1");
  controls.selected = 5;  // a single click only moves the selection
  type(data, "d    = 4");
  EXPECT_EQ(controls.lines[3], "d    = 4");
  EXPECT_EQ(controls.lines[5], "nf   = 1");
  EXPECT_EQ(controls.selected, 3);
}

TEST_F(DataWindowTest, EditTextReachesTheListCutTo118Characters) {
  struct LengthCase {
    size_t typed, listed;
  };
  const LengthCase cases[] = {{117, 117}, {118, 118}, {119, 118}, {200, 118}};
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.typed);
    DataWindow data = open(fdata);
    type(data, "y1   = " + std::string(c.typed - 7, '1'));
    EXPECT_EQ(controls.lines[0].size(), c.listed);
    controls.lines.clear();
  }
}

TEST_F(DataWindowTest, ForeignControlsAndOtherNotificationsChangeNothing) {
  DataWindow data = open(fdata);
  controls.editContents = "changed";
  EXPECT_FALSE(dataWindowNotify(data, kEditUpdated, 999));
  EXPECT_FALSE(dataWindowNotify(data, kEditUpdated, 0));
  EXPECT_TRUE(dataWindowNotify(data, kButtonClicked, data.editBox));  // not EN_UPDATE
  EXPECT_TRUE(dataWindowNotify(data, 1, data.listBox));               // a selection change
  EXPECT_EQ(controls.lines[0], "a    = 1");
  EXPECT_EQ(controls.editContents, "changed");
}

TEST_F(DataWindowTest, ClosingWritesBackAndReopeningShowsTheEdits) {
  DataWindow data = open(gdata);
  controls.selected = 1;
  dataWindowNotify(data, kListDoubleClicked, data.listBox);
  type(data, "x1        = 20");
  closeDataWindow(data);
  EXPECT_EQ(controls.closed, 1);
  EXPECT_FALSE(data.open);
  EXPECT_EQ(data.selectedIndex, 0);
  EXPECT_STREQ(gdata.rows[kGdataX1].value, "20");

  FakeControls again;
  DataWindow reopened = newDataWindow(8, again);
  buildDataWindow(reopened, gdata, SheetKind::Gdata, *lineCheck);
  EXPECT_EQ(again.lines[1], "x1        = 20");
  closeDataWindow(data);  // already closed: nothing more
  EXPECT_EQ(controls.closed, 1);
}

TEST_F(DataWindowTest, EnterStoresTheLinesAsTheButtonDoes) {
  DataWindow data = open(fdata);
  type(data, "a    = 3");
  controls.selected = 5;
  dataWindowNotify(data, kListDoubleClicked, data.listBox);
  type(data, "nf   = 2");
  EXPECT_STREQ(fdata.rows[kFdataNf].value, "1");
  EXPECT_TRUE(dataWindowNotify(data, kEditEntered, data.editBox));
  EXPECT_STREQ(fdata.rows[kFdataA].line, "a    = 3");
  EXPECT_STREQ(fdata.rows[kFdataNf].value, "2");
  // Enter changes nothing else: the list, the line being edited and its selection stay.
  EXPECT_EQ(controls.lineCount(), 11);
  EXPECT_EQ(controls.lines[5], "nf   = 2");
  EXPECT_EQ(data.selectedIndex, 5);
  EXPECT_EQ(controls.selected, 5);
  EXPECT_EQ(controls.editContents, "nf   = 2");
}

// Hints go on the lines the calculator reads: a to e, and y1 to y5 while within nf as it
// stands in the list; the edit box shows the hint of the line it rewrites.
TEST_F(DataWindowTest, RejectedLinesShowTheCalculatorsMessage) {
  DataWindow data = open(fdata);
  ASSERT_EQ(controls.lineTips.size(), 11u);
  for (const std::string& tip : controls.lineTips) EXPECT_EQ(tip, "");
  EXPECT_EQ(controls.editTip, "");

  type(data, "a    = (");
  EXPECT_EQ(controls.lineTips[0], "Unexpected eof at column 9");
  EXPECT_EQ(controls.editTip, "Unexpected eof at column 9");
  type(data, "a    = (1");
  EXPECT_EQ(controls.editTip, "Unexpected eof at column 10");
  type(data, "a    = (1)");
  EXPECT_EQ(controls.lineTips[0], "");
  EXPECT_EQ(controls.editTip, "");

  // y2 is not plotted with nf 1, so its faults are no matter until nf reaches 2.
  controls.selected = 7;
  dataWindowNotify(data, kListDoubleClicked, data.listBox);
  type(data, "y2   = foo(x)");
  EXPECT_EQ(controls.lineTips[7], "");
  EXPECT_EQ(controls.editTip, "");
  controls.selected = 5;
  dataWindowNotify(data, kListDoubleClicked, data.listBox);
  EXPECT_EQ(controls.editTip, "");
  type(data, "nf   = 2");
  EXPECT_EQ(controls.lineTips[7], "Unknown Function at column 14");
  EXPECT_EQ(controls.editTip, "");  // the nf line itself is fine
  controls.selected = 7;
  dataWindowNotify(data, kListDoubleClicked, data.listBox);
  EXPECT_EQ(controls.editTip, "Unknown Function at column 14");
  // Neither the list's text nor the sheet changes because of a hint.
  EXPECT_EQ(controls.lines[7], "y2   = foo(x)");
  EXPECT_STREQ(fdata.rows[kFdataY2].line, "y2   = sin(2*x)");
}

TEST_F(DataWindowTest, GdataLinesGetNoHints) {
  DataWindow data = open(gdata);
  type(data, "x0        = (");
  EXPECT_TRUE(controls.lineTips.empty());
  EXPECT_EQ(controls.editTip, "");
}

TEST_F(DataWindowTest, RefillShowsTheSheetAsItIsNow) {
  DataWindow data = open(fdata);
  controls.selected = 3;
  dataWindowNotify(data, kListDoubleClicked, data.listBox);
  type(data, "d    = 9");
  setRowLine(fdata.rows[kFdataA], "a    = (");
  setRowLine(fdata.rows[kFdataY1], "y1   = cos(x)");
  refillDataWindow(data);
  ASSERT_EQ(controls.lineCount(), 11);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(controls.lines[i], fdata.rows[i + 1].line);
  EXPECT_EQ(data.selectedIndex, 0);
  EXPECT_EQ(controls.selected, 0);
  EXPECT_EQ(controls.editContents, "a    = (");
  EXPECT_EQ(controls.lineTips[0], "Unexpected eof at column 9");
  EXPECT_EQ(controls.editTip, "Unexpected eof at column 9");
}

}  // namespace

}  // namespace curvix
