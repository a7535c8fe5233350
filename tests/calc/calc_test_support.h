// Helpers shared by the calculator tests: a fixture with a calculator of the test's own,
// evaluating a text on a fresh table and reading variables back by name.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "calc/calculator.h"

namespace curvix {

// The value of the variable `name`, if the table of `calc` holds it.
inline std::optional<double> variable(const Calculator& calc, const char* name) {
  for (int i = 0; i < variableCount(calc); ++i) {
    if (std::string(variableName(calc, i)) == name) return variableValue(calc, i);
  }
  return std::nullopt;
}

// Evaluates `text` on an empty table; yields evaluateText's result.
inline int evaluateFresh(Calculator& calc, const std::string& text) {
  clearVariables(calc);
  return evaluateText(calc, text.c_str());
}

// The overflow line a program prints for the overflow `error` records.
inline std::string overflowLine(const ErrorState& error) {
  char line[80];
  std::snprintf(line, sizeof line, kOverflowLineFormat, error.overflow.line, error.overflow.column);
  return line;
}

inline std::string repeated(const std::string& piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// A new calculator for every test, on the heap since it is large for a stack, with the helpers
// above bound to it.
class CalculatorTest : public testing::Test {
 protected:
  int evaluateFresh(const std::string& text) { return curvix::evaluateFresh(calc, text); }
  std::optional<double> variable(const char* name) const { return curvix::variable(calc, name); }

  const std::unique_ptr<Calculator> owned = std::make_unique<Calculator>();
  Calculator& calc = *owned;
};

}  // namespace curvix
