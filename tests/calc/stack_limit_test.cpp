// The parser's 37-entry stack: the deepest nesting of each kind that is accepted, the one past
// it that overflows, and the place of an overflow the calculator records.
#include <gtest/gtest.h>

#include <string>

#include "calc/calculator.h"
#include "tests/calc/calc_test_support.h"

namespace curvix {

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class StackLimits : public CalculatorTest {};

struct LimitCase {
  const char* shape;
  std::string (*text)(int k);
  int largest;
  int overflowColumn;  // where k + 1 overflows, 0 when not checked
};

const LimitCase kLimits[] = {
    {"x = (((1)))", [](int k) { return "x = " + repeated("(", k) + "1" + repeated(")", k); }, 30,
     37},
    {"x = ( ( ( 1 ) ) )",
     [](int k) { return "x = " + repeated("( ", k) + "1 " + repeated(") ", k); }, 31, 70},
    {"(((1)))", [](int k) { return repeated("(", k) + "1" + repeated(")", k); }, 32, 35},
    {"x = ---1", [](int k) { return "x = " + repeated("-", k) + "1"; }, 30, 0},
    {"x = 0.111", [](int k) { return "x = 0." + repeated("1", k); }, 32, 39},
    {"x = .111", [](int k) { return "x = ." + repeated("1", k); }, 33, 39},
    {"x = 2**2**1", [](int k) { return "x = " + repeated("2**", k) + "1"; }, 15, 0},
    {"a=a=1", [](int k) { return repeated("a=", k) + "1"; }, 16, 0},
    {"x = 1 ? 1 : 1", [](int k) { return "x = " + repeated("1 ? 1 : ", k) + "1"; }, 7, 0},
    {"x = sin(sin(1))", [](int k) { return "x = " + repeated("sin(", k) + "1" + repeated(")", k); },
     15, 0},
    {"x = atan2(1,atan2(1,1))",
     [](int k) { return "x = " + repeated("atan2(1,", k) + "1" + repeated(")", k); }, 7, 0},
    {"x = 1+(1+(1))", [](int k) { return "x = " + repeated("1+(", k) + "1" + repeated(")", k); },
     10, 0},
    // The blank after the innermost ")" arrives with all 37 entries in use: the name inside
    // leaves no empty element to overflow first, as the «1» of the second row does.
    {"x = ( ( y ) )", [](int k) { return "x = " + repeated("( ", k) + "y " + repeated(") ", k); },
     31, 72},
    // An exponent's absent sign is an empty element after its "e": at k + 1 it overflows with
    // the "5" in sight.
    {"x = (((1e5)))", [](int k) { return "x = " + repeated("(", k) + "1e5" + repeated(")", k); },
     30, 38},
};

TEST_F(StackLimits, LargestAcceptedAndOnePast) {
  for (const LimitCase& c : kLimits) {
    SCOPED_TRACE(c.shape);
    EXPECT_EQ(evaluateFresh(c.text(c.largest)), 0) << errorState(calc).message;
    EXPECT_EQ(errorState(calc).status, ParseStatus::Accepted);

    EXPECT_EQ(evaluateFresh(c.text(c.largest + 1)), 1);
    const ErrorState& error = errorState(calc);
    EXPECT_EQ(error.status, ParseStatus::ParserStackOverflow);
    EXPECT_TRUE(overflowLineDue(error));
    EXPECT_EQ(error.overflow.line, 1);
    if (c.overflowColumn != 0) {
      EXPECT_EQ(overflowLine(error), "\nParser stack overflow, line 1, column " +
                                         std::to_string(c.overflowColumn) + "\n");
    }
  }
}

struct StopCase {
  const char* shape;
  std::string text;
  const char* message;  // the syntax error's; nullptr for an overflow
  int column;           // of the syntax error's report, or of the overflow
};

// Texts past a limit, or never accepted, and where each stops. In k × "( ", the leading white
// space takes an entry, each "(" with its blank another, and the «1» after them one more.
const StopCase kStops[] = {
    // k × "( " then «1», no ")": at 32 the end of the text is a syntax error; from 33 on, the
    // empty elements after the «1» overflow at the end (two at 33, the absent "." alone from 34);
    // at 36 the blank after the 36th "(" finds every entry in use.
    {"( ( ( 1 at 32", repeated("( ", 32) + "1", "Unexpected eof", 66},
    {"( ( ( 1 at 33", repeated("( ", 33) + "1", nullptr, 68},
    {"( ( ( 1 at 35", repeated("( ", 35) + "1", nullptr, 72},
    {"( ( ( 1 at 36", repeated("( ", 36) + "1", nullptr, 72},
    // Two past the exponent's limit, the absent "." after the «1» overflows already, with the
    // "e" in sight.
    {"x = (((1e5))) at 32", "x = " + repeated("(", 32) + "1e5" + repeated(")", 32), nullptr, 38},
    // A token's later parts find every entry in use: the "." after a «1» that took the 37th,
    // and the exponent's digit after an "e" and a "+".
    {"( ( ( 1.5 at 35", repeated("( ", 35) + "1.5", nullptr, 72},
    {"x = (((1e+5))) at 31", "x = " + repeated("(", 31) + "1e+5" + repeated(")", 31), nullptr, 39},
};

TEST_F(StackLimits, WhereTextsPastALimitStop) {
  for (const StopCase& c : kStops) {
    SCOPED_TRACE(c.shape);
    EXPECT_EQ(evaluateFresh(c.text), 1);
    const ErrorState& error = errorState(calc);
    if (c.message != nullptr) {
      EXPECT_EQ(error.status, ParseStatus::SyntaxError);
      EXPECT_FALSE(overflowLineDue(error));
      EXPECT_STREQ(error.message, c.message);
      EXPECT_EQ(error.line, 1);
      EXPECT_EQ(error.column, c.column);
    } else {
      EXPECT_EQ(error.status, ParseStatus::ParserStackOverflow);
      EXPECT_EQ(overflowLine(error),
                "\nParser stack overflow, line 1, column " + std::to_string(c.column) + "\n");
    }
  }
}

TEST_F(StackLimits, OverflowLeavesTheLastReportAlone) {
  ASSERT_EQ(evaluateFresh("x = 1 +\n  $"), 1);
  const char* before = errorState(calc).message;
  EXPECT_EQ(evaluateFresh("x = " + repeated("(", 31) + "1" + repeated(")", 31)), 1);
  const ErrorState& error = errorState(calc);
  EXPECT_EQ(error.status, ParseStatus::ParserStackOverflow);
  EXPECT_EQ(error.message, before);
  EXPECT_STREQ(error.message, "Unexpected '$'");
  EXPECT_EQ(error.line, 2);
  EXPECT_EQ(error.column, 3);
}

TEST_F(StackLimits, OverflowCountsLines) {
  EXPECT_EQ(evaluateFresh("\n\t\nx = " + repeated("(", 31) + "1" + repeated(")", 31)), 1);
  EXPECT_EQ(overflowLine(errorState(calc)), "\nParser stack overflow, line 3, column 37\n");
}

// The calculator never prints: the overflow's place is only recorded, for a program to show.
TEST_F(StackLimits, OverflowWritesNothingToStandardError) {
  CaptureStderr();
  EXPECT_EQ(evaluateFresh("x = " + repeated("(", 31) + "1" + repeated(")", 31)), 1);
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(overflowLine(errorState(calc)), "\nParser stack overflow, line 1, column 37\n");
}

// The place stays with the overflow it belongs to: the next text's outcome says whether a line
// is due, and a later overflow records its own place.
TEST_F(StackLimits, EachOverflowRecordsItsOwnPlace) {
  const std::string tooDeep = "x = " + repeated("(", 31) + "1" + repeated(")", 31);
  ASSERT_EQ(evaluateFresh(tooDeep), 1);
  EXPECT_EQ(evaluateText(calc, "y = 1"), 0);
  EXPECT_FALSE(overflowLineDue(errorState(calc)));
  EXPECT_EQ(evaluateText(calc, "y = "), 1);
  EXPECT_FALSE(overflowLineDue(errorState(calc)));
  ASSERT_EQ(evaluateText(calc, ("\n  " + tooDeep).c_str()), 1);
  EXPECT_TRUE(overflowLineDue(errorState(calc)));
  EXPECT_EQ(overflowLine(errorState(calc)), "\nParser stack overflow, line 2, column 39\n");
}

TEST_F(StackLimits, OverflowKeepsEarlierAssignments) {
  // A statement list and its separator hold two entries, so two parentheses fewer fit.
  auto text = [](int k) { return "a = 1, x = " + repeated("(", k) + "1" + repeated(")", k); };
  EXPECT_EQ(evaluateFresh(text(28)), 0);
  EXPECT_EQ(evaluateFresh(text(29)), 1);
  EXPECT_EQ(overflowLine(errorState(calc)), "\nParser stack overflow, line 1, column 42\n");
  EXPECT_EQ(*variable("a"), 1);
  EXPECT_FALSE(variable("x").has_value());
}

TEST_F(StackLimits, NoNestingNoLimit) {
  // Lists, chains, long names, long numbers and long white space all keep a constant depth.
  EXPECT_EQ(evaluateFresh("x = " + repeated("(", 20) + "1" + repeated(" + 1", 500) +
                          repeated(")", 20) + repeated(", y = 2", 500)),
            0);
  EXPECT_EQ(evaluateFresh("x = " + repeated("(", 20) + repeated("n", 900) + repeated(")", 20) +
                          repeated(" ", 1000) + "/*" + repeated(" ", 1000) + "*/"),
            0);
  EXPECT_EQ(evaluateFresh("x = " + repeated("(", 20) + repeated("1", 300) + "e" +
                          repeated("0", 300) + repeated(")", 20)),
            0);
}

}  // namespace

}  // namespace curvix
