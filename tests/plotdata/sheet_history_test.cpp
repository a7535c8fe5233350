/*
 * Drives an undo history through real edits of the gdata rows: each edit hands it the sheets as
 * they were and as they are now, and undo and redo then rewrite those same sheets in place. The
 * results are compared with snapshots or with row texts.
 */
#include "plotdata/sheet_history.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace curvix {

namespace {

// Compares whole records, not texts, so leftover characters past a terminator count as well.
bool sameBytes(const Sheets& a, const Sheets& b) {
  return std::memcmp(&a.fdata, &b.fdata, sizeof a.fdata) == 0 &&
         std::memcmp(&a.gdata, &b.gdata, sizeof a.gdata) == 0;
}

// A change as the shell makes one: the sheets before it recorded, then the row rewritten.
void change(SheetHistory& history, Sheets& sheets, int row, const char* value) {
  const Sheets before = sheets;
  setRowValue(sheets.gdata.rows[row], value);
  history.recordIfChanged(before, sheets);
}

TEST(SheetHistory, UndoAndRedoRestoreEachStepByteForByte) {
  SheetHistory history;
  Sheets sheets;
  // A longer value first, so that the shorter one after it leaves old bytes past its end.
  setRowValue(sheets.gdata.rows[kGdataTitle], "a long title");
  // steps[i] holds the sheets after i changes, so the undo made at i must land on steps[i - 1],
  // down to the untouched steps[0].
  Sheets steps[4] = {sheets};
  const char* values[] = {"12345", "7", "-0.5"};
  for (int i = 0; i < 3; ++i) {
    change(history, sheets, kGdataX1, values[i]);
    steps[i + 1] = sheets;
  }
  for (int i = 3; i > 0; --i) {
    ASSERT_TRUE(history.undo(sheets));
    EXPECT_TRUE(sameBytes(sheets, steps[i - 1])) << i;
  }
  EXPECT_FALSE(history.undo(sheets));
  EXPECT_TRUE(sameBytes(sheets, steps[0]));
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(history.redo(sheets));
    EXPECT_TRUE(sameBytes(sheets, steps[i])) << i;
  }
  EXPECT_FALSE(history.redo(sheets));
}

TEST(SheetHistory, ANewChangeEndsTheRedo) {
  SheetHistory history;
  Sheets sheets;
  change(history, sheets, kGdataX0, "1");
  change(history, sheets, kGdataX0, "2");
  ASSERT_TRUE(history.undo(sheets));
  // Made after the undo, this change replaces the undone "2"; the next undo therefore gives y0 its
  // default -2 back and leaves x0 at "1".
  change(history, sheets, kGdataY0, "-5");
  EXPECT_FALSE(history.canRedo());
  ASSERT_TRUE(history.undo(sheets));
  EXPECT_STREQ(sheets.gdata.rows[kGdataX0].value, "1");
  EXPECT_STREQ(sheets.gdata.rows[kGdataY0].value, "-2");
}

TEST(SheetHistory, WhatChangesNothingIsNoStep) {
  SheetHistory history;
  Sheets sheets;
  // x0 already reads "0" by default, so the sheets before and after are equal.
  change(history, sheets, kGdataX0, "0");
  EXPECT_FALSE(history.canUndo());
}

TEST(SheetHistory, KeepsTheNewestSteps) {
  SheetHistory history;
  Sheets sheets;
  const int changes = SheetHistory::kMaxSteps + 20;
  for (int i = 1; i <= changes; ++i) change(history, sheets, kGdataX1, std::to_string(i).c_str());
  int undone = 0;
  while (history.undo(sheets)) ++undone;
  EXPECT_EQ(undone, SheetHistory::kMaxSteps);
  EXPECT_GE(undone, 100);
  // The oldest 20 steps are gone, so undoing stops at the value "20", not at the default.
  EXPECT_EQ(std::string(sheets.gdata.rows[kGdataX1].value), std::to_string(changes - undone));
}

}  // namespace

}  // namespace curvix
