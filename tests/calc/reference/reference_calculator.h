// A second calculator, kept only to check the real one against: the formula language written as
// plainly as its grammar reads, with a stack count that moves exactly as a shift-reduce parser's
// stack would, on state of its own. Nothing in it is tuned for speed; it is not part of any
// program.
#pragma once

#include <string>

#include "calc/calculator.h"

namespace curvix {

struct ReferenceVariable {
  std::string name;
  double value = 0.0;
};

struct ReferenceCalculator {
  static constexpr int kSymbols = 100;
  static constexpr int kCharacters = 1000;
  static constexpr int kArguments = 200;

  // The symbol table, sorted by name byte by byte.
  ReferenceVariable variables[kSymbols];
  int count = 0;
  double spareVariable = 0.0;

  // The character stack and the argument stack.
  char characters[kCharacters + 1] = {};
  int cursor = 0;
  double arguments[kArguments] = {};
  int top = 0;

  // The error state.
  ParseStatus status = ParseStatus::Running;
  bool reported = false;  // whether `message` holds a report yet
  std::string message;
  int line = 0;
  int column = 0;
  OverflowPlace overflow;  // where the latest stack overflow happened
};

// Evaluates `text` (NUL-terminated): 0 when it was accepted, 1 otherwise. A stack overflow
// records its place, as the real calculator does.
int referenceEvaluate(ReferenceCalculator& calculator, const char* text);

// Empties the symbol table; the spare variable, the stacks and the error state stay.
void referenceClear(ReferenceCalculator& calculator);

}  // namespace curvix
