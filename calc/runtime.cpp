#include "calc/runtime.h"

#include <cfenv>
#include <cstring>

#include "calc/parser.h"
#include "calc/parser_state.h"

Calculator theCalculator;

namespace {

// Whether any floating-point exception traps. On x86 this is what the C library's fegetexcept
// reads, the x87 control word's mask bits (feenableexcept unmasks them together with the SSE
// ones), read here without the call.
bool trapsUnmasked() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned short control;
  __asm__("fnstcw %0" : "=m"(control));
  return (~control & FE_ALL_EXCEPT) != 0;
#else
  return fegetexcept() != 0;
#endif
}

}  // namespace

void setError(const char* message) {
  ErrorState& error = theCalculator.error;
  if (error.status == ParseStatus::Running) error.status = ParseStatus::SemanticError;
  error.message = message;
  error.line = parserLine();
  error.column = parserColumn();
}

double& spareVariable() {
  setError("Symbol Table Full");
  return theCalculator.symbols.spareVariable;
}

int evaluateText(const char* text) {
  if (text == nullptr) text = "";
  return evaluateText(text, static_cast<int>(std::strlen(text)));
}

int evaluateText(const char* text, int length) {
  resetStacks();
  // Overflow and invalid operations must give infinities and NaNs, never a trap. The default
  // environment masks every exception; only a host that unmasked some pays for the switch.
  bool trapsEnabled = trapsUnmasked();
  std::fenv_t saved;
  if (trapsEnabled) std::feholdexcept(&saved);
  parseText(text, length);
  const bool accepted = endParse();
  if (trapsEnabled) {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetenv(&saved);
  }
  return accepted ? 0 : 1;
}

void clearVariables() {
  clearTable(theCalculator.symbols);
}

int variableCount() {
  return theCalculator.symbols.count;
}

const char* variableName(int index) {
  return theCalculator.symbols.entries[index].name;
}

double variableValue(int index) {
  return theCalculator.symbols.entries[index].value;
}

const ErrorState& errorState() {
  return theCalculator.error;
}
