#include "plotdata/formula_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "calc/calculator.h"
#include "plotdata/param_sheet.h"

namespace curvix {

namespace {

struct LineCase {
  const char* line;
  const char* note;
};

// Overflows where it would in a plotted text, whose statement list takes the same entries.
const std::string kDeep = "y1   = " + std::string(40, '(') + "x" + std::string(40, ')');
const std::string kDeepCommented = kDeep + " // deep";

const LineCase kLines[] = {
    {"y1   = sin(a*x)", ""},
    {"a    = 1", ""},
    {"a    = ", "Unexpected eof at column 8"},
    {"y1   = (", "Unexpected eof at column 9"},
    {"y1   = x +* 2", "Unexpected '*' at column 11"},
    {"y1 = 1 2", "Unexpected digit at column 8"},
    {"y1   = 1.e", "Unexpected eof at column 11"},
    {"y1   = .", "Missing digit at column 9"},
    {"y1   = foo(x)", "Unknown Function at column 14"},
    {"y1   = atan2(x)", "Wrong Number of Arguments at column 16"},
    // Tabs count to the next stop of 8, as the calculator counts them.
    {"y1\t= )", "Unexpected ')' at column 11"},
    // Values are no objection: x and the parameters are not 0 during a check.
    {"y1   = 1/x + 1/a + 1/e", ""},
    // A division by zero under the first values is tried under the second; a syntax error
    // after it still shows.
    {"y1   = 1/(x - 0.6180339887) + )", "Unexpected ')' at column 31"},
    {"y1   = 1/q", ""},
    {"y1   = 1/q +", ""},
    {kDeep.c_str(), "Parser stack overflow at column 39"},
    // A "//" comment ends with its line, as in a plotted text; what fails only once the line
    // is over is put at its end.
    {"y1   = sin(x) // wave", ""},
    {"a    = 2 // slope", ""},
    {"y1   = x //", ""},
    {"y1   = x /* a // b */ + 1", ""},
    {"y1   = x // + )", ""},
    {"y1   = ) // wave", "Unexpected ')' at column 8"},
    {"y1   = (x // wave", "Unexpected eof at column 18"},
    {"y1\t= (x // c", "Unexpected eof at column 18"},
    {"y1   = x /* open // c", "Unexpected eof at column 22"},
    {"y1   = atan2(x) // c", "Wrong Number of Arguments at column 21"},
    {kDeepCommented.c_str(), "Parser stack overflow at column 39"},
};

// Each test has a calculator of its own for the checks, on the heap since it is large for a
// stack.
class FormulaCheck : public ::testing::Test {
 protected:
  const std::unique_ptr<Calculator> owned = std::make_unique<Calculator>();
  Calculator& scratch = *owned;
};

TEST_F(FormulaCheck, NotesTheCalculatorsObjection) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(c.line);
    char note[kNoteSize] = "stale";
    checkSheetLine(scratch, c.line, note);
    EXPECT_STREQ(note, c.note);
  }
}

// A note depends on the line alone: whatever the check's calculator held before, from texts of
// every outcome or from earlier checks, every line gets the note it gets on a new calculator.
TEST_F(FormulaCheck, NotesDoNotDependOnWhatTheCalculatorHeld) {
  const std::string before[] = {
      "x = 3, a = 2, y1 = a*x, q = 1/0",
      "q = 1, r = 2, y1 = (",
      "x = " + std::string(31, '(') + "1" + std::string(31, ')'),
      "a = 1, zz = 4, x = foo(1)",
  };
  for (const std::string& text : before) {
    SCOPED_TRACE(text);
    for (const LineCase& c : kLines) {
      SCOPED_TRACE(c.line);
      clearVariables(scratch);
      evaluateText(scratch, text.c_str());
      char note[kNoteSize];
      checkSheetLine(scratch, c.line, note);
      EXPECT_STREQ(note, c.note);
    }
  }
}

// The check writes nothing to standard error, its overflows included: those are in the note.
TEST_F(FormulaCheck, WritesNothingToStandardError) {
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  std::FILE* capture = std::tmpfile();
  ASSERT_NE(capture, nullptr);
  dup2(fileno(capture), STDERR_FILENO);
  char note[kNoteSize];
  checkSheetLine(scratch, kDeep.c_str(), note);
  std::fputs("after", stderr);
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::rewind(capture);
  char seen[128] = {};
  std::fread(seen, 1, sizeof seen - 1, capture);
  std::fclose(capture);
  EXPECT_STREQ(seen, "after");
  EXPECT_STREQ(note, "Parser stack overflow at column 39");
}

TEST_F(FormulaCheck, CheckedRowsFollowNf) {
  for (int row = kFdataA; row < kFdataNf; ++row) EXPECT_TRUE(isCheckedRow(row, 0)) << row;
  EXPECT_FALSE(isCheckedRow(kFdataNf, 5));
  EXPECT_FALSE(isCheckedRow(kFdataY1, 0));
  EXPECT_TRUE(isCheckedRow(kFdataY1, 1));
  EXPECT_TRUE(isCheckedRow(kFdataY1 + 2, 3));
  EXPECT_FALSE(isCheckedRow(kFdataY1 + 3, 3));
  EXPECT_TRUE(isCheckedRow(kFdataY1 + 4, 5));
  EXPECT_TRUE(isCheckedRow(kFdataY1 + 4, 9));
  EXPECT_FALSE(isCheckedRow(0, 5));
}

}  // namespace

}  // namespace curvix
