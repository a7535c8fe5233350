// What accepted texts compute: precedence, grouping, evaluation order, numbers, comments.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "calc/calculator.h"
#include "tests/calc/calc_test_support.h"

namespace curvix {

namespace {

// Evaluates short texts with the calculator and compares the variables they leave with exact
// doubles, so a change in grouping, evaluation order or rounding shows up. Results that suit one
// text, one name and one number sit in a table; NaN, signed zero and variable counts need checks
// of their own. The tests work on the fixture's calc: evaluateFresh is expected to start without
// variables, while evaluateText keeps what the previous text left, so a test that builds on
// earlier values calls them in that order. A return of 0 means the text was accepted.
class Language : public CalculatorTest {};

// One text and one variable to look at afterwards. A text that sets several variables is listed
// once for each, as "x = y = z += 2" is for x, y and z.
struct ValueCase {
  const char* text;
  const char* name;
  double value;
};

constexpr double kInf = std::numeric_limits<double>::infinity();

// Signs and ! bind tighter than **, which groups from the right: -2**2 is (-2)**2 = 4, and
// 2**-2**2 is 2**((-2)**2) = 2**4 = 16. Comparisons group from the left, so 3 > 2 > 1 is 1 > 1 =
// 0.
const ValueCase kValues[] = {
    // Precedence and grouping.
    {"x = 2**3**2", "x", 512},
    {"x = -2**2", "x", 4},
    {"x = !0**2", "x", 1},
    {"x = 2**-1", "x", 0.5},
    {"x = 2**-2**2", "x", 16},
    {"x = 2*-3", "x", -6},
    {"x = 1 - 2 - 3", "x", -4},
    {"x = 8/2/2", "x", 2},
    {"x = 1 + 2 * 3", "x", 7},
    {"x = (1 + 2) * 3", "x", 9},
    {"x = 3 > 2 > 1", "x", 0},
    {"x = 1 < 2 < 3", "x", 1},
    {"x = 2 <= 2", "x", 1},
    {"x = 2 >= 3", "x", 0},
    {"x = 1 == 1 != 0", "x", 1},
    {"x = 0 || 2 && 0", "x", 0},
    {"x = 3 || 0", "x", 1},
    {"x = 1 ? 2 : 0 ? 3 : 4", "x", 2},
    {"x = 0 ? 2 : 0 ? 3 : 4", "x", 4},
    {"x = --3", "x", 3},
    {"x = +-+3", "x", -3},
    {"x = !5", "x", 0},
    {"x = !!5", "x", 1},
    // Assignments: from the right, the value stored, compound orders.
    {"x = 0 ? y = 1 : 2", "x", 2},
    {"x = 0 ? y = 1 : 2", "y", 1},
    {"x = (y = 3) + 1", "x", 4},
    {"x = (y = 3) + 1", "y", 3},
    {"x = y = z += 2", "x", 2},
    {"x = y = z += 2", "y", 2},
    {"x = y = z += 2", "z", 2},
    {"z += 5", "z", 5},
    {"a = 10, a -= 4", "a", 6},
    {"a = 10, a *= 4", "a", 40},
    {"a = 8, x = a /= 2", "a", 4},
    {"a = 8, x = a /= 2", "x", 4},
    {"a = 4, a /= 0", "a", kInf},
    {"x = sin (0)", "x", 0},
    {"x = fmod(7, 2) + atan2(0, 1)", "x", 1},
    // Numbers: digits are not converted by the library.
    {"x = 0.3", "x", 0.30000000000000004},
    {"x = 0.5", "x", 0.5},
    {"x = .25", "x", 0.25},
    {"x = 5.", "x", 5},
    {"x = 1.e2", "x", 100},
    {"x = 2.5E-3", "x", 2.5 * std::pow(10.0, -3)},
    {"x = 1e+3", "x", 1000},
    {"x = 1e400", "x", kInf},
    {"x = 1e-400", "x", 0},
    {"x = 12345678901234567890", "x", 1.2345678901234567e19},
    {"e3 = 2", "e3", 2},
    // An exponent past the 32-bit range saturates instead of wrapping.
    {"x = 1e2147483647", "x", kInf},
    {"x = 1e4294967297", "x", kInf},
    {"x = 1e-4294967297", "x", 0},
    {"x = 1e2147483648", "x", kInf},
    {"x = 1e-2147483648", "x", 0},
    {"x = 1e99999999999", "x", kInf},
    // White space and comments.
    {"x=1", "x", 1},
    {" \t\n x \v\f\r= \n 1 ", "x", 1},
    {"x = 1 /* c */ + 2", "x", 3},
    {"x = 1 // c\n+ 2", "x", 3},
    {"x = 1 /* a /* b */ + 2", "x", 3},
    {"x/**/=/**/1/**/+/**/2", "x", 3},
    {"x = 1/*c*/", "x", 1},
    {"x = 1 /* \x01 \xe9 & | \\ */", "x", 1},
    {"x=1;", "x", 1},
    // Names are case-sensitive and may be a function's name.
    {"sin = 2, x = sin(sin)", "sin", 2},
    {"sin = 2, x = sin(sin)", "x", std::sin(2.0)},
    {"Y = 1, y = 2, x = Y - y", "x", -1},
    {"_a1 = 4", "_a1", 4},
};

TEST_F(Language, Values) {
  for (const ValueCase& c : kValues) {
    SCOPED_TRACE(c.text);
    // ASSERT ends the whole test at the first text refused, so the rows after it are not tried; a
    // wrong value only fails its own row.
    ASSERT_EQ(evaluateFresh(c.text), 0) << errorState(calc).message;
    EXPECT_EQ(errorState(calc).status, ParseStatus::Accepted);
    std::optional<double> value = variable(c.name);
    ASSERT_TRUE(value.has_value());
    // The comparison is exact, which suits infinities too, but a NaN could never pass here because
    // it is unequal to itself.
    EXPECT_EQ(*value, c.value);
  }
}

// A fraction's value built by the rule: from its last digit back, (F + d) * 0.1 each.
double fractionByTheRule(const std::string& digits) {
  double fraction = 0.0;
  // For "25" this gives (0 + 5) * 0.1 = 0.5, then (0.5 + 2) * 0.1 = 0.25. Zeros at the end leave
  // the sum at 0, so "50" gives the same double as "5".
  for (auto d = digits.rbegin(); d != digits.rend(); ++d) fraction = (fraction + (*d - '0')) * 0.1;
  return fraction;
}

// Zeros at the end of a fraction, in runs shorter and longer than eight, and zeros between its
// other digits, as a plotted x is written.
TEST_F(Language, FractionsWithZerosKeepTheirValue) {
  // The rows with a single 5 before six, seven and eight zeros sit around the run length of eight;
  // the last but one is a run of exactly eight with no other digit.
  const char* const kFractions[] = {
      "30000000000000",
      "5",
      "50",
      "5000000",
      "50000000",
      "500000000",
      "0000000000000000000000001",
      "0200000000000000",
      "1000000010000000",
      "7070707070700000",
      "0000000000",
      "00000000",
      "3000000000000000000000000000",
  };
  for (const char* digits : kFractions) {
    SCOPED_TRACE(digits);
    ASSERT_EQ(evaluateFresh(std::string("x = 0.") + digits), 0) << errorState(calc).message;
    EXPECT_EQ(*variable("x"), fractionByTheRule(digits));
    // The fraction must be complete before the whole part is added; adding 12 earlier would round
    // differently.
    ASSERT_EQ(evaluateFresh(std::string("x = 12.") + digits), 0);
    EXPECT_EQ(*variable("x"), 12.0 + fractionByTheRule(digits));
  }
}

TEST_F(Language, NegatedZeroKeepsItsSign) {
  ASSERT_EQ(evaluateFresh("x = -0"), 0);
  // -0.0 == 0.0 holds, so only the sign bit can tell the two apart.
  EXPECT_TRUE(std::signbit(*variable("x")));
}

TEST_F(Language, EmptyStatementsAreAccepted) {
  for (const char* text : {"", "   ", "\n", ";", ",,", "x=1;;", "/* c */", "// c\n", ";x=1"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(evaluateFresh(text), 0);
    EXPECT_EQ(errorState(calc).status, ParseStatus::Accepted);
  }
  // Evaluated again because the last text of the loop, ";x=1", leaves a variable behind.
  EXPECT_EQ(evaluateFresh(";"), 0);
  EXPECT_EQ(variableCount(calc), 0);
}

TEST_F(Language, ReadingAVariableCreatesIt) {
  // The text only compares x and assigns nothing, yet x must exist afterwards with the value 0.
  ASSERT_EQ(evaluateFresh("x == 1"), 0);
  ASSERT_EQ(variableCount(calc), 1);
  EXPECT_EQ(*variable("x"), 0.0);
}

TEST_F(Language, VariablesPersistBetweenTexts) {
  ASSERT_EQ(evaluateFresh("a = 2"), 0);
  // Needs evaluateText: a fresh start would lose a, and b would become 0 * 3.
  ASSERT_EQ(evaluateText(calc, "b = a * 3"), 0);
  EXPECT_EQ(*variable("b"), 6);
}

TEST_F(Language, NothingShortCircuits) {
  // Both sides of && and all three operands of ?: run, whatever decides the result.
  EXPECT_EQ(evaluateFresh("x = 0 && (y = 5)"), 0);
  EXPECT_EQ(*variable("y"), 5);
  EXPECT_EQ(evaluateFresh("x = 1 ? 2 : (z = 3)"), 0);
  EXPECT_EQ(*variable("z"), 3);
  EXPECT_EQ(*variable("x"), 2);
}

TEST_F(Language, DivisionByZeroUnderCompoundAssignmentIsNotReported) {
  ASSERT_EQ(evaluateFresh("a = 0, a /= 0"), 0);
  // 0 / 0 is NaN, whereas a nonzero dividend gives an infinity, as the table's "a = 4, a /= 0"
  // does.
  EXPECT_TRUE(std::isnan(*variable("a")));
}

TEST_F(Language, DomainErrorsAreAccepted) {
  // The sign belongs to the base in -8**(1/3), so this is a negative number raised to a fraction,
  // which gives NaN and not -2.
  ASSERT_EQ(evaluateFresh("x = sqrt(-1), y = log(0), z = -8**(1/3), w = 0**-1"), 0);
  EXPECT_TRUE(std::isnan(*variable("x")));
  EXPECT_EQ(*variable("y"), -kInf);
  EXPECT_TRUE(std::isnan(*variable("z")));
  EXPECT_EQ(*variable("w"), kInf);
}

// A NaN compares unequal to everything and counts as true.
TEST_F(Language, NaNFollowsIeeeComparisons) {
  struct NaNCase {
    const char* text;
    double value;
  };
  constexpr NaNCase kCases[] = {
      {"x = n == n", 0}, {"x = n != n", 1}, {"x = n != 1", 1}, {"x = n < 1", 0},
      {"x = n <= 1", 0}, {"x = n > 1", 0},  {"x = n >= 1", 0}, {"x = 1 >= n", 0},
      {"x = !n", 0},     {"x = n && 1", 1}, {"x = 0 || n", 1}, {"x = n ? 1 : 2", 1},
  };
  for (const NaNCase& c : kCases) {
    SCOPED_TRACE(c.text);
    // Makes the NaN without a failure, through /=, and anew for each case; the case's text must
    // then run with evaluateText so that n is still there.
    ASSERT_EQ(evaluateFresh("n = 0, n /= 0"), 0);
    ASSERT_EQ(evaluateText(calc, c.text), 0);
    EXPECT_EQ(*variable("x"), c.value);
  }
}

TEST_F(Language, DefaultSampleText) {
  const char* text =
      "x =   0.50000000000000,a    = 1,b    = 1,c    = 1,d    = 1,e    = 1,y1   = sin(a*x)";
  ASSERT_EQ(evaluateFresh(text), 0);
  ASSERT_EQ(variableCount(calc), 7);
  // Variables are numbered in the order they first appear: x and a to e take 0 to 5, which leaves
  // 6 for y1.
  EXPECT_STREQ(variableName(calc, 6), "y1");
  EXPECT_EQ(variableValue(calc, 6), std::sin(0.5));
  EXPECT_EQ(*variable("x"), 0.5);
}

TEST_F(Language, LongTextsWithoutNestingAreAccepted) {
  // Length alone must not exhaust the parser: each operator can be reduced before the next is
  // read, so 1 plus 499 ones reaches 500 without nesting.
  EXPECT_EQ(evaluateFresh("x = 1" + repeated(" + 1", 499)), 0);
  EXPECT_EQ(*variable("x"), 500);
  EXPECT_EQ(evaluateFresh("x = 2" + repeated(" * 1", 600) + repeated(" && 1", 300)), 0);
  EXPECT_EQ(evaluateFresh("x = 1" + repeated(" < 2", 300)), 0);
  EXPECT_EQ(evaluateFresh(repeated("n", 900) + " = 1"), 0);
  EXPECT_EQ(evaluateFresh(repeated(" ", 1000) + "1"), 0);
  EXPECT_EQ(evaluateFresh(repeated("x = 1;", 3000)), 0);
  // All 151 arguments are read before the text is refused, and the message must be about their
  // count, not about syntax or depth.
  EXPECT_EQ(evaluateFresh("x = sin(1" + repeated(", 1", 150) + ")"), 1);
  EXPECT_STREQ(errorState(calc).message, "Wrong Number of Arguments");
  EXPECT_EQ(evaluateFresh("x = 1" + repeated("0", 400) + "e-400"), 0);
  // Leading zeros in an exponent carry no weight, however many there are: 500 of them and a 3
  // still mean 1e3.
  EXPECT_EQ(evaluateFresh("x = 1e" + repeated("0", 500) + "3"), 0);
  EXPECT_EQ(*variable("x"), 1000);
  EXPECT_EQ(evaluateFresh("x = 1 /*" + repeated(" ( ", 500) + "*/"), 0);
}

}  // namespace

}  // namespace curvix
