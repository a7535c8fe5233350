// The oracle of the interval evaluator: the sets a program gives for a text over an interval of x
// must hold what the calculator leaves in every variable at every point of the interval, and
// where the calculator fails with "Divide by Zero" the program must say it may fail. Shared by
// the generated-case test and the fuzz target, which each find texts their own way.
#pragma once

#include <string>

#include "calc/calculator.h"
#include "calc/interval_program.h"

namespace curvix {

// One text compiled, to be checked over intervals and at points.
class IntervalOracle {
 public:
  // `calc` is the calculator the points are evaluated on; it outlives the oracle.
  IntervalOracle(Calculator& calc, const char* text);

  // Whether the text has a program; a text without one is checked only for its syntax.
  bool compiled() const { return outcome_ == CompileOutcome::Compiled; }
  const IntervalProgram& program() const { return program_; }

  // Runs the program with x in [lo, hi] and every other variable the text reads first at 0, as
  // on a fresh table.
  void enclose(double lo, double hi);

  // Evaluates the text at x = point (within the last interval enclosed, when the text compiled)
  // on a fresh table and compares. Yields a report of a disagreement: the text, the interval,
  // the point and both results; an empty string when they agree. Points where the calculator
  // stops at one of its limits (stack, tables) are no disagreement: the program knows nothing of
  // them.
  std::string check(double point);

  // Disagreements found by check() in the text's syntax, once per text: the program and the
  // calculator must take the same texts and refuse the same calls.
  bool reportedSyntax() const { return reportedSyntax_; }

 private:
  std::string describeSets() const;

  Calculator& calc_;
  std::string text_;
  IntervalProgram program_;
  CompileOutcome outcome_;
  int xSlot_ = -1;
  double lo_ = 0.0;
  double hi_ = 0.0;
  bool mayFail_ = false;
  bool reportedSyntax_ = false;
};

// A double written so that it reads back exactly (%.17g).
std::string exactText(double v);

}  // namespace curvix
