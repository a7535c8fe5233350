/*
 * Runs one text both as an interval program over a range of x and through the calculator at single
 * points, and describes any point where the calculator's outcome lies outside what the program
 * allows. The constructor compiles the text once, enclose runs the program and keeps its sets and
 * failure flag, and check compares one point with them, so enclose has to come first. An empty
 * string from check means no disagreement to report. The calculator belongs to the caller, and
 * check clears its variables each time.
 */
#include "tests/calc/oracle/interval_oracle.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "calc/symbol_table.h"

namespace curvix {

namespace {

const char* outcomeName(CompileOutcome outcome) {
  switch (outcome) {
    case CompileOutcome::Compiled:
      return "compiled";
    case CompileOutcome::SyntaxError:
      return "a syntax error";
    case CompileOutcome::UnknownFunction:
      return "an unknown function";
    case CompileOutcome::WrongArgumentCount:
      return "a wrong argument count";
    case CompileOutcome::TooDeep:
      return "too deep";
    case CompileOutcome::TooLarge:
      return "too large";
  }
  return "?";
}

std::string rangeText(const ValueRange& r) {
  std::string text = hasNumbers(r) ? "[" + exactText(r.lo) + ", " + exactText(r.hi) + "]" : "{}";
  if (r.nan) text += " and NaN";
  return text;
}

// The message may be null, which strcmp must not be given, so that is tested first.
bool isMessage(const ErrorState& error, const char* message) {
  return error.message != nullptr && std::strcmp(error.message, message) == 0;
}

}  // namespace

std::string exactText(double v) {
  char buffer[40];
  // Seventeen significant digits tell any two different doubles apart. The longest results, such
  // as -2.2250738585072014e-308, take 24 characters and fit the buffer.
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

// Members are initialised in the order of their declaration, so program_ must be declared before
// outcome_, whose initialiser compiles into it.
IntervalOracle::IntervalOracle(Calculator& calc, const char* text)
    : calc_(calc), text_(text), outcome_(program_.compile(text)) {
  xSlot_ = program_.slotOf("x");
}

void IntervalOracle::enclose(double lo, double hi) {
  lo_ = lo;
  hi_ = hi;
  // The bounds are stored before this return because check quotes them even for a text that did
  // not compile.
  if (!compiled()) return;
  if (xSlot_ >= 0) program_.setInitial(xSlot_, ValueRange{lo, hi, false});
  mayFail_ = program_.run();
}

std::string IntervalOracle::describeSets() const {
  std::string text = mayFail_ ? "  the program may fail\n" : "  the program never fails\n";
  for (int slot = 0; slot < program_.variableCount(); ++slot) {
    text += "  " + program_.variable(slot).name + " in " + rangeText(program_.value(slot)) + "\n";
  }
  return text;
}

std::string IntervalOracle::check(double point) {
  // Without this, a variable assigned at an earlier point would carry its value into this one.
  clearVariables(calc_);
  // x goes into the table exactly; a name is read with eight bytes readable at it.
  const char xName[kKeyLength] = "x";
  *findOrInsert(calc_.symbols, xName, 1) = point;
  const int result = evaluateText(calc_, text_.c_str());
  const ErrorState& error = errorState(calc_);
  const std::string where = "the text \"" + text_ + "\" over x in [" + exactText(lo_) + ", " +
                            exactText(hi_) + "] at x = " + exactText(point) + ":\n";
  const bool syntax = error.status == ParseStatus::SyntaxError;
  const bool call =
      error.status == ParseStatus::SemanticError &&
      (isMessage(error, "Unknown Function") || isMessage(error, "Wrong Number of Arguments"));
  // Other failures, such as a division by zero, arise while evaluating and say nothing about how
  // compiling should have ended.
  if (result == 0 || syntax || call) {
    const CompileOutcome expected = result == 0 ? CompileOutcome::Compiled
                                    : syntax    ? CompileOutcome::SyntaxError
                                    : isMessage(error, "Unknown Function")
                                        ? CompileOutcome::UnknownFunction
                                        : CompileOutcome::WrongArgumentCount;
    // A text nested too deeply for the program is one the calculator's stack refuses as well.
    const bool agree = outcome_ == expected || (outcome_ == CompileOutcome::TooDeep && result != 0);
    // The mismatch comes from the text, not the point, so it is reported once per oracle; later
    // calls go on to the checks below.
    if (!agree && !reportedSyntax_) {
      reportedSyntax_ = true;
      return where + "  the calculator finds " + (result == 0 ? "no error" : error.message) +
             ", the program " + outcomeName(outcome_) + "\n";
    }
  }
  if (!compiled()) return "";
  if (result != 0) {
    // Only an unannounced division by zero is an error. The reverse is accepted: mayFail_ covers
    // the whole range, and 1/x over [-1, 1] fails at 0 but not at 1.
    if (error.status == ParseStatus::SemanticError && isMessage(error, "Divide by Zero") &&
        !mayFail_) {
      return where + "  the calculator fails with Divide by Zero\n" + describeSets();
    }
    return "";
  }
  // Variables are matched by name, so the program's slots and the calculator's indices need not
  // agree.
  for (int slot = 0; slot < program_.variableCount(); ++slot) {
    const std::string& name = program_.variable(slot).name;
    double value = 0.0;
    bool found = false;
    for (int i = 0; i < variableCount(calc_); ++i) {
      if (name == variableName(calc_, i)) {
        value = variableValue(calc_, i);
        found = true;
      }
    }
    if (!found) return where + "  the calculator has no variable " + name + "\n" + describeSets();
    if (!holds(program_.value(slot), value)) {
      return where + "  the calculator leaves " + name + " = " + exactText(value) + "\n" +
             describeSets();
    }
  }
  return "";
}

}  // namespace curvix
