/*
 * Holds formatFixed14 to byte-for-byte agreement with printf's "%18.14f". Values go through both
 * formatters and the two strings are compared, so the C library is the reference instead of a
 * table of expected texts. The inputs run from special values and exact ties to a regular grid,
 * random bit patterns and values beside rounding boundaries.
 */
#include "tools/fixed14_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

std::string viaPrintf(double x) {
  // The longest text is that of -DBL_MAX: a sign, 309 digits, the point and 14 decimals make 325
  // characters, so 400 leave room for the terminator.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%18.14f", x);
  return buffer;
}

std::string viaFast(double x) {
  char buffer[400];
  const int length = formatFixed14(buffer, sizeof buffer, x);
  EXPECT_EQ(length, static_cast<int>(std::strlen(buffer)));
  return buffer;
}

void expectSame(double x) {
  // The bits are shown because decimal text may not identify the double. A failed ASSERT leaves
  // only this helper, so the caller's loop goes on.
  ASSERT_EQ(viaFast(x), viaPrintf(x)) << "bits " << std::hex << std::bit_cast<std::uint64_t>(x);
}

TEST(Fixed14Format, SpecialValues) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double values[] = {
      0.0, -0.0, 0.5, -0.5, 1.0, 10.0, 123456.789, -123456.789, inf, -inf, nan, -nan, DBL_MAX,
      -DBL_MAX, DBL_MIN, -DBL_MIN, DBL_TRUE_MIN, -DBL_TRUE_MIN, 5e-15, 4.9999999999999e-15, -5e-15,
      1e-14, 0.99999999999999994, 9.999999999999999, 1e15, 1e16, 1e22, 1e23, 1e24, 1e25,
      std::ldexp(1.0, 80), std::ldexp(1.0, 79), std::ldexp(1.0, 81), std::ldexp(1.0, 53) - 1,
      std::ldexp(1.0, 64), std::ldexp(1.0, 64) - 2048, 1e259, 1e300, -1e-20,
      // Exact ties at the 15th decimal: half to even decides.
      std::ldexp(1.0, -15), std::ldexp(3.0, -15), std::ldexp(1.0, -16), std::ldexp(5.0, -16),
      0.125e-13, 0.375e-13, 2.5e-15};
  for (double x : values) expectSame(x);
  EXPECT_EQ(viaFast(0.5), "  0.50000000000000");
  EXPECT_EQ(viaFast(-0.0), " -0.00000000000000");
}

TEST(Fixed14Format, TruncatedOutputAsSnprintf) {
  std::string small(8, 'x');
  // The result is the full length, 18, although only 7 characters and the terminator fit into the
  // 8 bytes.
  EXPECT_EQ(formatFixed14(small.data(), small.size(), -0.5), 18);
  EXPECT_STREQ(small.c_str(), " -0.500");
}

TEST(Fixed14Format, SamplerGrid) {
  for (int i = 0; i <= 500; ++i) {
    expectSame(0.0 + i * (10.0 - 0.0) / 500);
    expectSame(-10.0 + i * 20.0 / 500);
  }
}

TEST(Fixed14Format, RandomBitPatternsAndRanges) {
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 40000; ++i) expectSame(std::bit_cast<double>(random()));
  // Concentrate on the magnitudes where the fast path works, exponent by exponent.
  std::uniform_real_distribution<double> unit(1.0, 2.0);
  for (int exponent = -60; exponent <= 90; ++exponent) {
    for (int i = 0; i < 400; ++i) {
      const double x = std::ldexp(unit(random), exponent);
      expectSame(x);
      expectSame(-x);
    }
  }
  // Neighbours of values that sit just at a rounding boundary of the 14th decimal.
  std::uniform_int_distribution<std::int64_t> fixed(-9000000000000000, 9000000000000000);
  for (int i = 0; i < 40000; ++i) {
    // A whole number n becomes n + 0.5 units of the 14th decimal: n = 3 gives about 3.5e-14, where
    // the last digit turns from 3 to 4.
    const double boundary = (static_cast<double>(fixed(random)) + 0.5) / 1e14;
    expectSame(boundary);
    expectSame(std::nextafter(boundary, 0.0));
    expectSame(std::nextafter(boundary, 1e300));
  }
}

}  // namespace
