#include "calc/runtime.h"

#include <cfenv>
#include <cstring>

#include "calc/parser.h"
#include "calc/parser_state.h"

namespace curvix {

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

void setError(Calculator& calc, const char* message) {
  ErrorState& error = calc.error;
  if (error.status == ParseStatus::Running) error.status = ParseStatus::SemanticError;
  error.message = message;
  error.line = parserLine(calc);
  error.column = parserColumn(calc);
}

double& spareVariable(Calculator& calc) {
  setError(calc, "Symbol Table Full");
  return calc.symbols.spareVariable;
}

int evaluateText(Calculator& calc, const char* text) {
  if (text == nullptr) text = "";
  return evaluateText(calc, text, static_cast<int>(std::strlen(text)));
}

int evaluateText(Calculator& calc, const char* text, int length) {
  resetStacks(calc);
  // Overflow and invalid operations must give infinities and NaNs, never a trap. The default
  // environment masks every exception; only a host that unmasked some pays for the switch.
  bool trapsEnabled = trapsUnmasked();
  std::fenv_t saved;
  if (trapsEnabled) std::feholdexcept(&saved);
  parseText(calc, text, length);
  const bool accepted = endParse(calc);
  if (trapsEnabled) {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetenv(&saved);
  }
  return accepted ? 0 : 1;
}

void clearVariables(Calculator& calc) {
  clearTable(calc.symbols);
}

}  // namespace curvix
