#include <cstdint>
#include <cstdio>

#include "calc/builtins.h"
#include "calc/parser.h"
#include "calc/parser_state.h"

ParserState theParser;

// An overflow is no report: the message and its position stay, the place is kept beside them.
void overflow() {
  theCalculator.error.status = ParseStatus::ParserStackOverflow;
  theCalculator.error.overflow = OverflowPlace{theParser.line, currentColumn()};
}

// After the "e" of an exponent a sign fits too, so an error there is reported by its character.
void syntaxError(bool onlyDigitFits) {
  unsigned char c = *theParser.input;
  theCalculator.error.status = ParseStatus::SyntaxError;
  char* buffer = theParser.messageBuffer;
  const auto size = sizeof theParser.messageBuffer;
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
  setError(buffer);
}

void restOfWhiteSpace() {
  for (;;) {
    unsigned char c = *theParser.input;
    if (isBlank(c) || c == '\n') {
      consume();
    } else if (c == '/' && theParser.input[1] == '*') {
      consumePlain();
      consumePlain();
      while (!(theParser.input[0] == '*' && theParser.input[1] == '/')) {
        if (*theParser.input == 0) {
          syntaxError(false);
          return;
        }
        consume();
      }
      consumePlain();
      consumePlain();
    } else if (c == '/' && theParser.input[1] == '/') {
      consumePlain();
      consumePlain();
      for (;;) {
        c = *theParser.input;
        if (c == 0) {
          syntaxError(false);
          return;
        }
        consume();
        if (c == '\n') break;
      }
    } else {
      return;
    }
  }
}

// fraction part -> digit | digit fraction part
// Every digit waits on the stack until the number ends.
double readFraction() {
  const unsigned char* first = theParser.input;
  const FractionDigits fraction = scanFraction(first);
  int digits = static_cast<int>(fraction.end - first);
  int room = kStackEntries - theParser.depth;
  if (digits > room) [[unlikely]] {
    // The digit that finds every entry in use is not consumed.
    theParser.input += room;
    holdEntries(0, kStackEntries);
    overflow();
    return 0.0;
  }
  holdEntries(theParser.depth, digits);
  theParser.saved = 0;
  theParser.input = fraction.end;
  return fractionValue(first, fraction.last);
}

// The exponent of a number whose simple real `value` stands at `base` + 1, with the white space
// after it: ("e" | "E") ["+" | "-"] exponent, exponent -> digit | exponent digit.
double readExponent(int base, double value) {
  if (!shift()) return 0.0;
  consumePlain();
  bool negative = false;
  if (*theParser.input == '+' || *theParser.input == '-') {
    negative = *theParser.input == '-';
    if (!shift()) return 0.0;
    consumePlain();
    if (!isDigit(*theParser.input)) {
      syntaxError(true);
      return 0.0;
    }
  } else {
    if (!emptyElement()) return 0.0;  // the absent "+"
    holdEntries(base, kExponentDepth);
    if (!isDigit(*theParser.input)) {
      syntaxError(false);
      return 0.0;
    }
  }
  if (!shift()) return 0.0;
  // The exponent is a 32-bit int. One whose digits go past the int range saturates at its end
  // instead of wrapping, so 1e4294967297 is inf and 1e-4294967297 is 0, as the digits say; every
  // exponent within the range means exactly what it reads.
  std::int32_t exponent = 0;
  do {
    const std::int32_t digit = *theParser.input - '0';
    exponent = exponent > (INT32_MAX - digit) / 10 ? INT32_MAX : exponent * 10 + digit;
    consumePlain();
  } while (isDigit(*theParser.input));
  value *= power(10.0, negative ? -exponent : exponent);
  holdEntries(base, kReduced);
  whiteSpace();
  return value;
}

int parserLine() {
  return theParser.line;
}

int parserColumn() {
  return theParser.input != nullptr ? currentColumn() : theParser.endColumn;
}
