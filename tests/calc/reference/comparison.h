// Runs one text through a calculator and through a ReferenceCalculator and compares everything
// either leaves behind: the result, the status, the last report with its position, the symbol
// table (names, order, values bit for bit, any NaN as any NaN), the spare variable and the
// overflow line a program would print. Shared by the generated-case test and the fuzz target.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "calc/calculator.h"
#include "tests/calc/reference/reference_calculator.h"

namespace curvix {

struct Outcome {
  int result = 0;
  ParseStatus status = ParseStatus::Running;
  bool reported = false;
  std::string message;
  int line = 0;
  int column = 0;
  std::vector<std::pair<std::string, double>> variables;
  double spareVariable = 0.0;
  std::string overflowLine;  // as kOverflowLineFormat makes it; empty when none is due
};

struct Comparison {
  Outcome program;
  Outcome reference;
  bool same = false;
};

// Evaluates `text` on both calculators, each on the state earlier texts left.
Comparison evaluateBoth(Calculator& calc, ReferenceCalculator& reference, const char* text);

// Gives `reference` the state `calc` is in now: its variables, spare variable and last report,
// so that the two can be compared from here on.
void mirrorCalculator(const Calculator& calc, ReferenceCalculator& reference);

// Empties both symbol tables.
void clearBoth(Calculator& calc, ReferenceCalculator& reference);

bool sameOutcome(const Outcome& a, const Outcome& b);

// One outcome on a few lines, for a report of a disagreement.
std::string describeOutcome(const Outcome& outcome);

// `text` as a C string literal that reproduces it byte for byte.
std::string cStringLiteral(const std::string& text);

}  // namespace curvix
