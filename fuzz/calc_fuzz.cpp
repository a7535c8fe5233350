// libFuzzer target for the calculator: every input is evaluated as a text, twice, once on the
// table left by earlier inputs and once after every second input has emptied it, so that full
// tables, long-lived variables and fresh starts all meet arbitrary bytes. After each evaluation
// the calculator's observable state must still be coherent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "calc/calculator.h"

namespace {

// A broken invariant must stop the fuzzer with a report, also in a build without assertions.
void require(bool condition) {
  if (!condition) std::abort();
}

void checkState(int result) {
  const ErrorState& error = errorState();
  const ParseStatus status = error.status;
  require(status == ParseStatus::Accepted || status == ParseStatus::SyntaxError ||
          status == ParseStatus::ParserStackOverflow || status == ParseStatus::SemanticError);
  require((result == 0) == (status == ParseStatus::Accepted));
  if (status == ParseStatus::SyntaxError || status == ParseStatus::SemanticError) {
    require(error.message != nullptr && error.line >= 1 && error.column >= 1);
  }
  // The table: at most 100 names, unique and in ascending byte order, each a valid name.
  const int count = variableCount();
  require(count >= 0 && count <= 100);
  const char* previous = nullptr;
  for (int i = 0; i < count; ++i) {
    const char* name = variableName(i);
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
    volatile double value = variableValue(i);
    (void)value;
  }
}

unsigned long inputs = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The calculator reads up to a NUL; an exact-size copy lets the sanitizer catch any read past it.
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  checkState(evaluateText(text.data()));
  if (++inputs % 2 == 0) clearVariables();
  checkState(evaluateText(text.data()));
  return 0;
}
