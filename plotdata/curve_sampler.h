// Evaluates graph `graphIndex` of an fdata sheet at one x: writes the statement text that
// assigns x, the parameters and the formula, runs the calculator on it and reads the result
// back from the symbol table.
#pragma once

#include <limits>

#include "calc/calculator.h"
#include "plotdata/param_sheet.h"

namespace curvix {

// The longest statement text: "x = ", x in "%18.14f" (at most a sign, the 309 integer digits of
// the largest double, the point and 14 decimals), ",", five parameter lines each with its
// newline (a line that holds "//" ends with one) and its ",", the formula line with its newline,
// and the terminator. Every finite x fits, so no sample is ever refused for its length, and the
// text lives on the stack of valueAt.
constexpr int kMaxFixedXLength = 1 + (std::numeric_limits<double>::max_exponent10 + 1) + 1 + 14;
constexpr int kLongestTextLine = kLineCapacity - 1 + 1;  // 119 characters and the newline
constexpr int kStatementCapacity =
    4 + kMaxFixedXLength + 1 + 5 * (kLongestTextLine + 1) + kLongestTextLine + 1;

class CurveSampler {
 public:
  // Samples the graphs of `sheet` on `calculator`; both outlive the sampler.
  CurveSampler(const ParamSheet& sheet, Calculator& calculator);
  virtual ~CurveSampler();

  // The value of graph `graphIndex` at x: the variable that sorts last in the calculator's
  // symbol table after the statement text ran, whatever the outcome. An x that is not finite has no
  // text the calculator could read ("inf" and "nan" would be taken for names), and a `graphIndex`
  // outside 1..5 names no formula row: both yield NaN without evaluating, with `lastFailed` 1 and
  // no `failure`.
  virtual double valueAt(double x);

  const ParamSheet& sheet;
  Calculator& calculator;
  int parameterCount = 5;
  int graphCount = 0;  // nf read as an integer, at most 5; no lower bound
  int graphIndex = 1;
  int lastFailed = 0;  // 1 when the latest valueAt's text was not accepted
  // The calculator's report when the latest valueAt's text was evaluated and not accepted
  // ("Divide by Zero", a syntax error's message, "Parser stack overflow"), so that a failed
  // sample is shown as the failure it is rather than as the value it yields; null when the text
  // was accepted or nothing was evaluated. Valid until the calculator evaluates again.
  const char* failure = nullptr;
};

// Writes the statement text for graph `graphIndex` at x into `text` (at least
// kStatementCapacity bytes) and yields its length; exposed for tests and the tools. x must be
// finite, `parameterCount` 5 and `graphIndex` 1 to 5, as valueAt makes sure. A line that
// holds "//" is followed by a newline, which ends its comment there; the other lines and the
// ","s between them are the sheet's as they stand.
int composeStatement(char* text, const ParamSheet& sheet, int parameterCount, int graphIndex,
                     double x);

}  // namespace curvix
