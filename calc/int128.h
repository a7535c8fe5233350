#pragma once

namespace curvix {

// The one place the compiler's 128-bit integers are named. They hold exact products of two 64-bit
// values (a mantissa times a power of five, a step count times a run length) where a double would
// round; __extension__ keeps -Wpedantic quiet about a type ISO C++ does not have.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

}  // namespace curvix
