#include "calc/interval_builtins.h"

#include <cmath>
#include <cstring>

#include "calc/interval_functions.h"

namespace curvix {

namespace {

// One row per function: its name, which function it is and the number of arguments it takes,
// in the order of the names.
constexpr IntervalFunctionName kFunctions[] = {
    {"acos", IntervalFunction::Acos, 1},   {"asin", IntervalFunction::Asin, 1},
    {"atan", IntervalFunction::Atan, 1},   {"atan2", IntervalFunction::Atan2, 2},
    {"cos", IntervalFunction::Cos, 1},     {"cosh", IntervalFunction::Cosh, 1},
    {"exp", IntervalFunction::Exp, 1},     {"fabs", IntervalFunction::Fabs, 1},
    {"fmod", IntervalFunction::Fmod, 2},   {"log", IntervalFunction::Log, 1},
    {"log10", IntervalFunction::Log10, 1}, {"sin", IntervalFunction::Sin, 1},
    {"sinh", IntervalFunction::Sinh, 1},   {"sqrt", IntervalFunction::Sqrt, 1},
    {"tan", IntervalFunction::Tan, 1},     {"tanh", IntervalFunction::Tanh, 1},
};

// What a result of the library may be moved to once widened: the function's own range, which
// the library keeps to (a faithful result of a value in the range is in it).
struct Limits {
  double lo = -kInfinity;
  double hi = kInfinity;
};

ValueRange widened(double lo, double hi, bool nan, Limits limits = {}) {
  return widenedWithin(lo, hi, nan, limits.lo, limits.hi);
}

// An odd function that keeps the sign of its argument keeps it over a set of one sign too.
Limits signOf(double lo, double hi, Limits limits = {}) {
  if (lo >= 0.0 && limits.lo < 0.0) limits.lo = 0.0;
  if (hi <= 0.0 && limits.hi > 0.0) limits.hi = 0.0;
  return limits;
}

// f monotone on [lo, hi], a part of its domain. The library's values need not be: at the ends
// of a short interval they may come out in the wrong order, which the widening covers.
ValueRange monotone(double (*f)(double), double lo, double hi, bool nan, Limits limits = {}) {
  const double atLo = f(lo);
  const double atHi = f(hi);
  return widened(lesser(atLo, atHi), greater(atLo, atHi), nan, limits);
}

// Functions monotone on their domain [lo, hi] and NaN outside it.
struct Domain {
  double lo;
  double hi;
};

ValueRange monotoneOn(double (*f)(double), Domain domain, const ValueRange& a, Limits limits = {}) {
  const bool nan = a.nan || (hasNumbers(a) && (a.lo < domain.lo || a.hi > domain.hi));
  const double lo = a.lo > domain.lo ? a.lo : domain.lo;
  const double hi = a.hi < domain.hi ? a.hi : domain.hi;
  if (!(lo <= hi)) return noNumber(nan);
  return monotone(f, lo, hi, nan, limits);
}

double libraryAcos(double v) {
  return std::acos(v);
}
double libraryAsin(double v) {
  return std::asin(v);
}
double libraryAtan(double v) {
  return std::atan(v);
}
double libraryCosh(double v) {
  return std::cosh(v);
}
double libraryExp(double v) {
  return std::exp(v);
}
double libraryLog(double v) {
  return std::log(v);
}
double libraryLog10(double v) {
  return std::log10(v);
}
double librarySinh(double v) {
  return std::sinh(v);
}
double libraryTanh(double v) {
  return std::tanh(v);
}

constexpr Domain kAll{-kInfinity, kInfinity};
constexpr Domain kUnit{-1.0, 1.0};
// The logarithms and sqrt take -0 as well as +0.
constexpr Domain kNonNegative{0.0, kInfinity};

// cosh is even: decreasing up to 0, increasing from it.
ValueRange coshRange(const ValueRange& a) {
  if (!hasNumbers(a)) return noNumber(a.nan);
  const double magnitudeLo = mayBeFalse(a) ? 0.0 : lesser(std::fabs(a.lo), std::fabs(a.hi));
  const double magnitudeHi = greater(std::fabs(a.lo), std::fabs(a.hi));
  return monotone(libraryCosh, magnitudeLo, magnitudeHi, a.nan, Limits{1.0, kInfinity});
}

ValueRange fabsRange(const ValueRange& a) {
  if (!hasNumbers(a)) return noNumber(a.nan);
  if (mayBeFalse(a)) return ValueRange{0.0, greater(-a.lo, a.hi), a.nan};
  return a.lo > 0.0 ? a : ValueRange{-a.hi, -a.lo, a.nan};
}

// Correctly rounded, so exact at the ends.
ValueRange sqrtRange(const ValueRange& a) {
  const bool nan = a.nan || (hasNumbers(a) && a.lo < 0.0);
  if (!hasNumbers(a) || a.hi < 0.0) return noNumber(nan);
  return ValueRange{std::sqrt(a.lo > 0.0 ? a.lo : 0.0), std::sqrt(a.hi), nan};
}

}  // namespace

ValueRange widenedWithin(double lo, double hi, bool nan, double min, double max) {
  lo = stepDown(lo, kLibraryUlps);
  hi = stepUp(hi, kLibraryUlps);
  if (lo < min) lo = min;
  if (hi > max) hi = max;
  return span(lo, hi, nan);
}

const IntervalFunctionName* findIntervalFunction(const char* name, std::size_t length) {
  for (const IntervalFunctionName& entry : kFunctions) {
    if (std::strlen(entry.name) == length && std::memcmp(entry.name, name, length) == 0) {
      return &entry;
    }
  }
  return nullptr;
}

ValueRange callFunction(IntervalFunction f, const ValueRange* arguments) {
  const ValueRange& a = arguments[0];
  if (isEmpty(a)) return emptyRange();
  switch (f) {
    case IntervalFunction::Acos:
      return monotoneOn(libraryAcos, kUnit, a, Limits{0.0, kInfinity});
    case IntervalFunction::Asin:
      return monotoneOn(libraryAsin, kUnit, a, signOf(a.lo, a.hi));
    case IntervalFunction::Atan:
      return monotoneOn(libraryAtan, kAll, a, signOf(a.lo, a.hi));
    case IntervalFunction::Atan2:
      return atan2Range(a, arguments[1]);
    case IntervalFunction::Cos:
      return periodicRange(Periodic::Cos, a);
    case IntervalFunction::Cosh:
      return coshRange(a);
    case IntervalFunction::Exp:
      return monotoneOn(libraryExp, kAll, a, Limits{0.0, kInfinity});
    case IntervalFunction::Fabs:
      return fabsRange(a);
    case IntervalFunction::Fmod:
      return fmodRange(a, arguments[1]);
    case IntervalFunction::Log:
      return monotoneOn(libraryLog, kNonNegative, a);
    case IntervalFunction::Log10:
      return monotoneOn(libraryLog10, kNonNegative, a);
    case IntervalFunction::Sin:
      return periodicRange(Periodic::Sin, a);
    case IntervalFunction::Sinh:
      return monotoneOn(librarySinh, kAll, a, signOf(a.lo, a.hi));
    case IntervalFunction::Sqrt:
      return sqrtRange(a);
    case IntervalFunction::Tan:
      return periodicRange(Periodic::Tan, a);
    case IntervalFunction::Tanh:
      return monotoneOn(libraryTanh, kAll, a, signOf(a.lo, a.hi, Limits{-1.0, 1.0}));
  }
  return noNumber(true);
}

}  // namespace curvix
