// The check behind the data window's hints: would the calculator reject this sheet line? A
// line is tried on a calculator the check's owner keeps for checks alone, so no plot changes
// because of a check.
#pragma once

#include "calc/calculator.h"

namespace curvix {

// Room for the longest note, "Wrong Number of Arguments at column 119" and the like.
constexpr int kNoteSize = 64;

// The calculator's objection to `line` as "MESSAGE at column N" (for instance "Unexpected eof at
// column 9"), or an empty note when it has none. Only objections that hold whatever values the
// variables have are noted: syntax errors, a parser stack overflow, an unknown function, a wrong
// number of arguments. A division by zero depends on the values and is no objection. The line
// is tried as a plotted text holds it, ended by a newline when it holds "//", so a comment ends
// with the line; an objection that shows only after that newline is noted at the line's end.
// It runs on `scratch`, whose variables and error state it overwrites: a calculator of the
// check's own, never one a plot evaluates on. What `scratch` held before makes no difference.
void checkSheetLine(Calculator& scratch, const char* line, char (&note)[kNoteSize]);

// Whether the calculator reads data row `row` of the fdata sheet when `nf` graphs are plotted:
// the parameters a to e always, the formulas y1 to y5 while within nf.
bool isCheckedRow(int row, int nf);

}  // namespace curvix
