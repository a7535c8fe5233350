#include "plotdata/sampled_x.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "calc/calculator.h"
#include "plotdata/curve_sampler.h"
#include "plotdata/param_sheet.h"

namespace curvix {

namespace {

struct XorShift {
  std::uint64_t state;
  std::uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
};

// The plain way: the sampler's own text for x, evaluated by the calculator, and x read back.
double calculatorsX(Calculator& calc, const Sheets& sheets, double x) {
  char text[kStatementCapacity];
  composeStatement(text, sheets.fdata, 5, 1, x);
  clearVariables(calc);
  EXPECT_EQ(evaluateText(calc, text), 0) << text;
  for (int i = 0; i < variableCount(calc); ++i) {
    if (std::string(variableName(calc, i)) == "x") return variableValue(calc, i);
  }
  ADD_FAILURE() << "no x after " << text;
  return NAN;
}

std::uint64_t bitsOf(double v) {
  return std::bit_cast<std::uint64_t>(v);
}

// Rounding ties (1/32768 and 3/32768 are halfway between two 14-decimal texts), the carry into
// the integer part, -0 and the negative numbers that read as -0, the writer's two ways (below
// and from 90000), and the end of the exact range, 2^52 less a half.
const double kXs[] = {
    0.5,
    -0.5,
    0.1,
    0.3,
    123456.789,
    0.0,
    -0.0,
    4e-15,
    5e-15,
    -4e-15,
    1e-14,
    1.0 / 32768,
    3.0 / 32768,
    -1.0 / 32768,
    4.999999999999999,
    5.000000000000001,
    5.0,
    89999.99999999999,
    std::nextafter(90000.0, 0.0),
    90000.0,
    1e15,
    -1e15,
    4503599627370495.5,
    -4503599627370495.5,
    DBL_TRUE_MIN,
    DBL_MIN,
    0.999999999999995,
    0.999999999999995 + 1e-16,
    1e-300,
};

TEST(SampledX, IsTheCalculatorsReadingOfTheSamplersText) {
  const Sheets sheets;
  auto calc = std::make_unique<Calculator>();
  for (double x : kXs) {
    SCOPED_TRACE(x);
    EXPECT_EQ(bitsOf(sampledX(x)), bitsOf(calculatorsX(*calc, sheets, x)));
  }
  // Random doubles of every magnitude below the limit, each of either sign.
  XorShift random{0x9e3779b97f4a7c15u};
  for (int i = 0; i < 20000; ++i) {
    const int exponent = static_cast<int>(random.next() % 119) - 66;  // 2^-66 to 2^52
    const double mantissa = 1.0 + static_cast<double>(random.next() >> 12) * 0x1p-52;
    const double x = std::ldexp(mantissa, exponent) * (random.next() & 1 ? -1.0 : 1.0);
    if (!(std::fabs(x) < kSampledXExactLimit)) continue;
    ASSERT_EQ(bitsOf(sampledX(x)), bitsOf(calculatorsX(*calc, sheets, x))) << x;
  }
}

// The monotony the enclosures rely on: the calculator reads consecutive 14-decimal texts, the
// only ones the sampler writes, as increasing numbers.
TEST(SampledX, ConsecutiveTextsReadIncreasing) {
  auto calc = std::make_unique<Calculator>();
  XorShift random{0x2545f4914f6cdd1du};
  auto read = [&](std::uint64_t integer, std::uint64_t decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "x = %llu.%014llu", static_cast<unsigned long long>(integer),
                  static_cast<unsigned long long>(decimals));
    clearVariables(*calc);
    EXPECT_EQ(evaluateText(*calc, text), 0);
    return variableValue(*calc, 0);
  };
  for (int i = 0; i < 20000; ++i) {
    // Integer parts up to 2^20, where the decimals still tell apart the doubles.
    const std::uint64_t integer = random.next() % 3 == 0 ? 0 : random.next() % (1u << 20);
    const std::uint64_t decimals = random.next() % 99999999999999u;
    const double first = read(integer, decimals);
    const double second = read(integer, decimals + 1);
    ASSERT_LE(first, second) << integer << "." << decimals;
    if (integer < 64) {
      ASSERT_LT(first, second) << integer << "." << decimals;
    }
  }
}

}  // namespace

}  // namespace curvix
