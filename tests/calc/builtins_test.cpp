// The built-in functions: the table's order, the values, wrong counts and unknown names.
#include "calc/builtins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "calc/calculator.h"
#include "calc/runtime.h"
#include "tests/calc/calc_test_support.h"

namespace {

TEST(Builtins, TableIsSortedForTheBinarySearch) {
  for (int i = 1; i < kBuiltinCount; ++i) {
    EXPECT_LT(std::strcmp(builtinTable[i - 1].name, builtinTable[i].name), 0)
        << builtinTable[i].name;
  }
}

struct CallCase {
  const char* text;
  double value;
};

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

TEST(Builtins, Values) {
  for (const CallCase& c : kCalls) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(evaluateFresh(c.text), 0) << errorState().message;
    EXPECT_EQ(*variable("x"), c.value);
  }
}

struct FailedCall {
  const char* text;
  const char* message;
};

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

TEST(Builtins, FailedCallsStopWithoutAssigning) {
  for (const FailedCall& c : kFailures) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(evaluateFresh(c.text), 1);
    EXPECT_EQ(errorState().status, ParseStatus::SemanticError);
    EXPECT_STREQ(errorState().message, c.message);
    EXPECT_FALSE(variable("x").has_value());
  }
}

TEST(Builtins, EveryNameInTheTableIsFound) {
  for (const BuiltinEntry& entry : builtinTable) {
    SCOPED_TRACE(entry.name);
    bool two = std::strcmp(entry.name, "atan2") == 0 || std::strcmp(entry.name, "fmod") == 0;
    std::string text = std::string("x = ") + entry.name + (two ? "(0.5, 0.25)" : "(0.5)");
    EXPECT_EQ(evaluateFresh(text), 0) << errorState().message;
  }
}

TEST(Builtins, AnUnknownCallConsumesItsArguments) {
  resetStacks();
  theCalculator.error.status = ParseStatus::Running;
  pushArgument(9);
  for (char c : std::string("foo")) pushNameChar(c);
  pushArgument(1);
  pushArgument(2);
  EXPECT_EQ(callBuiltin(3, 2), 0.0);
  EXPECT_STREQ(theCalculator.error.message, "Unknown Function");
  EXPECT_EQ(theCalculator.arguments.top, 1);
  EXPECT_EQ(theCalculator.names.cursor, 0);
}

TEST(Builtins, AWrongCountYieldsZero) {
  resetStacks();
  theCalculator.error.status = ParseStatus::Running;
  for (char c : std::string("atan2")) pushNameChar(c);
  pushArgument(1);
  EXPECT_EQ(callBuiltin(5, 1), 0.0);
  EXPECT_STREQ(theCalculator.error.message, "Wrong Number of Arguments");
  EXPECT_EQ(theCalculator.arguments.top, 0);
}

TEST(Builtins, PowerIsTheLibraryPower) {
  EXPECT_EQ(power(2, 10), 1024);
  EXPECT_EQ(power(-2, 3), -8);
  EXPECT_TRUE(std::isnan(power(-8, 1.0 / 3)));
  EXPECT_EQ(power(0, -1), HUGE_VAL);
  EXPECT_EQ(power(10, 400), HUGE_VAL);
}

}  // namespace
