// The x a formula sees when the sampler evaluates it at a plotted x: the sampler writes x with
// 14 decimals ("%18.14f") and the calculator reads the digits back, summing them in doubles. The
// interval graphs enclose the formula over the x the calculator reads, not over the plotted x.
#pragma once

namespace curvix {

// Below this magnitude sampledX is exact: the integer part's digits sum exactly, as every
// partial sum with the next digit's code added stays below 2^53. Above it they may round, and the
// calculator's x is only known to within kLargeXSlack of |x|.
constexpr double kSampledXExactLimit = 0x1p52;
// Up to 309 integer digits, each summed with three roundings.
constexpr double kLargeXSlack = 2e-12;

// The calculator's x for the plotted x, |x| < kSampledXExactLimit: x rounded to 14 decimals, to
// nearest with ties to even as printf rounds, the integer part and the decimals summed as the
// calculator sums a number's digits (the integer part from the left, exact here; the decimals
// from the last one back, (F + d) * 0.1), and the sign. Computed from x's bits, without the text.
//
// It is monotone in x: consecutive texts differ by 1e-14, and the decimals' sum is within 4e-15
// of their value (14 steps of two roundings and 0.1's own error, each scaled down by the steps
// after it), so for x in [lo, hi] the calculator's x is in [sampledX(lo), sampledX(hi)].
double sampledX(double x);

}  // namespace curvix
