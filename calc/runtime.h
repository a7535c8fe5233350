// What the grammar's actions work on: a calculator's variables, its two stacks and its error
// state, and the operations the actions call. Internal to calc/; the public face is
// calculator.h.
#pragma once

#include "calc/calculator.h"
#include "calc/stacks.h"
#include "calc/symbol_table.h"

namespace curvix {

// Records a report: the status becomes SemanticError unless another outcome is already set,
// and the message and the parser's current position are kept (each report overwrites the last).
void setError(Calculator& calc, const char* message);

inline bool calculatorRunning(const Calculator& calc) {
  return calc.error.status == ParseStatus::Running;
}

// Empties both stacks, as at the start of every text.
inline void resetStacks(Calculator& calc) {
  calc.names.cursor = 0;
  calc.arguments.top = 0;
}

inline void pushNameChar(Calculator& calc, char c) {
  CharacterStack& stack = calc.names;
  if (stack.cursor == kCharacterCapacity) {
    setError(calc, "Character Stack Overflow");
    return;
  }
  stack.chars[stack.cursor++] = c;
}

// Takes the name of `length` characters off the top of the character stack. The text stays
// readable until the next pushNameChar, with kKeyLength bytes readable at its start.
inline const char* endName(Calculator& calc, int length) {
  CharacterStack& stack = calc.names;
  stack.chars[stack.cursor] = '\0';
  stack.cursor -= length;
  return stack.chars + stack.cursor;
}

inline void pushArgument(Calculator& calc, double value) {
  ArgumentStack& stack = calc.arguments;
  if (stack.top == kArgumentCapacity) {
    setError(calc, "Argument Stack Full");
    return;
  }
  stack.values[stack.top++] = value;
}

// Removes the `count` topmost arguments and yields the first of them; the rest follow it in the
// order they were pushed, valid until the next pushArgument.
inline const double* popArguments(Calculator& calc, int count) {
  ArgumentStack& stack = calc.arguments;
  stack.top -= count;
  return stack.values + stack.top;
}

// The place of the spare variable, reported as "Symbol Table Full".
double& spareVariable(Calculator& calc);

// The place of the variable whose name of `length` characters was just read, created with 0.0
// if it is new; the spare variable when the table is full.
inline double& lookupVariable(Calculator& calc, int length) {
  double* place = findOrInsert(calc.symbols, endName(calc, length), length);
  return place != nullptr ? *place : spareVariable(calc);
}

// The divisor "/" uses: 1.0 instead of zero or NaN, which is reported.
inline double checkDivisor(Calculator& calc, double divisor) {
  // `divisor != divisor` is true exactly for NaN.
  if (divisor == 0.0 || divisor != divisor) {
    setError(calc, "Divide by Zero");
    return 1.0;
  }
  return divisor;
}

}  // namespace curvix
