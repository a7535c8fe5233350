#include <cstdint>
#include <cstdio>

#include "calc/builtins.h"
#include "calc/parser.h"
#include "calc/parser_state.h"

namespace curvix {

// An overflow is no report: the message and its position stay, the place is kept beside them.
void overflow(Calculator& calc) {
  calc.error.status = ParseStatus::ParserStackOverflow;
  calc.error.overflow = OverflowPlace{calc.parser.line, currentColumn(calc)};
  if (calc.onOverflow != nullptr) calc.onOverflow(calc.error);
}

// After the "e" of an exponent a sign fits too, so an error there is reported by its character.
void syntaxError(Calculator& calc, bool onlyDigitFits) {
  unsigned char c = *calc.parser.input;
  calc.error.status = ParseStatus::SyntaxError;
  char* buffer = calc.parser.messageBuffer;
  const auto size = sizeof calc.parser.messageBuffer;
  if (onlyDigitFits) {
    std::snprintf(buffer, size, "Missing %s", "digit");
  } else if (c == 0) {
    std::snprintf(buffer, size, "Unexpected %s", "eof");
  } else if (isDigit(c)) {
    std::snprintf(buffer, size, "Unexpected %s", "digit");
  } else if (c >= 32 && c <= 126 && c != '\\') {
    std::snprintf(buffer, size, "Unexpected '%c'", c);
  } else {
    std::snprintf(buffer, size, "Unexepected input");
  }
  setError(calc, buffer);
}

void restOfWhiteSpace(Calculator& calc) {
  for (;;) {
    unsigned char c = *calc.parser.input;
    if (isBlank(c) || c == '\n') {
      consume(calc);
    } else if (c == '/' && calc.parser.input[1] == '*') {
      consumePlain(calc);
      consumePlain(calc);
      while (!(calc.parser.input[0] == '*' && calc.parser.input[1] == '/')) {
        if (*calc.parser.input == 0) {
          syntaxError(calc, false);
          return;
        }
        consume(calc);
      }
      consumePlain(calc);
      consumePlain(calc);
    } else if (c == '/' && calc.parser.input[1] == '/') {
      consumePlain(calc);
      consumePlain(calc);
      for (;;) {
        c = *calc.parser.input;
        if (c == 0) {
          syntaxError(calc, false);
          return;
        }
        consume(calc);
        if (c == '\n') break;
      }
    } else {
      return;
    }
  }
}

// fraction part -> digit | digit fraction part
// Every digit waits on the stack until the number ends.
double readFraction(Calculator& calc) {
  const unsigned char* first = calc.parser.input;
  const FractionDigits fraction = scanFraction(calc, first);
  int digits = static_cast<int>(fraction.end - first);
  int room = kStackEntries - calc.parser.depth;
  if (digits > room) [[unlikely]] {
    // The digit that finds every entry in use is not consumed.
    calc.parser.input += room;
    holdEntries(calc, 0, kStackEntries);
    overflow(calc);
    return 0.0;
  }
  holdEntries(calc, calc.parser.depth, digits);
  calc.parser.saved = 0;
  calc.parser.input = fraction.end;
  return fractionValue(first, fraction.last);
}

// The exponent of a number whose simple real `value` stands at `base` + 1, with the white space
// after it: ("e" | "E") ["+" | "-"] exponent, exponent -> digit | exponent digit.
double readExponent(Calculator& calc, int base, double value) {
  if (!shift(calc)) return 0.0;
  consumePlain(calc);
  bool negative = false;
  if (*calc.parser.input == '+' || *calc.parser.input == '-') {
    negative = *calc.parser.input == '-';
    if (!shift(calc)) return 0.0;
    consumePlain(calc);
    if (!isDigit(*calc.parser.input)) {
      syntaxError(calc, true);
      return 0.0;
    }
  } else {
    if (!emptyElement(calc)) return 0.0;  // the absent "+"
    holdEntries(calc, base, kExponentDepth);
    if (!isDigit(*calc.parser.input)) {
      syntaxError(calc, false);
      return 0.0;
    }
  }
  if (!shift(calc)) return 0.0;
  // The exponent is a 32-bit int. One whose digits go past the int range saturates at its end
  // instead of wrapping, so 1e4294967297 is inf and 1e-4294967297 is 0, as the digits say; every
  // exponent within the range means exactly what it reads.
  std::int32_t exponent = 0;
  do {
    const std::int32_t digit = *calc.parser.input - '0';
    exponent = exponent > (INT32_MAX - digit) / 10 ? INT32_MAX : exponent * 10 + digit;
    consumePlain(calc);
  } while (isDigit(*calc.parser.input));
  value *= power(10.0, negative ? -exponent : exponent);
  holdEntries(calc, base, kReduced);
  whiteSpace(calc);
  return value;
}

int parserLine(const Calculator& calc) {
  return calc.parser.line;
}

int parserColumn(const Calculator& calc) {
  return calc.parser.input != nullptr ? currentColumn(calc) : calc.parser.endColumn;
}

}  // namespace curvix
