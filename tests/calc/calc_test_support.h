// Helpers shared by the calculator tests: evaluating a text on a fresh table and reading
// variables back by name.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "calc/calculator.h"

// The value of the variable `name`, if the table holds it.
inline std::optional<double> variable(const char* name) {
  for (int i = 0; i < variableCount(); ++i) {
    if (std::string(variableName(i)) == name) return variableValue(i);
  }
  return std::nullopt;
}

// Evaluates `text` on an empty table; yields evaluateText's result.
inline int evaluateFresh(const std::string& text) {
  clearVariables();
  return evaluateText(text.c_str());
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
