// Sets of doubles for evaluating a formula over a whole interval of x at once: each operation
// takes the sets its operands can have and yields a set that holds every double the calculator
// can compute from any members of them. Exact operations (IEEE 754 arithmetic, sqrt, fabs, fmod)
// need no widening, since rounding to nearest is monotone; the C library's functions are only
// accurate to a few ulps, and their results are widened (interval_builtins.h).
#pragma once

#include <bit>
#include <cstdint>
#include <limits>

namespace curvix {

// The doubles an operand may take: every one that is not a NaN lies in [lo, hi] (the infinities
// included: a bound of -inf or +inf means that infinity may be a value), and a NaN may be one if
// `nan` is set. A set with lo > hi holds no number; with `nan` clear as well it is empty, which is
// what an operand has where the evaluation has already failed at every point.
struct ValueRange {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  bool nan = false;
};

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// No number, and NaN if `nan`.
constexpr ValueRange noNumber(bool nan) {
  return ValueRange{kInfinity, -kInfinity, nan};
}
// The empty set: no value at all.
constexpr ValueRange emptyRange() {
  return noNumber(false);
}
// [lo, hi] and no NaN; no number when lo > hi.
constexpr ValueRange span(double lo, double hi, bool nan = false) {
  return lo <= hi ? ValueRange{lo, hi, nan} : noNumber(nan);
}
// The one value v (a NaN gives the set of NaN alone).
constexpr ValueRange pointRange(double v) {
  return v == v ? ValueRange{v, v, false} : noNumber(true);
}

constexpr bool hasNumbers(const ValueRange& r) {
  return r.lo <= r.hi;
}
constexpr bool isEmpty(const ValueRange& r) {
  return !hasNumbers(r) && !r.nan;
}
// Whether the value v, a NaN or not, is in the set.
constexpr bool holds(const ValueRange& r, double v) {
  return v == v ? r.lo <= v && v <= r.hi : r.nan;
}

// The lesser and the greater of two numbers, neither of them NaN, without the library's calls.
constexpr double lesser(double a, double b) {
  return b < a ? b : a;
}
constexpr double greater(double a, double b) {
  return b > a ? b : a;
}

// Everything either set holds.
constexpr ValueRange unite(const ValueRange& a, const ValueRange& b) {
  return ValueRange{lesser(a.lo, b.lo), greater(a.hi, b.hi), a.nan || b.nan};
}

// Whether the set may hold a true value (not 0; a NaN counts as true) and a false one (0).
constexpr bool mayBeTrue(const ValueRange& r) {
  return r.nan || (hasNumbers(r) && (r.lo != 0.0 || r.hi != 0.0));
}
constexpr bool mayBeFalse(const ValueRange& r) {
  return hasNumbers(r) && r.lo <= 0.0 && 0.0 <= r.hi;
}

// The doubles other than NaN in ascending order as integers: -inf has the lowest key, both
// zeros 0, +inf the highest; neighbouring doubles have neighbouring keys.
inline std::int64_t orderKey(double v) {
  constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
  const auto bits = std::bit_cast<std::uint64_t>(v);
  const auto magnitude = static_cast<std::int64_t>(bits & ~kSignBit);
  return (bits & kSignBit) != 0 ? -magnitude : magnitude;
}
inline double fromOrderKey(std::int64_t key) {
  constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
  constexpr std::int64_t kInfinityKey = 0x7ff0000000000000;
  if (key < -kInfinityKey) key = -kInfinityKey;
  if (key > kInfinityKey) key = kInfinityKey;
  return key >= 0 ? std::bit_cast<double>(static_cast<std::uint64_t>(key))
                  : std::bit_cast<double>(static_cast<std::uint64_t>(-key) | kSignBit);
}

// n steps of nextafter towards -inf and towards +inf: the outward widening of a bound. Done on
// the bits, as the steps are taken for every bound of every library result; stepDownPlain and
// stepUpPlain are the same by nextafter, for the tests. v is not a NaN.
inline double stepDown(double v, int n) {
  return fromOrderKey(orderKey(v) - n);
}
inline double stepUp(double v, int n) {
  return fromOrderKey(orderKey(v) + n);
}
double stepDownPlain(double v, int n);
double stepUpPlain(double v, int n);

// The arithmetic of the language over sets.
ValueRange negate(const ValueRange& a);
ValueRange add(const ValueRange& a, const ValueRange& b);
ValueRange subtract(const ValueRange& a, const ValueRange& b);
ValueRange multiply(const ValueRange& a, const ValueRange& b);
// "/": a divisor of 0 or NaN is the calculator's "Divide by Zero" failure. The result holds the
// quotients by the rest of the divisor's set; `mayFail` is set when the failure can happen.
ValueRange divide(const ValueRange& a, const ValueRange& b, bool& mayFail);
// "/=", which divides by 0 under IEEE 754 rules instead of failing.
ValueRange divideUnchecked(const ValueRange& a, const ValueRange& b);

enum class Comparison : std::uint8_t { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
// 1 where the comparison holds, 0 where it does not; a NaN operand compares unequal to all.
ValueRange compare(Comparison op, const ValueRange& a, const ValueRange& b);
ValueRange logicalNot(const ValueRange& a);
ValueRange logicalAnd(const ValueRange& a, const ValueRange& b);
ValueRange logicalOr(const ValueRange& a, const ValueRange& b);
// c ? m : l, all three evaluated: m where c may be true, l where it may be false.
ValueRange select(const ValueRange& c, const ValueRange& m, const ValueRange& l);

}  // namespace curvix
