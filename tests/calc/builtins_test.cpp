// The built-in functions: each name with its argument count, the values, wrong counts and
// unknown names.
#include "calc/builtins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/calculator.h"
#include "calc/runtime.h"
#include "tests/calc/calc_test_support.h"

namespace curvix {

namespace {

// The fixture's calculator lives for one test only, but the loops below evaluate many texts on it.
// They rely on evaluateFresh emptying the variable table before each one.
class Builtins : public CalculatorTest {};

// The sixteen built-in functions with their argument counts, each with arguments for the right
// count and the value the library function gives for them.
struct BuiltinRow {
  const char* name;
  // Decides how the too-short call is built: with 1 the list becomes empty, otherwise its last
  // argument is cut off.
  int count;
  const char* arguments;  // `count` arguments, separated by ", "
  // Compared exactly, without a tolerance, so it has to be the very double the calculator yields.
  double value;
};

// The fmod row fixes the sign rule: the result follows the first argument, so -7 less -2 times 3
// leaves -1, not 2.
const BuiltinRow kBuiltins[] = {
    {"acos", 1, "0.5", std::acos(0.5)}, {"asin", 1, "0.5", std::asin(0.5)},
    {"atan", 1, "2", std::atan(2.0)},   {"atan2", 2, "1, -1", std::atan2(1.0, -1.0)},
    {"cos", 1, "1", std::cos(1.0)},     {"cosh", 1, "1", std::cosh(1.0)},
    {"exp", 1, "1", std::exp(1.0)},     {"fabs", 1, "-3", 3.0},
    {"fmod", 2, "-7, 3", -1.0},         {"log", 1, "10", std::log(10.0)},
    {"log10", 1, "1000", 3.0},          {"sin", 1, "1", std::sin(1.0)},
    {"sinh", 1, "1", std::sinh(1.0)},   {"sqrt", 1, "2", std::sqrt(2.0)},
    {"tan", 1, "1", std::tan(1.0)},     {"tanh", 1, "1", std::tanh(1.0)},
};

// Each name called with its count of arguments gives the library's value; with one fewer or one
// more it reports "Wrong Number of Arguments" where the call ends, just after its ")", and
// assigns nothing.
TEST_F(Builtins, EachNameWithItsCountAndOneFewerOrMore) {
  for (const BuiltinRow& row : kBuiltins) {
    SCOPED_TRACE(row.name);
    const std::string arguments = row.arguments;
    // For atan2 the list "1, -1" is cut at its last comma to "1"; a single argument such as "0.5"
    // has no comma to cut at and leaves "()".
    const std::string fewer = row.count == 1 ? "" : arguments.substr(0, arguments.rfind(','));
    const std::string more = arguments + ", 1";

    // A failure has to end the test here, since the next check dereferences x, which may then be
    // absent from the table.
    ASSERT_EQ(evaluateFresh(std::string("x = ") + row.name + "(" + arguments + ")"), 0)
        << errorState(calc).message;
    EXPECT_EQ(*variable("x"), row.value);

    for (const std::string& wrong : {fewer, more}) {
      const std::string text = std::string("x = ") + row.name + "(" + wrong + ")";
      SCOPED_TRACE(text);
      EXPECT_EQ(evaluateFresh(text), 1);
      EXPECT_EQ(errorState(calc).status, ParseStatus::SemanticError);
      EXPECT_STREQ(errorState(calc).message, "Wrong Number of Arguments");
      EXPECT_EQ(errorState(calc).line, 1);
      // Columns count from 1, so the position after the closing parenthesis is the length plus
      // one: "x = acos()" has 10 characters and reports column 11.
      EXPECT_EQ(errorState(calc).column, static_cast<int>(text.size()) + 1);
      // The table was emptied before this call, so an x found here could only come from the failed
      // text, not from the successful one above.
      EXPECT_FALSE(variable("x").has_value());
    }
  }
}

struct CallCase {
  const char* text;
  double value;
};

// Beyond plain calls, these rows show that an overflow to infinity still counts as success, that
// arguments may be expressions, nested calls or assignments, and that ** gives the library's
// power.
const CallCase kCalls[] = {
    {"x = acos(0.5)", std::acos(0.5)},
    {"x = asin(0.5)", std::asin(0.5)},
    {"x = atan(2)", std::atan(2.0)},
    {"x = atan2(1, 0)", std::acos(-1.0) / 2},
    {"x = atan2(0, -1)", std::acos(-1.0)},
    {"x = atan2(-1, -1)", std::atan2(-1.0, -1.0)},
    {"x = cos(1)", std::cos(1.0)},
    {"x = cosh(1)", std::cosh(1.0)},
    {"x = exp(1)", std::exp(1.0)},
    {"x = fabs(-3)", 3},
    {"x = fmod(7, 3)", 1},
    {"x = fmod(-7, 3)", -1},
    {"x = log(10)", std::log(10.0)},
    {"x = log10(1000)", 3},
    {"x = sin(1)", std::sin(1.0)},
    {"x = sinh(1)", std::sinh(1.0)},
    {"x = sqrt(2)", std::sqrt(2.0)},
    {"x = tan(1)", std::tan(1.0)},
    {"x = tanh(1)", std::tanh(1.0)},
    {"x = exp(1000)", HUGE_VAL},
    {"x = sqrt(sin(2) * 4 + fabs(-1))", std::sqrt(std::sin(2.0) * 4 + 1)},
    {"x = atan2(y = 1, z = 1)", std::atan2(1.0, 1.0)},
    {"x = 2**10", 1024},
    {"x = -2**3", -8},
    {"x = 2**0.5", std::pow(2.0, 0.5)},
};

TEST_F(Builtins, Values) {
  for (const CallCase& c : kCalls) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(evaluateFresh(c.text), 0) << errorState(calc).message;
    EXPECT_EQ(*variable("x"), c.value);
  }
}

struct FailedCall {
  const char* text;
  const char* message;
};

// The lookup is case-sensitive and takes the whole name: "SIN" does not match sin, nor does
// "sinus", which merely begins with it.
const FailedCall kFailures[] = {
    {"x = sin()", "Wrong Number of Arguments"},
    {"x = sin(1, 2)", "Wrong Number of Arguments"},
    {"x = atan2(1)", "Wrong Number of Arguments"},
    {"x = fmod(1, 2, 3)", "Wrong Number of Arguments"},
    {"x = sqrt(1, 2)", "Wrong Number of Arguments"},
    {"x = SIN(1)", "Unknown Function"},
    {"x = Sin(1)", "Unknown Function"},
    {"x = pi()", "Unknown Function"},
    {"x = sinus(1)", "Unknown Function"},
    {"x = a(1)", "Unknown Function"},
    {"x = zzz(1)", "Unknown Function"},
};

TEST_F(Builtins, FailedCallsStopWithoutAssigning) {
  for (const FailedCall& c : kFailures) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(evaluateFresh(c.text), 1);
    EXPECT_EQ(errorState(calc).status, ParseStatus::SemanticError);
    EXPECT_STREQ(errorState(calc).message, c.message);
    EXPECT_FALSE(variable("x").has_value());
  }
}

// Calls callBuiltin directly, so the test itself prepares what it works on: empty stacks, the
// status Running, the name pushed character by character and then the arguments. The numbers
// passed are the name's length, 3 for "foo", and the argument count, 2.
TEST_F(Builtins, AnUnknownCallConsumesItsArguments) {
  resetStacks(calc);
  calc.error.status = ParseStatus::Running;
  // Stands for a value beneath the call's own arguments, which the failed call must leave in
  // place.
  pushArgument(calc, 9);
  for (char c : std::string("foo")) pushNameChar(calc, c);
  pushArgument(calc, 1);
  pushArgument(calc, 2);
  EXPECT_EQ(callBuiltin(calc, 3, 2), 0.0);
  EXPECT_STREQ(calc.error.message, "Unknown Function");
  // Three values were pushed and the call takes its two, so only the 9 remains; the name's
  // characters are gone as well.
  EXPECT_EQ(calc.arguments.top, 1);
  EXPECT_EQ(calc.names.cursor, 0);
}

TEST_F(Builtins, AWrongCountYieldsZero) {
  resetStacks(calc);
  calc.error.status = ParseStatus::Running;
  for (char c : std::string("atan2")) pushNameChar(calc, c);
  pushArgument(calc, 1);
  // The name has 5 characters and one argument is given where atan2 needs two; that one is still
  // removed from the stack.
  EXPECT_EQ(callBuiltin(calc, 5, 1), 0.0);
  EXPECT_STREQ(calc.error.message, "Wrong Number of Arguments");
  EXPECT_EQ(calc.arguments.top, 0);
}

TEST_F(Builtins, PowerIsTheLibraryPower) {
  EXPECT_EQ(power(2, 10), 1024);
  EXPECT_EQ(power(-2, 3), -8);
  // NaN compares unequal even to itself, hence isnan; a negative base with a non-integer exponent
  // has no real result.
  EXPECT_TRUE(std::isnan(power(-8, 1.0 / 3)));
  EXPECT_EQ(power(0, -1), HUGE_VAL);
  // 1e400 lies above the largest double, about 1.8e308, so the result is infinity.
  EXPECT_EQ(power(10, 400), HUGE_VAL);
}

}  // namespace

}  // namespace curvix
