#include "plotdata/sampled_x.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "calc/int128.h"

namespace curvix {

namespace {

constexpr std::uint64_t kFivePower14 = 6103515625ULL;
constexpr std::uint64_t kTenPower14 = 100000000000000ULL;

// round(f * 10^14), to nearest with ties to even, for 0 <= f < 1, exactly: f = m * 2^e, and
// f * 10^14 = m * 5^14 * 2^(e + 14) with e + 14 < 0 here.
std::uint64_t scaledDecimals(double f) {
  const auto bits = std::bit_cast<std::uint64_t>(f);
  const int biased = static_cast<int>(bits >> 52) & 0x7ff;
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int exponent = -1074;
  if (biased != 0) {
    mantissa |= std::uint64_t{1} << 52;
    exponent = biased - 1075;
  }
  const UInt128 product = static_cast<UInt128>(mantissa) * kFivePower14;
  const int shift = -exponent - 14;  // f * 10^14 = product / 2^shift, shift > 0 as f < 1
  if (shift >= 128) return 0;
  // The cut part plus half less one carries into the kept part exactly when it is past half,
  // or at half with an odd kept part (which adds the one).
  const UInt128 half = static_cast<UInt128>(1) << (shift - 1);
  const UInt128 odd = (product >> shift) & 1;
  return static_cast<std::uint64_t>((product + (half - 1) + odd) >> shift);
}

}  // namespace

double sampledX(double x) {
  const double magnitude = std::fabs(x);
  // The integer part and the fraction split exactly; the decimals of x * 10^14 rounded are
  // those of the fraction's, as the integer part's share is a whole even number.
  double integer = std::floor(magnitude);
  std::uint64_t decimals = scaledDecimals(magnitude - integer);
  if (decimals == kTenPower14) {  // rounded up into the integer part
    integer += 1.0;
    decimals = 0;
  }
  // The decimals from the last one back; trailing zeros add nothing.
  double fraction = 0.0;
  int digits = 14;
  while (digits > 0 && decimals % 10 == 0) {
    decimals /= 10;
    --digits;
  }
  for (; digits > 0; --digits) {
    fraction = (fraction + static_cast<double>(decimals % 10)) * 0.1;
    decimals /= 10;
  }
  const double value = integer + fraction;
  return std::signbit(x) ? -value : value;
}

}  // namespace curvix
