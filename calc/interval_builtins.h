// The sixteen built-in functions and "**" over sets of values (interval.h): each yields a set
// that holds the C library's result for every member of its arguments' sets, NaN included
// wherever part of a set leaves the function's domain.
#pragma once

#include <cstddef>
#include <cstdint>

#include "calc/interval.h"

namespace curvix {

// How far a bound taken from the C library is moved outward, in nextafter steps. glibc's table
// of known maximum errors gives at most 2 ulps for these functions in round to nearest on x86_64
// (cosh, sinh, tanh and log10; 1 or 0 for the rest). A bound from the value at an end of an
// interval must cover the error there and the error at any point inside, 4 ulps; two more allow
// for a result whose ulp halves between the end and the point. sqrt, fabs and fmod are exact and
// are not widened.
constexpr int kLibraryUlps = 6;

enum class IntervalFunction : std::uint8_t {
  Acos,
  Asin,
  Atan,
  Atan2,
  Cos,
  Cosh,
  Exp,
  Fabs,
  Fmod,
  Log,
  Log10,
  Sin,
  Sinh,
  Sqrt,
  Tan,
  Tanh,
};

struct IntervalFunctionName {
  const char* name;
  IntervalFunction function;
  int arity;  // the number of arguments a call must pass
};

// The function called `name` (`length` characters), or null for a name that is none of them.
const IntervalFunctionName* findIntervalFunction(const char* name, std::size_t length);

// The set of f's values over its arguments' sets; `arguments` holds as many as its arity.
ValueRange callFunction(IntervalFunction f, const ValueRange* arguments);

// base ** exponent: the C library's pow over the two sets.
ValueRange raise(const ValueRange& base, const ValueRange& exponent);

}  // namespace curvix
