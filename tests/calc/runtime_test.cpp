// The calculator's runtime: the sorted symbol table with its spare variable, the two stacks,
// the division guard, the error reports and what evaluateText yields.
#include "calc/runtime.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "calc/calculator.h"
#include "tests/calc/calc_test_support.h"

namespace curvix {

namespace {

// A new calculator is in the state of a running evaluation, with empty stacks, so the
// operations can be called one by one.
class RuntimeTest : public CalculatorTest {
 protected:
  double& lookUp(const std::string& name) {
    for (char c : name) pushNameChar(calc, c);
    return lookupVariable(calc, static_cast<int>(name.size()));
  }

  void fillTable() {
    std::string text;
    for (int i = 0; i < 100; ++i)
      text += "v" + std::to_string(100 + i) + " = " + std::to_string(i) + ",";
    ASSERT_EQ(evaluateText(calc, text.c_str()), 0);
    ASSERT_EQ(variableCount(calc), 100);
    calc.error.status = ParseStatus::Running;
  }
};

std::string names(const Calculator& calc) {
  std::string out;
  for (int i = 0; i < variableCount(calc); ++i) out += std::string(variableName(calc, i)) + " ";
  return out;
}

TEST_F(RuntimeTest, LookupsKeepTheTableSorted) {
  EXPECT_EQ(lookUp("q"), 0.0);
  EXPECT_EQ(lookUp("p"), 0.0);
  EXPECT_EQ(lookUp("r"), 0.0);
  EXPECT_EQ(names(calc), "p q r ");
  EXPECT_EQ(calc.error.status, ParseStatus::Running);
}

TEST_F(RuntimeTest, OrderIsByteWiseAndUnsigned) {
  ASSERT_EQ(evaluateText(calc, "y2 = 1, y10 = 2, y1 = 3, y = 4, a = 5, Y = 6, _ = 7, Z9 = 8"), 0);
  EXPECT_EQ(names(calc), "Y Z9 _ a y y1 y10 y2 ");
  // A byte above 127 sorts after every letter, as an unsigned value.
  calc.error.status = ParseStatus::Running;
  lookUp("\xe9");
  lookUp("z");
  EXPECT_EQ(names(calc), "Y Z9 _ a y y1 y10 y2 z \xe9 ");
}

TEST_F(RuntimeTest, EveryLookupFindsItsOwnVariable) {
  ASSERT_EQ(evaluateText(calc, "m = 1, c = 2, x = 3, a = 4, k = 5, z = 6, b = 7"), 0);
  for (int i = 0; i < variableCount(calc); ++i) {
    SCOPED_TRACE(variableName(calc, i));
    resetStacks(calc);
    EXPECT_EQ(&lookUp(variableName(calc, i)), &calc.symbols.entries[i].value);
  }
  EXPECT_EQ(variableCount(calc), 7);
}

// Names that agree in their first seven or eight characters, and names of every length around
// eight, keep their order and their own values, looked up first and again.
TEST_F(RuntimeTest, NamesSharingALongBeginningStayApart) {
  const char* const kNames[] = {"abcdefgh", "abcdefg", "abcdefghi", "abcdefgg",  "abcdefgha",
                                "abcdefgi", "abcdef",  "abcdefgz",  "abcdefghb", "abcdefghaa"};
  int value = 0;
  for (const char* name : kNames) lookUp(name) = ++value;
  EXPECT_EQ(names(calc),
            "abcdef abcdefg abcdefgg abcdefgh abcdefgha abcdefghaa abcdefghb abcdefghi abcdefgi "
            "abcdefgz ");
  for (int round = 0; round < 2; ++round) {
    value = 0;
    for (const char* name : kNames) {
      SCOPED_TRACE(name);
      EXPECT_EQ(lookUp(name), ++value);
    }
  }
  EXPECT_EQ(variableCount(calc), 10);
  EXPECT_EQ(calc.error.status, ParseStatus::Running);
}

// Every one- and two-character name is found again after all of them exist, however the
// insertions moved the entries found before.
TEST_F(RuntimeTest, RepeatedLookupsAfterInsertionsFindTheirOwnVariable) {
  std::vector<std::string> all;
  for (char a : std::string("zyxwvutsrqponmlkjihg")) {
    all.emplace_back(1, a);
    all.push_back(std::string(1, a) + "1");
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    lookUp(all[i]) = static_cast<double>(i);
    for (std::size_t k = 0; k <= i; ++k) {
      ASSERT_EQ(lookUp(all[k]), static_cast<double>(k)) << all[k] << " after " << all[i];
    }
  }
  EXPECT_EQ(variableCount(calc), 40);
}

TEST_F(RuntimeTest, AFullTableStillFindsItsNames) {
  fillTable();
  EXPECT_EQ(lookUp("v150"), 50.0);
  EXPECT_EQ(lookUp("v100"), 0.0);
  EXPECT_EQ(lookUp("v199"), 99.0);
  EXPECT_EQ(calc.error.status, ParseStatus::Running);
}

TEST_F(RuntimeTest, ANewNameInAFullTableGetsTheSpareVariable) {
  fillTable();
  double& place = lookUp("w");
  EXPECT_EQ(&place, &calc.symbols.spareVariable);
  EXPECT_EQ(calc.error.status, ParseStatus::SemanticError);
  EXPECT_STREQ(calc.error.message, "Symbol Table Full");
  EXPECT_EQ(variableCount(calc), 100);
}

TEST_F(RuntimeTest, AssigningANewNameInAFullTableStops) {
  fillTable();
  EXPECT_EQ(evaluateText(calc, "v100 = 7, w = 3, v101 = 8"), 1);
  EXPECT_EQ(errorState(calc).status, ParseStatus::SemanticError);
  EXPECT_STREQ(errorState(calc).message, "Symbol Table Full");
  EXPECT_EQ(*variable("v100"), 7);
  EXPECT_EQ(*variable("v101"), 1);
  EXPECT_EQ(calc.symbols.spareVariable, 3);
  // The spare variable outlives a clear.
  clearVariables(calc);
  EXPECT_EQ(calc.symbols.spareVariable, 3);
}

TEST_F(RuntimeTest, ClearingForgetsValues) {
  ASSERT_EQ(evaluateText(calc, "x = 4"), 0);
  clearVariables(calc);
  EXPECT_EQ(variableCount(calc), 0);
  ASSERT_EQ(evaluateText(calc, "y = x"), 0);
  EXPECT_EQ(*variable("x"), 0.0);
  EXPECT_EQ(*variable("y"), 0.0);
}

TEST_F(RuntimeTest, CharacterStackHoldsAThousand) {
  for (int i = 0; i < 1000; ++i) pushNameChar(calc, 'a');
  EXPECT_EQ(calc.error.status, ParseStatus::Running);
  pushNameChar(calc, 'b');
  EXPECT_EQ(calc.error.status, ParseStatus::SemanticError);
  EXPECT_STREQ(calc.error.message, "Character Stack Overflow");
  EXPECT_EQ(calc.names.cursor, 1000);
  // The dropped character left no trace, and the name still ends in a NUL.
  EXPECT_EQ(std::string(endName(calc, 1000)), std::string(1000, 'a'));
}

TEST_F(RuntimeTest, NamesComeBackInReverseOrderOfReading) {
  for (char c : std::string("fun")) pushNameChar(calc, c);
  for (char c : std::string("xy")) pushNameChar(calc, c);
  EXPECT_STREQ(endName(calc, 2), "xy");
  EXPECT_STREQ(endName(calc, 3), "fun");
  EXPECT_EQ(calc.names.cursor, 0);
}

TEST_F(RuntimeTest, NamesOfAThousandCharacters) {
  EXPECT_EQ(evaluateFresh(repeated("n", 1000) + " = 1"), 0);
  EXPECT_EQ(variableCount(calc), 1);
  EXPECT_EQ(std::string(variableName(calc, 0)).size(), 1000u);

  EXPECT_EQ(evaluateFresh(repeated("n", 1001) + " = 1"), 1);
  EXPECT_EQ(errorState(calc).status, ParseStatus::SemanticError);
  EXPECT_STREQ(errorState(calc).message, "Character Stack Overflow");
  // Reported once the character that did not fit has been read.
  EXPECT_EQ(errorState(calc).column, 1002);
  EXPECT_EQ(variableCount(calc), 0);

  // The left side's name waits on the stack while the right side's is read.
  EXPECT_EQ(evaluateFresh(repeated("a", 500) + " = " + repeated("b", 500)), 0);
  EXPECT_EQ(evaluateFresh(repeated("a", 500) + " = " + repeated("b", 501)), 1);
  EXPECT_STREQ(errorState(calc).message, "Character Stack Overflow");
  EXPECT_EQ(errorState(calc).column, 500 + 3 + 501 + 1);
}

TEST_F(RuntimeTest, ArgumentStackHoldsTwoHundred) {
  for (int i = 0; i < 200; ++i) pushArgument(calc, i);
  EXPECT_EQ(calc.error.status, ParseStatus::Running);
  pushArgument(calc, -1);
  EXPECT_EQ(calc.error.status, ParseStatus::SemanticError);
  EXPECT_STREQ(calc.error.message, "Argument Stack Full");
  EXPECT_EQ(calc.arguments.top, 200);
  EXPECT_EQ(popArguments(calc, 1)[0], 199.0);
}

TEST_F(RuntimeTest, ArgumentsComeOffInPushOrder) {
  pushArgument(calc, 3);
  pushArgument(calc, 4);
  const double* first = popArguments(calc, 2);
  EXPECT_EQ(first[0], 3.0);
  EXPECT_EQ(first[1], 4.0);
  EXPECT_EQ(calc.arguments.top, 0);
}

TEST_F(RuntimeTest, CallsWithTwoHundredArguments) {
  // 200 arguments fit, and the call then finds the wrong count; the 201st does not fit, and is
  // reported once the "," or ")" after it is in sight.
  std::string text = "x = sin(1" + repeated(",1", 199) + ")";
  EXPECT_EQ(evaluateFresh(text), 1);
  EXPECT_STREQ(errorState(calc).message, "Wrong Number of Arguments");
  EXPECT_EQ(errorState(calc).column, static_cast<int>(text.size()) + 1);

  text = "x = sin(1" + repeated(",1", 200) + ")";
  EXPECT_EQ(evaluateFresh(text), 1);
  EXPECT_STREQ(errorState(calc).message, "Argument Stack Full");
  EXPECT_EQ(errorState(calc).column, static_cast<int>(text.size()));
  EXPECT_FALSE(variable("x").has_value());
}

TEST_F(RuntimeTest, DivisorCheck) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  for (double bad : {0.0, -0.0, kNaN}) {
    SCOPED_TRACE(bad);
    calc.error.status = ParseStatus::Running;
    EXPECT_EQ(checkDivisor(calc, bad), 1.0);
    EXPECT_EQ(calc.error.status, ParseStatus::SemanticError);
    EXPECT_STREQ(calc.error.message, "Divide by Zero");
  }
  calc.error.status = ParseStatus::Running;
  calc.error.message = "earlier";
  EXPECT_EQ(checkDivisor(calc, 1e-300), 1e-300);
  EXPECT_EQ(calc.error.status, ParseStatus::Running);
  EXPECT_STREQ(calc.error.message, "earlier");
}

TEST_F(RuntimeTest, ReportsKeepAnOutcomeAlreadySet) {
  calc.error.status = ParseStatus::SyntaxError;
  setError(calc, "second");
  EXPECT_EQ(calc.error.status, ParseStatus::SyntaxError);
  EXPECT_STREQ(calc.error.message, "second");
}

// The text may be freed as soon as evaluateText returns: a report made after the parse takes the
// line and column where the parse stopped, without reading the text again.
TEST_F(RuntimeTest, AReportAfterTheParseTakesWhereItStoppedOnceTheTextIsGone) {
  struct Case {
    std::string text;
    ParseStatus status;
    int line, column;
  };
  const Case kCases[] = {
      {"a = 1,\n\tb = 2", ParseStatus::Accepted, 2, 14},                 // the text's end
      {"x = 1 + /* \f\r */\r\n\t\t)", ParseStatus::SyntaxError, 2, 17},  // the ")"
      {"x = 1/0 + 2", ParseStatus::SemanticError, 1, 9},  // the "+" that made "/" reduce
      {"\tx = 0." + repeated("7", 33), ParseStatus::ParserStackOverflow, 1, 47},  // 33rd digit
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    auto text = std::make_unique<std::string>(c.text);
    evaluateText(calc, text->c_str());
    text.reset();
    ASSERT_EQ(calc.error.status, c.status);
    calc.error.status = ParseStatus::Running;
    checkDivisor(calc, 0.0);
    EXPECT_STREQ(calc.error.message, "Divide by Zero");
    EXPECT_EQ(calc.error.line, c.line);
    EXPECT_EQ(calc.error.column, c.column);
  }
}

struct ResultCase {
  const char* text;
  int result;
  ParseStatus status;
  const char* message;  // null: not checked
  int line, column;
};

const ResultCase kResults[] = {
    {"x = 1", 0, ParseStatus::Accepted, nullptr, 0, 0},
    {"x = 1/0", 1, ParseStatus::SemanticError, "Divide by Zero", 1, 8},
    {"x = 1/0 ", 1, ParseStatus::SemanticError, "Divide by Zero", 1, 9},
    {"x = 1/(2-2) + 3", 1, ParseStatus::SemanticError, "Divide by Zero", 1, 13},
    {"x = 0 && 1/0", 1, ParseStatus::SemanticError, "Divide by Zero", 1, 13},
    {"x = 1 ? 2 : 1/0", 1, ParseStatus::SemanticError, "Divide by Zero", 1, 16},
    {"a = 4, b = a / 0", 1, ParseStatus::SemanticError, "Divide by Zero", 1, 17},
    {"x = foo(1)", 1, ParseStatus::SemanticError, "Unknown Function", 1, 11},
    {"x = sin()\n", 1, ParseStatus::SemanticError, "Wrong Number of Arguments", 2, 1},
    {"x = $", 1, ParseStatus::SyntaxError, "Unexpected '$'", 1, 5},
};

TEST_F(RuntimeTest, EvaluateTextResults) {
  for (const ResultCase& c : kResults) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(evaluateFresh(c.text), c.result);
    const ErrorState& error = errorState(calc);
    EXPECT_EQ(error.status, c.status);
    if (c.message != nullptr) {
      EXPECT_STREQ(error.message, c.message);
      EXPECT_EQ(error.line, c.line);
      EXPECT_EQ(error.column, c.column);
    }
  }
}

TEST_F(RuntimeTest, ASemanticErrorStopsAfterItsAction) {
  EXPECT_EQ(evaluateFresh("a = 1, b = 1/0, c = 3"), 1);
  EXPECT_EQ(names(calc), "a ");
  EXPECT_EQ(evaluateFresh("a = 1, b = (c = 2) / 0 + (d = 1)"), 1);
  EXPECT_EQ(names(calc), "a c ");
}

TEST_F(RuntimeTest, AnEvaluationStoppedMidwayLeavesEmptyStacks) {
  EXPECT_EQ(evaluateFresh("x = atan2(1, sin(2, foo(abc"), 1);
  EXPECT_EQ(evaluateText(calc, "y = 1"), 0);
  EXPECT_EQ(calc.names.cursor, 0);
  EXPECT_EQ(calc.arguments.top, 0);
  EXPECT_EQ(*variable("abc"), 0.0);
}

TEST_F(RuntimeTest, TrappingHostStillGetsInfinities) {
  // Even with the host's exceptions unmasked, evaluation never traps.
  feenableexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
  int result = evaluateFresh("a = 1e308 * 10, b = 4, b /= 0, c = sqrt(-1)");
  int enabled = fegetexcept();
  fedisableexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(enabled, FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
  EXPECT_TRUE(std::isinf(*variable("a")));
  EXPECT_TRUE(std::isinf(*variable("b")));
  EXPECT_TRUE(std::isnan(*variable("c")));
}

}  // namespace

}  // namespace curvix
