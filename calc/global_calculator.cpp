/*
 * Keeps two calculators for the life of the process and forwards the short calls to the first; the
 * second is reached only through its accessor.
 */
#include "calc/global_calculator.h"

namespace {

// Static storage: a calculator is too large for a thread's stack.
Calculator thePlotCalculator;
Calculator theLineCheckCalculator;

}  // namespace

Calculator& globalCalculator() {
  return thePlotCalculator;
}

Calculator& lineCheckCalculator() {
  return theLineCheckCalculator;
}

// The added calculator argument selects the overload from calculator.h, so this does not call
// itself.
int evaluateText(const char* text) {
  return evaluateText(thePlotCalculator, text);
}

int evaluateText(const char* text, int length) {
  return evaluateText(thePlotCalculator, text, length);
}

void clearVariables() {
  clearVariables(thePlotCalculator);
}

int variableCount() {
  return variableCount(thePlotCalculator);
}

const char* variableName(int index) {
  return variableName(thePlotCalculator, index);
}

double variableValue(int index) {
  return variableValue(thePlotCalculator, index);
}

// The reference is live: a later evaluation can change what it shows.
const ErrorState& errorState() {
  return errorState(thePlotCalculator);
}
