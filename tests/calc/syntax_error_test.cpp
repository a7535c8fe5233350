// Syntax errors: the message chosen, the position reported, and what ran before the error was
// detected.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/calculator.h"
#include "tests/calc/calc_test_support.h"

namespace curvix {

namespace {

class SyntaxErrors : public CalculatorTest {};

struct SyntaxCase {
  const char* text;
  const char* message;
  int line, column;
};

const SyntaxCase kSyntax[] = {
    {"x = ", "Unexpected eof", 1, 5},
    {"x = 1 +", "Unexpected eof", 1, 8},
    {"x = (1", "Unexpected eof", 1, 7},
    {"x = sin(1, 2", "Unexpected eof", 1, 13},
    {"x = 1 ?", "Unexpected eof", 1, 8},
    {"x = 1 ? 2", "Unexpected eof", 1, 10},
    // Only a digit can follow a "." that begins a number, or an exponent's sign.
    {"x = .", "Missing digit", 1, 6},
    {"x = .x", "Missing digit", 1, 6},
    {"x = . 5", "Missing digit", 1, 6},
    {"x = 1e+", "Missing digit", 1, 8},
    {"x = 1e-$", "Missing digit", 1, 8},
    {"x = 1e- 2", "Missing digit", 1, 8},
    // After the e itself a sign fits too.
    {"x = 1e$", "Unexpected '$'", 1, 7},
    {"x = 1e", "Unexpected eof", 1, 7},
    {"x = 1e x", "Unexpected ' '", 1, 7},
    {"x = 1ex", "Unexpected 'x'", 1, 7},
    {"x = 1e\t2", "Unexepected input", 1, 7},
    {"x = 1.e", "Unexpected eof", 1, 8},
    {"x = 1 2", "Unexpected digit", 1, 7},
    {"x = y 2", "Unexpected digit", 1, 7},
    {"x = 1. 5", "Unexpected digit", 1, 8},
    {"x = 1)", "Unexpected ')'", 1, 6},
    {"x=1 y=2", "Unexpected 'y'", 1, 5},
    {"x = 2 e5", "Unexpected 'e'", 1, 7},
    {"x = 2x", "Unexpected 'x'", 1, 6},
    {"x = 1.5.3", "Unexpected '.'", 1, 8},
    {"x = (1, 2)", "Unexpected ','", 1, 7},
    {"x = sin(,1)", "Unexpected ','", 1, 9},
    {"x = sin(1,)", "Unexpected ')'", 1, 11},
    {"x = a &b", "Unexpected '&'", 1, 7},
    {"x = a |b", "Unexpected '|'", 1, 7},
    {"x = 1 ! = 2", "Unexpected '!'", 1, 7},
    {"x = 1 : 2", "Unexpected ':'", 1, 7},
    {"= 1", "Unexpected '='", 1, 1},
    {"x = 1 ? y = 1 : z = 2", "Unexpected '='", 1, 19},
    // Two-character operators are read only where they fit.
    {"x = 4 /= 2", "Unexpected '='", 1, 8},
    {"x = 4 += 2", "Unexpected '='", 1, 8},
    {"x = 4 *= 2", "Unexpected '='", 1, 8},
    {"x = (y) -= 2", "Unexpected '='", 1, 10},
    {"x = 1 + y += 2", "Unexpected '='", 1, 12},
    {"x = -=1", "Unexpected '='", 1, 6},
    {"x = !=1", "Unexpected '='", 1, 6},
    {"x = 1 < = 2", "Unexpected '='", 1, 9},
    {"x **= 2", "Unexpected '='", 1, 5},
    {"x = 1 = 2", "Unexpected '='", 1, 7},
    {"(x) = 1", "Unexpected '='", 1, 5},
    {"x = 2 * * 3", "Unexpected '*'", 1, 9},
    {"x = 1e/**/2", "Unexpected '/'", 1, 7},
    // Characters that are not printable, and the backslash.
    {"x = \\", "Unexepected input", 1, 5},
    {"x = \xe9", "Unexepected input", 1, 5},
    {"x = \x01", "Unexepected input", 1, 5},
    {"x = \x7f", "Unexepected input", 1, 5},
    {"x = ~", "Unexpected '~'", 1, 5},
    // A text may not end inside a comment.
    {"x = 1 // c", "Unexpected eof", 1, 11},
    {"x = 1 /* c", "Unexpected eof", 1, 11},
    {"x = 1 /* c *", "Unexpected eof", 1, 13},
    {"/*/", "Unexpected eof", 1, 4},
    // Columns: tab stops every 8, form feed and carriage return take no room, vertical tab one.
    {"x\t= $", "Unexpected '$'", 1, 11},
    {"\tx = $", "Unexpected '$'", 1, 13},
    {"x =\t\t$", "Unexpected '$'", 1, 17},
    {"x = 1 +\n\n  * 2", "Unexpected '*'", 3, 3},
    {"x = 1 +\r\n $", "Unexpected '$'", 2, 2},
    {"x=1 /* a\n b */ + $", "Unexpected '$'", 2, 9},
    {"x = 1 + \f\v$", "Unexpected '$'", 1, 10},
    {"x = 1 // a\n\t$", "Unexpected '$'", 2, 9},
};

TEST_F(SyntaxErrors, MessageAndPosition) {
  for (const SyntaxCase& c : kSyntax) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(evaluateFresh(c.text), 1);
    const ErrorState& error = errorState(calc);
    // The message goes through the same report as the semantic errors, yet the status stays.
    EXPECT_EQ(error.status, ParseStatus::SyntaxError);
    ASSERT_NE(error.message, nullptr);
    EXPECT_STREQ(error.message, c.message);
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.column, c.column);
  }
}

// Everything that can be completed before the offending character is, with its actions.
struct EffectCase {
  const char* text;
  const char* assigned;  // "name=value" pairs the table holds afterwards, in its order
};

const EffectCase kEffects[] = {
    {"x = 1)", "x=1"},
    {"x=1 y=2", "x=1"},
    {"x = 2x", "x=2"},
    {"x = y 2", "x=0 y=0"},
    {"x = (1", ""},
    {"x = 1 // one", ""},
    {"x = sin(y", "y=0"},
    {"a = 1, x = 4 /= 2", "a=1"},
    {"x = 1 ? y = 1 : z = 2", "x=1 y=1 z=0"},
    {"x = a &b", "a=0 x=0"},
};

std::string tableContents(const Calculator& calc) {
  std::string out;
  for (int i = 0; i < variableCount(calc); ++i) {
    if (!out.empty()) out += ' ';
    out += variableName(calc, i);
    out += '=';
    out += std::to_string(static_cast<int>(variableValue(calc, i)));
  }
  return out;
}

TEST_F(SyntaxErrors, EarlierActionsStay) {
  for (const EffectCase& c : kEffects) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(evaluateFresh(c.text), 1);
    EXPECT_EQ(errorState(calc).status, ParseStatus::SyntaxError);
    EXPECT_EQ(tableContents(calc), c.assigned);
  }
}

TEST_F(SyntaxErrors, ALineCommentNeedsItsNewline) {
  EXPECT_EQ(evaluateFresh("x = 1 // one"), 1);
  EXPECT_EQ(evaluateFresh("x = 1 // one\n"), 0);
  EXPECT_EQ(*variable("x"), 1);
}

TEST_F(SyntaxErrors, TheNextTextStartsAfresh) {
  EXPECT_EQ(evaluateFresh("x = atan2(1, sin(2, foo(y"), 1);
  EXPECT_EQ(evaluateText(calc, "z = atan2(0, -1)"), 0);
  EXPECT_EQ(*variable("z"), std::atan2(0.0, -1.0));
}

}  // namespace

}  // namespace curvix
