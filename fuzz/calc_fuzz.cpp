// libFuzzer target for the calculator: every input is evaluated as a text, twice, once on the
// table left by earlier inputs and once after every second input has emptied it, so that full
// tables, long-lived variables and fresh starts all meet arbitrary bytes. Each evaluation runs
// on the calculator and on the plain reference calculator, which must leave the same result,
// status, report and position, symbol table, spare variable and overflow line; and the
// calculator's observable state must still be coherent.
//
// An input that starts with a NUL, the empty text to the calculator, goes to the sampler's
// statement writer instead (statement_check.h), and one that starts with the byte 1, which the
// calculator refuses at once, to the interval evaluator's oracle (interval_check.h), so one run
// covers all three and the calculator keeps every input that means anything to it.
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "calc/calculator.h"
#include "calc/parser.h"
#include "fuzz/interval_check.h"
#include "fuzz/statement_check.h"
#include "tests/calc/reference/comparison.h"

namespace curvix {

namespace {

// A broken invariant must stop the fuzzer with a report, also in a build without assertions.
void require(bool condition) {
  if (!condition) std::abort();
}

void checkState(const Calculator& calc, int result) {
  const ErrorState& error = errorState(calc);
  const ParseStatus status = error.status;
  require(status == ParseStatus::Accepted || status == ParseStatus::SyntaxError ||
          status == ParseStatus::ParserStackOverflow || status == ParseStatus::SemanticError);
  require((result == 0) == (status == ParseStatus::Accepted));
  if (status == ParseStatus::SyntaxError || status == ParseStatus::SemanticError) {
    require(error.message != nullptr && error.line >= 1 && error.column >= 1);
  }
  // An overflow's place is where the parse stopped.
  if (overflowLineDue(error)) {
    require(error.overflow.line == parserLine(calc) && error.overflow.column == parserColumn(calc));
  }
  // The table: at most 100 names, unique and in ascending byte order, each a valid name.
  const int count = variableCount(calc);
  require(count >= 0 && count <= 100);
  const char* previous = nullptr;
  for (int i = 0; i < count; ++i) {
    const char* name = variableName(calc, i);
    require(name != nullptr && name[0] != '\0');
    const std::size_t length = std::strlen(name);
    require(length <= 1000);
    for (std::size_t k = 0; k < length; ++k) {
      const char c = name[k];
      const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
      require(letter || (k > 0 && c >= '0' && c <= '9'));
    }
    if (previous != nullptr) require(std::strcmp(previous, name) < 0);
    previous = name;
    volatile double value = variableValue(calc, i);
    (void)value;
  }
}

// The fuzzer's calculators, for the whole run: inputs meet what earlier ones left.
unsigned long inputs = 0;
Calculator* calculator = nullptr;
ReferenceCalculator reference;
// The standard error the fuzzer started with, for the report of a disagreement: libFuzzer sends
// the target's own standard error to /dev/null.
int reportFd = 2;

void reportAndAbort(const std::string& report) {
  if (write(reportFd, report.data(), report.size()) < 0) std::abort();
  std::abort();
}

void evaluate(const char* text) {
  const Comparison c = evaluateBoth(*calculator, reference, text);
  if (!c.same) {
    reportAndAbort("calculator and reference disagree on " + cStringLiteral(text) +
                   "\ncalculator:\n  " + describeOutcome(c.program) + "\nreference:\n  " +
                   describeOutcome(c.reference) + "\n");
  }
  checkState(*calculator, c.program.result);
}

}  // namespace

}  // namespace curvix

using namespace curvix;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  reportFd = dup(2);
  if (reportFd < 0) reportFd = 2;
  // A sanitizer report must not vanish with the target's standard error.
  __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(reportFd)));
  calculator = new Calculator;
  mirrorCalculator(*calculator, reference);
  initStatementCheck(*calculator);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0 && data[0] == 0) {
    const std::string report = checkStatement(data, size);
    if (!report.empty()) reportAndAbort(report);
    // The sampler ran the calculator on its own: the reference takes its state again.
    mirrorCalculator(*calculator, reference);
    return 0;
  }
  if (size > 0 && data[0] == 1) {
    const std::string report = checkInterval(*calculator, data, size);
    if (!report.empty()) reportAndAbort(report);
    mirrorCalculator(*calculator, reference);
    return 0;
  }
  // The calculator reads up to a NUL; an exact-size copy lets the sanitizer catch any read past it.
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  evaluate(text.data());
  if (++inputs % 2 == 0) clearBoth(*calculator, reference);
  evaluate(text.data());
  return 0;
}
