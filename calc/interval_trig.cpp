#include <cmath>
#include <limits>

#include "calc/interval_functions.h"

namespace curvix {

namespace {

// The quarter periods in an interval are counted on t = x * 2/pi in doubles: sin's peaks lie at
// t = 1 (mod 4) and its troughs at 3, cos's at 0 and 2, tan's poles at the odd t. The computed t
// is off by about 2e-16 of itself (the constant's error and one rounding), so a quarter point
// within 1e-15 of t of the interval's ends is taken to be in it. Where t's error grows towards a
// quarter period the enclosure gives up the curve's shape: beyond 2^40, where the margin is still
// below 1e-3 of a quarter, every enclosure is the function's whole range.
constexpr double kTwoOverPi = 0.636619772367581343076;
constexpr double kQuarterMargin = 1e-15;
constexpr double kPeriodicLimit = 0x1p40;

ValueRange wholeRange(Periodic f, bool nan) {
  return f == Periodic::Tan ? ValueRange{-kInfinity, kInfinity, nan} : ValueRange{-1.0, 1.0, nan};
}

double library(Periodic f, double v) {
  switch (f) {
    case Periodic::Sin:
      return std::sin(v);
    case Periodic::Cos:
      return std::cos(v);
    case Periodic::Tan:
      return std::tan(v);
  }
  return v;
}

// The quarter points within an interval: for each, whether it is one of f's peaks, troughs or
// poles.
struct QuarterPoints {
  bool peak = false;
  bool trough = false;
  bool pole = false;
};

// The quarter number q (mod 4) is a peak, a trough or a pole of f by this table; read a row as
// what q = 0, 1, 2, 3 are.
enum class Quarter : std::uint8_t { None, Peak, Trough, Pole };
constexpr Quarter kQuarters[3][4] = {
    {Quarter::None, Quarter::Peak, Quarter::None, Quarter::Trough},  // sin
    {Quarter::Peak, Quarter::None, Quarter::Trough, Quarter::None},  // cos
    {Quarter::None, Quarter::Pole, Quarter::None, Quarter::Pole},    // tan
};

QuarterPoints quarterPoints(Periodic f, double first, double last) {
  QuarterPoints points;
  for (double q = first; q <= last; ++q) {
    const auto count = static_cast<long long>(q);
    switch (kQuarters[static_cast<int>(f)][((count % 4) + 4) % 4]) {
      case Quarter::Peak:
        points.peak = true;
        break;
      case Quarter::Trough:
        points.trough = true;
        break;
      case Quarter::Pole:
        points.pole = true;
        break;
      case Quarter::None:
        break;
    }
  }
  return points;
}

}  // namespace

// Between two quarter points every one of the three is monotone: sin and cos take the range of
// their ends' values, widened, and ±1 where a peak or trough is inside; tan increases on its
// branch and takes every number across a pole.
ValueRange periodicRange(Periodic f, const ValueRange& a) {
  if (!hasNumbers(a)) return noNumber(a.nan);
  if (a.lo == a.hi && std::isinf(a.lo)) return noNumber(true);  // sin, cos and tan of ±inf: NaN
  const bool infinite = std::isinf(a.lo) || std::isinf(a.hi);
  const bool nan = a.nan || infinite;
  if (infinite || std::fabs(a.lo) > kPeriodicLimit || std::fabs(a.hi) > kPeriodicLimit) {
    return wholeRange(f, nan);
  }
  const double tLo = a.lo * kTwoOverPi;
  const double tHi = a.hi * kTwoOverPi;
  const double margin = kQuarterMargin * greater(std::fabs(tLo), std::fabs(tHi)) +
                        std::numeric_limits<double>::denorm_min();
  const double first = std::ceil(tLo - margin);
  const double last = std::floor(tHi + margin);
  // Five quarter points or more: a whole period.
  if (last - first >= 4.0) return wholeRange(f, nan);
  const QuarterPoints points = quarterPoints(f, first, last);
  // A pole, or a peak and a trough: the ends' values do not matter.
  if (points.pole || (points.peak && points.trough)) return wholeRange(f, nan);
  const double atLo = library(f, a.lo);
  const double atHi = library(f, a.hi);
  if (f == Periodic::Tan) return widenedWithin(atLo, atHi, nan, -kInfinity, kInfinity);
  ValueRange result = widenedWithin(lesser(atLo, atHi), greater(atLo, atHi), nan, -1.0, 1.0);
  if (points.peak) result.hi = 1.0;
  if (points.trough) result.lo = -1.0;
  return result;
}

// atan2 over a box of (y, x): the angle of the box's points seen from the origin. In the closed
// upper half-plane (y = +0 and up) the angles run from 0 to pi without a jump, and the angles of
// a box there that does not hold the origin lie between those of its corners; the lower half
// (y = -0 and down) is its mirror, from -pi to -0. A box across the negative x axis takes both
// halves, so its enclosure spans -pi to pi: the jump of atan2 there is no continuous piece. A
// box with the origin gets its half-plane's every angle, the zeros' signs being unknown.
ValueRange atan2Range(const ValueRange& y, const ValueRange& x) {
  if (isEmpty(y) || isEmpty(x)) return emptyRange();
  const bool nan = y.nan || x.nan;
  if (!hasNumbers(y) || !hasNumbers(x)) return noNumber(nan);
  double lo = kInfinity;
  double hi = -kInfinity;
  auto take = [&](double v) {
    lo = lesser(lo, v);
    hi = greater(hi, v);
  };
  auto corners = [&](double yLo, double yHi) {
    take(std::atan2(yLo, x.lo));
    take(std::atan2(yLo, x.hi));
    take(std::atan2(yHi, x.lo));
    take(std::atan2(yHi, x.hi));
  };
  const bool xHoldsZero = mayBeFalse(x);
  if (y.hi >= 0.0) {
    const double yLo = y.lo > 0.0 ? y.lo : 0.0;
    if (yLo == 0.0 && xHoldsZero) {
      take(0.0);
      take(std::atan2(0.0, -1.0));
    } else {
      corners(yLo, y.hi);
    }
  }
  if (y.lo <= 0.0) {
    const double yHi = y.hi < 0.0 ? y.hi : -0.0;
    if (yHi == 0.0 && xHoldsZero) {
      take(-0.0);
      take(std::atan2(-0.0, -1.0));
    } else {
      corners(y.lo, yHi);
    }
  }
  return widenedWithin(lo, hi, nan, -kInfinity, kInfinity);
}

}  // namespace curvix
