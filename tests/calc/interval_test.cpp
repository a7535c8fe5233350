// The interval arithmetic and the built-in functions over sets, by hand cases: each is a text
// over an interval of x whose enclosure must hold the exact set of the calculator's values and
// be no wider than the widening needs, with NaN and failure where part of the interval leaves a
// domain or divides by zero.
#include "calc/interval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "calc/builtins.h"
#include "calc/calculator.h"
#include "calc/interval_builtins.h"
#include "calc/interval_program.h"
#include "tests/calc/oracle/interval_oracle.h"

namespace curvix {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kSmallest = std::numeric_limits<double>::denorm_min();

TEST(IntervalSteps, BitStepsAreNextafterSteps) {
  constexpr double kValues[] = {0.0,
                                -0.0,
                                kSmallest,
                                -kSmallest,
                                1.0,
                                -1.0,
                                0.1,
                                kMax,
                                -kMax,
                                kInf,
                                -kInf,
                                1e-308,
                                2.2250738585072014e-308,
                                4.0,
                                -4.0,
                                123.456};
  for (double v : kValues) {
    for (int n : {1, 2, kLibraryUlps, 100}) {
      SCOPED_TRACE(exactText(v) + " by " + std::to_string(n));
      EXPECT_EQ(stepDown(v, n), stepDownPlain(v, n));
      EXPECT_EQ(stepUp(v, n), stepUpPlain(v, n));
    }
  }
}

// The interval evaluator knows the calculator's sixteen functions by the calculator's names and
// argument counts.
TEST(IntervalFunctions, SameNamesAndArgumentCountsAsTheCalculator) {
  for (const BuiltinEntry& builtin : builtinTable) {
    SCOPED_TRACE(builtin.name);
    const IntervalFunctionName* f = findIntervalFunction(builtin.name, std::strlen(builtin.name));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->arity, builtin.arity);
  }
  EXPECT_EQ(findIntervalFunction("Sin", 3), nullptr);
  EXPECT_EQ(findIntervalFunction("si", 2), nullptr);
}

// A text of y over x in [lo, hi], and what y's set must be: [yLo, yHi] (no number when
// yLo > yHi), whether NaN is in it and whether the calculator may fail. An end at an infinity
// must be met exactly; a finite end within a few ulps on the outside.
struct EnclosureCase {
  const char* text;
  double lo, hi;
  double yLo, yHi;
  bool nan;
  bool mayFail;
};

constexpr double kE700 = 1.0142320547350045e304;  // exp(700)
constexpr double kEMinus700 = 9.85967654375977e-305;

constexpr EnclosureCase kCases[] = {
    // tan: a branch, a branch ending short of the pole, and across the poles.
    {"y = tan(x)", -1.5, 1.5, -14.101419947171719, 14.101419947171719, false, false},
    {"y = tan(x)", 1.5, 1.57, 14.101419947171719, 1255.7655915007897, false, false},
    {"y = tan(x)", 1.5, 1.6, -kInf, kInf, false, false},
    {"y = tan(x)", -1.6, -1.5, -kInf, kInf, false, false},
    {"y = tan(x)", 4.6, 4.8, -kInf, kInf, false, false},
    {"y = tan(x)", 2.0, 4.0, -2.1850398632615189, 1.1578212823495775, false, false},
    // 1/x: the quotients of the rest of the divisor, and the failure at 0.
    {"y = 1/x", 0.5, 2.0, 0.5, 2.0, false, false},
    {"y = 1/x", -1.0, 1.0, -kInf, kInf, false, true},
    {"y = 1/x", 0.0, 1.0, 1.0, kInf, false, true},
    {"y = 1/x", -2.0, -0.0, -kInf, -0.5, false, true},
    {"y = 1/x", 0.0, 0.0, kInf, -kInf, false, true},
    {"y = 1/(0 * x)", 1.0, 2.0, kInf, -kInf, false, true},
    // "/=" divides by zero without failing.
    {"y = 4, y /= x", -1.0, 1.0, -kInf, kInf, false, false},
    {"y = 0, y /= x", -1.0, 1.0, 0.0, 0.0, true, false},
    // x > 5 ? 1 : 0 across 5 takes both parts; either side takes one.
    {"y = x > 5 ? 1 : 0", 4.0, 6.0, 0.0, 1.0, false, false},
    {"y = x > 5 ? 1 : 0", 4.0, 5.0, 0.0, 0.0, false, false},
    {"y = x > 5 ? 1 : 0", 5.5, 6.0, 1.0, 1.0, false, false},
    // All three parts are evaluated: the part not chosen still fails.
    {"y = x == 0 ? 1 : 1/x", 2.0, 3.0, 0.33333333333333331, 0.5, false, false},
    {"y = x == 0 ? 1 : 1/x", -1.0, 1.0, -kInf, kInf, false, true},
    // fmod: no multiple of the divisor inside, one inside, the sign of the dividend.
    {"y = fmod(x, 3)", 3.5, 4.0, 0.5, 1.0, false, false},
    {"y = fmod(x, 3)", 2.5, 3.5, 0.0, 3.0, false, false},
    {"y = fmod(x, 3)", -3.5, -3.25, -0.5, -0.25, false, false},
    {"y = fmod(x, -3)", 4.0, 5.0, 1.0, 2.0, false, false},
    {"y = fmod(x, 3)", -1.0, 1.0, -1.0, 1.0, false, false},
    {"y = fmod(7, x)", -1.0, 1.0, 0.0, 1.0, true, false},
    {"y = fmod(x, 0)", 1.0, 2.0, kInf, -kInf, true, false},
    // atan2: above, below and across the negative x axis, and around the origin.
    {"y = atan2(x, -1)", 0.5, 1.0, 2.3561944901923448, 2.677945044588987, false, false},
    {"y = atan2(x, -1)", -1.0, -0.5, -2.677945044588987, -2.3561944901923448, false, false},
    {"y = atan2(x, -1)", -0.5, 0.5, -kPi, kPi, false, false},
    {"y = atan2(x, 1)", -1.0, 1.0, -0.78539816339744828, 0.78539816339744828, false, false},
    {"y = atan2(0, x)", -1.0, 1.0, -kPi, kPi, false, false},
    {"y = atan2(x, x)", 0.0, 1.0, -kPi, kPi, false, false},
    // Powers of negative bases: NaN for a fraction, the parity's sign for an integer.
    {"y = (-8)**(1/3)", 0.0, 1.0, kInf, -kInf, true, false},
    {"y = x**(1/3)", -8.0, 8.0, 0.0, 2.0, true, false},
    {"y = x**2", -3.0, 2.0, 0.0, 9.0, false, false},
    {"y = x**3", -2.0, 1.0, -8.0, 1.0, false, false},
    {"y = (-2)**x", 2.0, 3.0, -8.0, 8.0, true, false},
    {"y = (-2)**x", 3.0, 3.0, -8.0, -8.0, false, false},
    {"y = x**-1", -1.0, 1.0, -kInf, kInf, false, false},
    {"y = x**-2", -1.0, 1.0, 1.0, kInf, false, false},
    {"y = x**0", -1.0, 1.0, 1.0, 1.0, false, false},
    // sqrt and the logarithms of a set partly below 0.
    {"y = sqrt(x)", -1.0, 4.0, 0.0, 2.0, true, false},
    {"y = sqrt(x)", -2.0, -1.0, kInf, -kInf, true, false},
    {"y = sqrt(x)", -0.0, 4.0, 0.0, 2.0, false, false},
    {"y = log(x)", -1.0, 1.0, -kInf, 0.0, true, false},
    {"y = log10(x)", 0.0, 100.0, -kInf, 2.0, false, false},
    // exp overflowing to infinity and underflowing to 0.
    {"y = exp(x)", 700.0, 710.0, kE700, kInf, false, false},
    {"y = exp(x)", -800.0, -700.0, 0.0, kEMinus700, false, false},
    {"y = x * 1e308 * 10", 1.0, 2.0, kInf, kInf, false, false},
    {"y = x * 1e308 * 10 - x * 1e308 * 10", 1.0, 2.0, kInf, -kInf, true, false},
    // The other functions, and where they leave their domains.
    {"y = sin(x)", 0.0, 3.0, 0.0, 1.0, false, false},
    {"y = cos(x)", 3.0, 3.3, -1.0, -0.98747976990886488, false, false},
    {"y = cos(x)", -0.5, 0.5, 0.87758256189037276, 1.0, false, false},
    {"y = sin(x)", 0.0, 7.0, -1.0, 1.0, false, false},
    {"y = sin(x)", 1e300, 1e300, -1.0, 1.0, false, false},
    {"y = asin(x)", 0.5, 2.0, 0.52359877559829893, kHalfPi, true, false},
    {"y = acos(x)", -2.0, 0.5, 1.0471975511965979, kPi, true, false},
    {"y = atan(x)", -1.0, 1.0, -0.78539816339744828, 0.78539816339744828, false, false},
    {"y = cosh(x)", -1.0, 2.0, 1.0, 3.7621956910836314, false, false},
    {"y = sinh(x)", -1.0, 2.0, -1.1752011936438014, 3.6268604078470186, false, false},
    {"y = tanh(x)", -1.0, 2.0, -0.76159415595576485, 0.96402758007581690, false, false},
    {"y = fabs(x)", -3.0, 2.0, 0.0, 3.0, false, false},
    // Comparisons, the logic operators and NaN, which compares unequal and counts as true.
    {"y = x < 2", 1.0, 3.0, 0.0, 1.0, false, false},
    {"y = x < 2", 2.0, 3.0, 0.0, 0.0, false, false},
    {"y = x <= 2", 1.0, 2.0, 1.0, 1.0, false, false},
    {"y = x == 2", 2.0, 2.0, 1.0, 1.0, false, false},
    {"y = x != 2", 1.0, 3.0, 0.0, 1.0, false, false},
    {"y = sqrt(x) == sqrt(x)", -1.0, 1.0, 0.0, 1.0, false, false},
    {"y = !sqrt(x)", -2.0, -1.0, 0.0, 0.0, false, false},
    {"y = sqrt(x) ? 1 : 2", -2.0, -1.0, 1.0, 1.0, false, false},
    {"y = (x > 0) && (x < 1)", 0.5, 2.0, 0.0, 1.0, false, false},
    {"y = (x > 0) || (x < 1)", 0.5, 2.0, 1.0, 1.0, false, false},
    // Assignments inside, a compound assignment, the comma and comments.
    {"y = (t = x) * t", 1.0, 2.0, 1.0, 4.0, false, false},
    {"t = x, t *= 2, y = t /* twice */ + 1", 1.0, 2.0, 3.0, 5.0, false, false},
    {"y = x; y -= 1 // back\n", 1.0, 2.0, 0.0, 1.0, false, false},
};

// How far outside the exact end a finite bound may lie: the library's widening, and a few ulps
// for the arithmetic's own rounding of the value at the end.
bool closeOutside(double bound, double exact, bool below) {
  if (std::isinf(exact)) return bound == exact;
  const double limit =
      below ? stepDown(exact, 2 * kLibraryUlps + 4) : stepUp(exact, 2 * kLibraryUlps + 4);
  return below ? bound <= exact && bound >= limit : bound >= exact && bound <= limit;
}

TEST(IntervalEnclosures, HandCases) {
  auto calc = std::make_unique<Calculator>();
  for (const EnclosureCase& c : kCases) {
    SCOPED_TRACE(std::string(c.text) + " over [" + exactText(c.lo) + ", " + exactText(c.hi) + "]");
    // The calculator's values at the ends and the middle are in the sets, whatever else.
    IntervalOracle oracle(*calc, c.text);
    oracle.enclose(c.lo, c.hi);
    for (double point : {c.lo, c.lo + (c.hi - c.lo) / 2, c.hi}) EXPECT_EQ(oracle.check(point), "");
    IntervalProgram program;
    ASSERT_EQ(program.compile(c.text), CompileOutcome::Compiled);
    const int x = program.slotOf("x");
    if (x >= 0) program.setInitial(x, ValueRange{c.lo, c.hi, false});
    const bool mayFail = program.run();
    const ValueRange& y = program.value(program.slotOf("y"));
    EXPECT_EQ(mayFail, c.mayFail);
    EXPECT_EQ(y.nan, c.nan);
    if (c.yLo > c.yHi) {
      EXPECT_FALSE(hasNumbers(y)) << "[" << exactText(y.lo) << ", " << exactText(y.hi) << "]";
      continue;
    }
    EXPECT_TRUE(closeOutside(y.lo, c.yLo, true)) << exactText(y.lo);
    EXPECT_TRUE(closeOutside(y.hi, c.yHi, false)) << exactText(y.hi);
  }
}

// glibc's cosh is not monotone between these two neighbours, although cosh rises there: the
// enclosure taken from the interval's ends needs its widening to hold both values.
TEST(IntervalEnclosures, WideningCoversTheLibrarysSteps) {
  const double lo = 0.20098146867054942;
  const double hi = std::nextafter(lo, kInf);
  const ValueRange x{lo, hi, false};
  const ValueRange y = callFunction(IntervalFunction::Cosh, &x);
  EXPECT_TRUE(holds(y, std::cosh(lo)));
  EXPECT_TRUE(holds(y, std::cosh(hi)));
}

// The arithmetic at the infinities: the NaN of inf - inf and of 0 * inf is a value, and the
// numbers the other members give stay.
struct ArithmeticCase {
  const char* what;
  ValueRange result;
  ValueRange expected;
};

TEST(IntervalArithmetic, Infinities) {
  const ValueRange positive{1.0, kInf, false};
  const ValueRange infinity = pointRange(kInf);
  const ValueRange minusInfinity = pointRange(-kInf);
  const ValueRange zeroToOne{0.0, 1.0, false};
  bool mayFail = false;
  const ArithmeticCase cases[] = {
      {"[1, inf] + -inf", add(positive, minusInfinity), ValueRange{-kInf, -kInf, true}},
      {"inf + -inf", add(infinity, minusInfinity), noNumber(true)},
      {"[0, 1] * inf", multiply(zeroToOne, infinity), ValueRange{kInf, kInf, true}},
      {"0 * [1, inf]", multiply(pointRange(0.0), positive), ValueRange{0.0, 0.0, true}},
      {"[1, inf] / inf", divide(positive, infinity, mayFail), ValueRange{0.0, 0.0, true}},
      {"[0, 1] / [1, inf]", divide(zeroToOne, positive, mayFail), ValueRange{0.0, 1.0, false}},
      {"NaN + 1", add(noNumber(true), pointRange(1.0)), noNumber(true)},
      {"-[1, inf]", negate(positive), ValueRange{-kInf, -1.0, false}},
  };
  EXPECT_FALSE(mayFail);
  for (const ArithmeticCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.result.lo, c.expected.lo);
    EXPECT_EQ(c.result.hi, c.expected.hi);
    EXPECT_EQ(c.result.nan, c.expected.nan);
  }
}

// An empty set, which an operand has where every point has failed already, makes every result
// empty; a set of NaN alone is no empty set.
TEST(IntervalArithmetic, EmptyStaysEmpty) {
  const ValueRange empty = emptyRange();
  const ValueRange one = pointRange(1.0);
  bool mayFail = false;
  EXPECT_TRUE(isEmpty(add(empty, one)));
  EXPECT_TRUE(isEmpty(divide(one, empty, mayFail)));
  EXPECT_FALSE(mayFail);
  EXPECT_TRUE(isEmpty(compare(Comparison::Less, one, empty)));
  EXPECT_TRUE(isEmpty(select(one, one, empty)));
  EXPECT_TRUE(isEmpty(raise(empty, one)));
  EXPECT_FALSE(isEmpty(add(noNumber(true), one)));
}

}  // namespace

}  // namespace curvix
