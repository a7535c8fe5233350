// "**" and fmod over sets: the two operations whose values depend on whole numbers, pow's on
// whether the exponent is an integer and of which parity, fmod's on the multiples of its divisor.
#include <cmath>
#include <limits>

#include "calc/interval_builtins.h"
#include "calc/interval_functions.h"

namespace curvix {

namespace {

constexpr double kSmallest = std::numeric_limits<double>::denorm_min();
constexpr double kLargest = std::numeric_limits<double>::max();
// From 2^52 on every double is an integer, from 2^53 on an even one.
constexpr double kAllIntegers = 0x1p52;
constexpr double kAllEven = 0x1p53;

// Whether [lo, hi] holds a finite double that is not an integer.
bool holdsFraction(double lo, double hi) {
  if (lo < -kAllIntegers) lo = -kAllIntegers;
  if (hi > kAllIntegers) hi = kAllIntegers;
  if (lo < hi) return true;  // below 2^52 two doubles have a fraction between them
  return lo == hi && lo != std::floor(lo);
}

// For the integers first to last (whole numbers or infinities, first <= last), whether one is
// odd and whether one is even; pow treats the infinities as even.
bool holdsOdd(double first, double last) {
  if (first < -kAllEven) first = -kAllEven;
  if (last > kAllEven) last = kAllEven;
  if (first < last) return true;
  return first == last && std::fmod(first, 2.0) != 0.0;
}

bool holdsEven(double first, double last) {
  if (first < -kAllEven || last > kAllEven || first < last) return true;
  return std::fmod(first, 2.0) == 0.0;
}

// pow(b, e) for b in [bLo, bHi], 0 < bLo, and e in [eLo, eHi]: monotone in b for a fixed e and
// in e for a fixed b (the infinities included), so the corners bound it. A single exponent, as
// in x**2, has two corners.
ValueRange positiveBase(double bLo, double bHi, double eLo, double eHi) {
  double lo = std::pow(bLo, eLo);
  double hi = lo;
  auto take = [&](double v) {
    lo = lesser(lo, v);
    hi = greater(hi, v);
  };
  take(std::pow(bHi, eLo));
  if (eHi != eLo) {
    take(std::pow(bLo, eHi));
    take(std::pow(bHi, eHi));
  }
  return widenedWithin(lo, hi, false, 0.0, kInfinity);
}

// fmod(x, m) for x in [a, b], 0 <= a <= b, and m in [mLo, mHi], 0 < mLo <= mHi finite: at least
// 0, below m and at most x; x itself while x < m. For one m it increases with x between two
// multiples of m, and fmod is exact, so the ends' remainders bound it when no multiple lies
// between them (the interval is shorter than m and the remainders do not fall back).
ValueRange remainders(double a, double b, double mLo, double mHi) {
  if (b < mLo) return span(a, b);
  if (mLo == mHi) {
    const double ra = std::fmod(a, mLo);
    const double rb = std::fmod(b, mLo);
    if (b - a < mLo && ra <= rb) return span(ra, rb);
  }
  return span(0.0, lesser(b, mHi));
}

}  // namespace

// pow by the base's sign: a positive base by the corners; a zero base gives 0 for a positive
// exponent, 1 for 0 and an infinity for a negative one (-inf for an odd one and -0); a negative
// base gives |b|^e with the sign of e's parity for an integer e and NaN for any other, except
// -inf, which gives what +inf gives. pow(b, 0) and pow(1, e) are 1 even for a NaN.
ValueRange raise(const ValueRange& base, const ValueRange& exponent) {
  if (isEmpty(base) || isEmpty(exponent)) return emptyRange();
  const ValueRange& b = base;
  const ValueRange& e = exponent;
  const ValueRange one = pointRange(1.0);
  ValueRange result = noNumber(b.nan || e.nan);
  if (b.nan && mayBeFalse(e)) result = unite(result, one);
  if (e.nan && holds(b, 1.0)) result = unite(result, one);
  if (!hasNumbers(b) || !hasNumbers(e)) return result;
  if (b.hi > 0.0) {
    result = unite(result, positiveBase(b.lo > kSmallest ? b.lo : kSmallest, b.hi, e.lo, e.hi));
  }
  if (mayBeFalse(b)) {
    if (e.hi > 0.0) result = unite(result, pointRange(0.0));
    if (mayBeFalse(e)) result = unite(result, one);
    if (e.lo < 0.0) {
      result = unite(result, pointRange(kInfinity));
      const double lastNegative = lesser(std::floor(e.hi), -1.0);
      const double first = std::ceil(e.lo);
      if (first <= lastNegative && holdsOdd(first, lastNegative)) {
        result = unite(result, pointRange(-kInfinity));
      }
    }
  }
  if (b.lo < 0.0) {
    const double magnitudeLo = b.hi < -kSmallest ? -b.hi : kSmallest;
    const double magnitudeHi = -b.lo;
    const double first = std::ceil(e.lo);
    const double last = std::floor(e.hi);
    if (first <= last) {
      const ValueRange magnitude = positiveBase(magnitudeLo, magnitudeHi, first, last);
      if (holdsEven(first, last)) result = unite(result, magnitude);
      if (holdsOdd(first, last)) result = unite(result, negate(magnitude));
    }
    if (holdsFraction(e.lo, e.hi)) {
      if (magnitudeLo < kInfinity) result.nan = true;
      if (magnitudeHi == kInfinity) {
        result = unite(result, positiveBase(kInfinity, kInfinity, e.lo, e.hi));
      }
    }
  }
  return result;
}

// fmod(x, y) is NaN for y = 0 and for an infinite x, x itself for an infinite y, and otherwise
// depends on |y| alone and has the sign of x: the negative x are the mirror of the positive.
ValueRange fmodRange(const ValueRange& x, const ValueRange& y) {
  if (isEmpty(x) || isEmpty(y)) return emptyRange();
  bool nan = x.nan || y.nan;
  if (!hasNumbers(x) || !hasNumbers(y)) return noNumber(nan);
  nan = nan || mayBeFalse(y) || x.lo == -kInfinity || x.hi == kInfinity;
  ValueRange result = noNumber(nan);
  double mLo;
  double mHi;
  if (y.lo > 0.0) {
    mLo = y.lo;
    mHi = y.hi;
  } else if (y.hi < 0.0) {
    mLo = -y.hi;
    mHi = -y.lo;
  } else {
    mLo = kSmallest;
    mHi = greater(-y.lo, y.hi);
    if (mHi == 0.0) return result;
  }
  const double xLo = greater(x.lo, -kLargest);
  const double xHi = lesser(x.hi, kLargest);
  if (xLo > xHi) return result;
  if (mHi == kInfinity) result = unite(result, span(xLo, xHi));
  const double finiteHi = lesser(mHi, kLargest);
  if (mLo <= finiteHi) {
    if (xHi >= 0.0) result = unite(result, remainders(greater(xLo, 0.0), xHi, mLo, finiteHi));
    if (xLo <= 0.0) {
      result = unite(result, negate(remainders(greater(-xHi, 0.0), -xLo, mLo, finiteHi)));
    }
  }
  return result;
}

}  // namespace curvix
