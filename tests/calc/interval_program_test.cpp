// The interval program's reading of texts: it takes and refuses the texts the calculator does,
// reads numbers to the calculator's very bits, and knows which variables a text reads before it
// assigns them.
#include "calc/interval_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/calc/calc_test_support.h"
#include "tests/calc/oracle/interval_oracle.h"

namespace curvix {

namespace {

// The program's outcome for a text, and the calculator's: a syntax error for a syntax error,
// the report of a call for a call the program refuses, and acceptance for every other outcome.
struct SyntaxCase {
  const char* text;
  CompileOutcome outcome;
};

constexpr SyntaxCase kSyntax[] = {
    {"", CompileOutcome::Compiled},
    {" \t\n", CompileOutcome::Compiled},
    {";", CompileOutcome::Compiled},
    {",,", CompileOutcome::Compiled},
    {"x=1;", CompileOutcome::Compiled},
    {"/* c */", CompileOutcome::Compiled},
    {"x = 1 /* one */ + 2", CompileOutcome::Compiled},
    {"x = 1 // one\n+ 2", CompileOutcome::Compiled},
    {"x = 1 // one", CompileOutcome::SyntaxError},
    {"x = 1 /* open", CompileOutcome::SyntaxError},
    {"/* a /* b */ x = 1", CompileOutcome::Compiled},
    {"x = 2x", CompileOutcome::SyntaxError},
    {"x = 0x10", CompileOutcome::SyntaxError},
    {"x = 2 e5", CompileOutcome::SyntaxError},
    {"e3 = 2", CompileOutcome::Compiled},
    {"x = .", CompileOutcome::SyntaxError},
    {"x = 1e", CompileOutcome::SyntaxError},
    {"x = 1e+", CompileOutcome::SyntaxError},
    {"x = 1.e2 + .25 + 5. + 2.5E-3", CompileOutcome::Compiled},
    {"x = (1, 2)", CompileOutcome::SyntaxError},
    {"x = 4 /= 2", CompileOutcome::SyntaxError},
    {"x = 1 ? y = 1 : z = 2", CompileOutcome::SyntaxError},
    {"x = 1 ? y = 1 : (z = 2)", CompileOutcome::Compiled},
    {"x = y = z += 2", CompileOutcome::Compiled},
    {"x = 2^3", CompileOutcome::SyntaxError},
    {"x = 5 % 2", CompileOutcome::SyntaxError},
    {"x = a & b", CompileOutcome::SyntaxError},
    {"x = a | b", CompileOutcome::SyntaxError},
    {"x = 3 * / 2", CompileOutcome::SyntaxError},
    {"x = 2 * * 3", CompileOutcome::SyntaxError},
    {"x = 2***3", CompileOutcome::SyntaxError},
    {"x = 2 ** -3 ** 2", CompileOutcome::Compiled},
    {"x = +-!1", CompileOutcome::Compiled},
    {"x = 1 <= 2 >= 3 == 4 != 5 || 6 && 7 < 8 > 9", CompileOutcome::Compiled},
    {"x = a + = 1", CompileOutcome::SyntaxError},
    {"x == 1", CompileOutcome::Compiled},
    {"x = = 1", CompileOutcome::SyntaxError},
    {"sin = 2, x = sin (0) + sin", CompileOutcome::Compiled},
    {"x = sin(x) = 1", CompileOutcome::SyntaxError},
    {"x = (a) = 1", CompileOutcome::SyntaxError},
    {"x = sin(,1)", CompileOutcome::SyntaxError},
    {"x = fmod(1,)", CompileOutcome::SyntaxError},
    {"x = \\", CompileOutcome::SyntaxError},
    {"x = 1 $", CompileOutcome::SyntaxError},
    {"x = sin()", CompileOutcome::WrongArgumentCount},
    {"x = atan2(1)", CompileOutcome::WrongArgumentCount},
    {"x = sqrt(1, 2)", CompileOutcome::WrongArgumentCount},
    {"x = Sin(1)", CompileOutcome::UnknownFunction},
    {"x = f(1), y = 1 +", CompileOutcome::UnknownFunction},
    {"x = (1 + 2", CompileOutcome::SyntaxError},
    {"x = 1)", CompileOutcome::SyntaxError},
};

CompileOutcome calculatorOutcome(Calculator& calc, const char* text) {
  if (evaluateFresh(calc, text) == 0) return CompileOutcome::Compiled;
  const ErrorState& error = errorState(calc);
  if (error.status == ParseStatus::SyntaxError) return CompileOutcome::SyntaxError;
  if (std::strcmp(error.message, "Unknown Function") == 0) return CompileOutcome::UnknownFunction;
  if (std::strcmp(error.message, "Wrong Number of Arguments") == 0) {
    return CompileOutcome::WrongArgumentCount;
  }
  return CompileOutcome::Compiled;
}

TEST(IntervalProgramSyntax, TakesTheTextsTheCalculatorTakes) {
  auto calc = std::make_unique<Calculator>();
  for (const SyntaxCase& c : kSyntax) {
    SCOPED_TRACE(c.text);
    IntervalProgram program;
    EXPECT_EQ(program.compile(c.text), c.outcome);
    EXPECT_EQ(calculatorOutcome(*calc, c.text), c.outcome);
  }
}

// Nesting the program refuses is far beyond what the calculator's stack takes.
TEST(IntervalProgramSyntax, DeepNestingIsRefused) {
  auto calc = std::make_unique<Calculator>();
  const std::string deep = "x = " + repeated("(", 5000) + "1" + repeated(")", 5000);
  IntervalProgram program;
  EXPECT_EQ(program.compile(deep.c_str()), CompileOutcome::TooDeep);
  EXPECT_EQ(evaluateFresh(*calc, deep), 1);
  EXPECT_EQ(errorState(*calc).status, ParseStatus::ParserStackOverflow);
  const std::string accepted = "x = " + repeated("(", 30) + "1" + repeated(")", 30);
  EXPECT_EQ(program.compile(accepted.c_str()), CompileOutcome::Compiled);
}

// Numbers summed digit by digit, as the calculator does, bit for bit.
TEST(IntervalProgramNumbers, ReadAsTheCalculatorReadsThem) {
  constexpr const char* kNumbers[] = {
      "0.3",
      "0.1",
      "0.5",
      ".25",
      "5.",
      "1.e2",
      "2.5E-3",
      "1e400",
      "1e-400",
      "1e4294967297",
      "1e-4294967297",
      "0e99999999999",
      "12345678901234567890",
      "0.12345678901234567890123",
      "123456.78900000000000",
      "3.14159265358979",
      "9007199254740993",
      "1.7976931348623157e308",
      "4.9e-324",
      "00012.50",
      "1E+3",
      "7e0",
  };
  auto calc = std::make_unique<Calculator>();
  for (const char* number : kNumbers) {
    SCOPED_TRACE(number);
    const std::string text = std::string("y = ") + number;
    ASSERT_EQ(evaluateFresh(*calc, text), 0);
    const double expected = *variable(*calc, "y");
    IntervalProgram program;
    ASSERT_EQ(program.compile(text.c_str()), CompileOutcome::Compiled);
    program.run();
    // The one value, bit for bit, or NaN alone (0e99999999999 is 0 times an infinity).
    const ValueRange& y = program.value(program.slotOf("y"));
    if (expected != expected) {
      EXPECT_TRUE(y.nan && !hasNumbers(y));
    } else {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(y.lo), std::bit_cast<std::uint64_t>(expected));
      EXPECT_EQ(y.hi, expected);
      EXPECT_FALSE(y.nan);
    }
  }
}

// The variables a text reads before it assigns them, in the calculator's order of evaluation:
// left to right, an assignment's variable after its right side, all parts of "?:".
struct ReadFirstCase {
  const char* text;
  std::vector<std::string> readFirst;
};

TEST(IntervalProgramVariables, ReadBeforeAssigned) {
  const ReadFirstCase cases[] = {
      {"y = z + 1", {"z"}},          {"z = 1, y = z", {}},
      {"y = (z = x) * z", {"x"}},    {"z += 1", {"z"}},
      {"y = z = z + 1", {"z"}},      {"y = t + (t = 1)", {"t"}},
      {"y = (t = 1) + t", {}},       {"y = x ? (t = 1) : t", {"x"}},
      {"y = sin(t = x) + t", {"x"}}, {"y1 = sin(a*x)", {"a", "x"}},
      {"x = x + 1", {"x"}},          {"x == 1", {"x"}},
  };
  for (const ReadFirstCase& c : cases) {
    SCOPED_TRACE(c.text);
    IntervalProgram program;
    ASSERT_EQ(program.compile(c.text), CompileOutcome::Compiled);
    std::vector<std::string> readFirst;
    for (int slot = 0; slot < program.variableCount(); ++slot) {
      if (program.variable(slot).readFirst) readFirst.push_back(program.variable(slot).name);
    }
    std::sort(readFirst.begin(), readFirst.end());
    EXPECT_EQ(readFirst, c.readFirst);
  }
}

// The compound assignments combine the old value and the right side in the calculator's orders,
// and each statement sees what the ones before it left.
TEST(IntervalProgramVariables, CompoundAssignmentsAndStatements) {
  IntervalProgram program;
  ASSERT_EQ(program.compile("a = 8, a /= 2; b = 5, b -= 2, c = 3, c *= a, d = 1, d += c, e = d"),
            CompileOutcome::Compiled);
  EXPECT_FALSE(program.run());
  const std::pair<const char*, double> expected[] = {
      {"a", 4}, {"b", 3}, {"c", 12}, {"d", 13}, {"e", 13}};
  for (const auto& [name, value] : expected) {
    SCOPED_TRACE(name);
    const ValueRange& v = program.value(program.slotOf(name));
    EXPECT_EQ(v.lo, value);
    EXPECT_EQ(v.hi, value);
  }
  EXPECT_EQ(program.slotOf("f"), -1);
}

// The inputs the program is run over: a variable read first takes its initial set, and running
// again over another set starts afresh.
TEST(IntervalProgramVariables, InitialSets) {
  IntervalProgram program;
  ASSERT_EQ(program.compile("y = a * x + b"), CompileOutcome::Compiled);
  program.setInitial(program.slotOf("a"), pointRange(2.0));
  program.setInitial(program.slotOf("b"), pointRange(1.0));
  program.setInitial(program.slotOf("x"), ValueRange{1.0, 3.0, false});
  program.run();
  EXPECT_EQ(program.value(program.slotOf("y")).lo, 3.0);
  EXPECT_EQ(program.value(program.slotOf("y")).hi, 7.0);
  program.setInitial(program.slotOf("x"), ValueRange{-1.0, 0.0, false});
  program.run();
  EXPECT_EQ(program.value(program.slotOf("y")).lo, -1.0);
  EXPECT_EQ(program.value(program.slotOf("y")).hi, 1.0);
}

}  // namespace

}  // namespace curvix
