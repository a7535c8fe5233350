#include "calc/interval.h"

#include <cmath>

namespace curvix {

namespace {

constexpr double kSmallest = std::numeric_limits<double>::denorm_min();

// Whether the set holds a finite number (a set of one infinity does not).
bool hasFinite(const ValueRange& r) {
  return hasNumbers(r) && !(r.lo == r.hi && std::isinf(r.lo));
}

bool touchesInfinity(const ValueRange& r) {
  return r.lo == -kInfinity || r.hi == kInfinity;
}

// The hull of the products or quotients at the four corners, leaving out the corners that are
// NaN (0 times an infinity, an infinity divided by one).
struct Hull {
  double lo = kInfinity;
  double hi = -kInfinity;
  void take(double v) {
    if (v != v) return;
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
};

// a / b for the b in [blo, bhi], which holds no zero; a has numbers. Each quotient is monotone in
// either operand while the other is fixed, so the corners bound it; a finite a divided by an
// infinite b is 0, which no corner shows when a's ends are infinite.
ValueRange quotientBy(const ValueRange& a, double blo, double bhi) {
  Hull hull;
  hull.take(a.lo / blo);
  hull.take(a.lo / bhi);
  hull.take(a.hi / blo);
  hull.take(a.hi / bhi);
  const bool infiniteDivisor = blo == -kInfinity || bhi == kInfinity;
  if (infiniteDivisor && hasFinite(a)) hull.take(0.0);
  return span(hull.lo, hull.hi, touchesInfinity(a) && infiniteDivisor);
}

// a divided by every member of b but its zeros and NaN; empty when b has no such member.
ValueRange quotientByNonZero(const ValueRange& a, const ValueRange& b) {
  ValueRange result = emptyRange();
  if (!hasNumbers(b)) return result;
  const bool positive = b.hi > 0.0;
  const bool negative = b.lo < 0.0;
  if (!positive && !negative) return result;
  if (!hasNumbers(a)) return noNumber(a.nan);
  if (positive) result = unite(result, quotientBy(a, b.lo > kSmallest ? b.lo : kSmallest, b.hi));
  if (negative) result = unite(result, quotientBy(a, b.lo, b.hi < -kSmallest ? b.hi : -kSmallest));
  result.nan = result.nan || a.nan;
  return result;
}

ValueRange truthRange(bool mayHold, bool mayFail) {
  if (mayHold && mayFail) return ValueRange{0.0, 1.0, false};
  if (mayHold) return pointRange(1.0);
  if (mayFail) return pointRange(0.0);
  return emptyRange();
}

}  // namespace

double stepDownPlain(double v, int n) {
  for (int i = 0; i < n; ++i) v = std::nextafter(v, -kInfinity);
  return v;
}

double stepUpPlain(double v, int n) {
  for (int i = 0; i < n; ++i) v = std::nextafter(v, kInfinity);
  return v;
}

ValueRange negate(const ValueRange& a) {
  return ValueRange{-a.hi, -a.lo, a.nan};
}

// The sum is monotone in both operands and rounding to nearest keeps that, so the sums of the
// ends are the ends of the sums. An end that is NaN is inf + -inf: the operand at that end is
// a single infinity, and every other sum with it is that infinity.
ValueRange add(const ValueRange& a, const ValueRange& b) {
  if (isEmpty(a) || isEmpty(b)) return emptyRange();
  bool nan = a.nan || b.nan;
  if (!hasNumbers(a) || !hasNumbers(b)) return noNumber(nan);
  nan =
      nan || (a.lo == -kInfinity && b.hi == kInfinity) || (a.hi == kInfinity && b.lo == -kInfinity);
  double lo = a.lo + b.lo;
  if (lo != lo) lo = kInfinity;
  double hi = a.hi + b.hi;
  if (hi != hi) hi = -kInfinity;
  return span(lo, hi, nan);
}

ValueRange subtract(const ValueRange& a, const ValueRange& b) {
  return add(a, negate(b));
}

// The product is monotone in either operand while the other is fixed, so the corners bound it;
// the corners that are 0 times an infinity leave out the 0 that a zero times a finite number is.
ValueRange multiply(const ValueRange& a, const ValueRange& b) {
  if (isEmpty(a) || isEmpty(b)) return emptyRange();
  bool nan = a.nan || b.nan;
  if (!hasNumbers(a) || !hasNumbers(b)) return noNumber(nan);
  const bool zeroA = mayBeFalse(a);
  const bool zeroB = mayBeFalse(b);
  nan = nan || (zeroA && touchesInfinity(b)) || (zeroB && touchesInfinity(a));
  Hull hull;
  hull.take(a.lo * b.lo);
  hull.take(a.lo * b.hi);
  hull.take(a.hi * b.lo);
  hull.take(a.hi * b.hi);
  if ((zeroA && hasFinite(b)) || (zeroB && hasFinite(a))) hull.take(0.0);
  return span(hull.lo, hull.hi, nan);
}

ValueRange divide(const ValueRange& a, const ValueRange& b, bool& mayFail) {
  if (isEmpty(a) || isEmpty(b)) return emptyRange();
  if (b.nan || mayBeFalse(b)) mayFail = true;
  return quotientByNonZero(a, b);
}

// By IEEE 754 a number other than 0 divided by a zero is an infinity whose sign depends on the
// zero's, and 0 divided by 0 is NaN.
ValueRange divideUnchecked(const ValueRange& a, const ValueRange& b) {
  if (isEmpty(a) || isEmpty(b)) return emptyRange();
  ValueRange result = quotientByNonZero(a, b);
  result.nan = result.nan || a.nan || b.nan;
  if (hasNumbers(a) && mayBeFalse(b)) {
    if (mayBeTrue(span(a.lo, a.hi))) result = unite(result, ValueRange{-kInfinity, kInfinity});
    if (mayBeFalse(a)) result.nan = true;
  }
  return result;
}

ValueRange compare(Comparison op, const ValueRange& a, const ValueRange& b) {
  if (isEmpty(a) || isEmpty(b)) return emptyRange();
  const bool nan = a.nan || b.nan;
  bool mayHold = false;
  bool mayFail = false;
  const bool numbers = hasNumbers(a) && hasNumbers(b);
  switch (op) {
    case Comparison::Equal:
    case Comparison::NotEqual: {
      const bool meet = numbers && a.lo <= b.hi && b.lo <= a.hi;
      const bool differ =
          numbers && !(a.lo == a.hi && b.lo == b.hi && a.lo == b.lo);  // not one same value
      const bool equal = op == Comparison::Equal;
      mayHold = equal ? meet : differ || nan;
      mayFail = equal ? differ || nan : meet;
      break;
    }
    case Comparison::Less:
      mayHold = numbers && a.lo < b.hi;
      mayFail = nan || (numbers && a.hi >= b.lo);
      break;
    case Comparison::LessEqual:
      mayHold = numbers && a.lo <= b.hi;
      mayFail = nan || (numbers && a.hi > b.lo);
      break;
    case Comparison::Greater:
      mayHold = numbers && b.lo < a.hi;
      mayFail = nan || (numbers && b.hi >= a.lo);
      break;
    case Comparison::GreaterEqual:
      mayHold = numbers && b.lo <= a.hi;
      mayFail = nan || (numbers && b.hi > a.lo);
      break;
  }
  return truthRange(mayHold, mayFail);
}

ValueRange logicalNot(const ValueRange& a) {
  if (isEmpty(a)) return emptyRange();
  return truthRange(mayBeFalse(a), mayBeTrue(a));
}

ValueRange logicalAnd(const ValueRange& a, const ValueRange& b) {
  if (isEmpty(a) || isEmpty(b)) return emptyRange();
  return truthRange(mayBeTrue(a) && mayBeTrue(b), mayBeFalse(a) || mayBeFalse(b));
}

ValueRange logicalOr(const ValueRange& a, const ValueRange& b) {
  if (isEmpty(a) || isEmpty(b)) return emptyRange();
  return truthRange(mayBeTrue(a) || mayBeTrue(b), mayBeFalse(a) && mayBeFalse(b));
}

ValueRange select(const ValueRange& c, const ValueRange& m, const ValueRange& l) {
  if (isEmpty(c) || isEmpty(m) || isEmpty(l)) return emptyRange();
  ValueRange result = emptyRange();
  if (mayBeTrue(c)) result = unite(result, m);
  if (mayBeFalse(c)) result = unite(result, l);
  return result;
}

}  // namespace curvix
