#include "plotdata/formula_check.h"

#include <cstdio>
#include <cstring>

#include "calc/parser_state.h"
#include "plotdata/line_comment.h"
#include "plotdata/param_sheet.h"

namespace curvix {

namespace {

// A line alone would read x and the parameters as 0, so that a formula such as 1/x would report
// a division by zero, which depends on the values plotted and says nothing of the text. The line
// is tried after one of these lines instead, on the line after it (so that columns count from the
// line's own start); a division by zero under the first values is tried again under the second.
constexpr const char* kPreambles[] = {
    "x=0.6180339887,a=1.4142135623,b=1.7320508075,c=2.2360679775,d=2.6457513111,e=3.3166247904,\n",
    "x=-2.7182818285,a=-0.5772156649,b=3.1415926536,c=-1.2020569032,d=0.9159655942,"
    "e=-4.6692016091,\n",
};
constexpr const char kDivideByZero[] = "Divide by Zero";

// The calculator's column just past the end of `line`.
int endColumn(const char* line) {
  int column = 1;
  for (; *line != '\0'; ++line) column += columnWidth(static_cast<unsigned char>(*line), column);
  return column;
}

// Runs the line after `preamble`; yields the status with the message and column of the failure.
// The line ends as it does in a plotted text, with a newline when it holds "//"; a failure found
// only past that newline, on the next line of the text, is put at the line's end.
ParseStatus tryLine(Calculator& calc, const char* preamble, const char* line, const char*& message,
                    int& column) {
  char text[256];
  std::snprintf(text, sizeof text, "%s%s%s", preamble, line, holdsLineComment(line) ? "\n" : "");
  clearVariables(calc);
  evaluateText(calc, text);
  const ErrorState& error = errorState(calc);
  message = error.message;
  column = error.column;
  int lineNumber = error.line;
  if (overflowLineDue(error)) {
    // The overflow reports no message of its own; its place is where the parser stopped.
    message = "Parser stack overflow";
    column = error.overflow.column;
    lineNumber = error.overflow.line;
  }
  if (error.status != ParseStatus::Accepted && lineNumber > 2) column = endColumn(line);
  return error.status;
}

}  // namespace

void checkSheetLine(Calculator& scratch, const char* line, char (&note)[kNoteSize]) {
  note[0] = '\0';
  for (const char* preamble : kPreambles) {
    const char* message = nullptr;
    int column = 0;
    const ParseStatus status = tryLine(scratch, preamble, line, message, column);
    if (status == ParseStatus::Accepted) break;
    if (status == ParseStatus::SemanticError && message != nullptr &&
        std::strcmp(message, kDivideByZero) == 0) {
      continue;
    }
    std::snprintf(note, kNoteSize, "%s at column %d", message ? message : "Rejected", column);
    break;
  }
}

bool isCheckedRow(int row, int nf) {
  if (row >= kFdataA && row < kFdataNf) return true;
  const int graph = row - kFdataY1 + 1;
  return graph >= 1 && graph <= 5 && graph <= nf;
}

}  // namespace curvix
