// The built-in functions over sets whose enclosures take more than monotony: the periodic
// functions and atan2 (interval_trig.cpp), fmod (interval_power.cpp). Internal to calc/; the
// public face is interval_builtins.h.
#pragma once

#include <cstdint>

#include "calc/interval.h"

namespace curvix {

enum class Periodic : std::uint8_t { Sin, Cos, Tan };

ValueRange periodicRange(Periodic f, const ValueRange& a);
ValueRange atan2Range(const ValueRange& y, const ValueRange& x);
ValueRange fmodRange(const ValueRange& x, const ValueRange& y);

// Widens [lo, hi] from the library outward by kLibraryUlps and keeps it within [min, max].
ValueRange widenedWithin(double lo, double hi, bool nan, double min, double max);

}  // namespace curvix
