// A fast stand-in for snprintf(out, capacity, "%18.14f", x): the sampler writes x this way for
// every sample, and glibc's general multi-precision printf is a large part of a sample's cost.
// The result is byte for byte what snprintf gives under the default round-to-nearest mode; values
// too large for the 128-bit fast path, NaNs and infinities are handed to snprintf itself.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace fixed14_detail {

inline constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The 7 digits of value (below 10^7) at out[0..6], leading zeros included.
inline void writeSeven(char* out, std::uint32_t value) {
  out[0] = static_cast<char>('0' + value / 1000000);
  value %= 1000000;
  std::memcpy(out + 1, kPairs + 2 * (value / 10000), 2);
  value %= 10000;
  std::memcpy(out + 3, kPairs + 2 * (value / 100), 2);
  std::memcpy(out + 5, kPairs + 2 * (value % 100), 2);
}

}  // namespace fixed14_detail

// The general case, kept out of line so that the fast path stays small.
[[gnu::noinline]] inline int formatFixed14ByPrintf(char* out, std::size_t capacity, double x) {
  return std::snprintf(out, capacity, "%18.14f", x);
}

// Writes x as "%18.14f" into out (NUL-terminated, at most capacity - 1 characters) and yields the
// length of the full text, as snprintf does.
inline int formatFixed14(char* out, std::size_t capacity, double x) {
  using U128 = unsigned __int128;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7ff) return formatFixed14ByPrintf(out, capacity, x);
  int exponent = -1074;
  if (biased != 0) {
    mantissa |= std::uint64_t{1} << 52;
    exponent = biased - 1075;
  }

  // x * 10^14 = mantissa * 5^14 * 2^(exponent + 14); the product is below 2^86, so it and every
  // left shift by at most 41 bits fit in 128 bits. Larger x go the slow way.
  constexpr std::uint64_t kFivePow14 = 6103515625u;
  const U128 product = U128{mantissa} * kFivePow14;
  const int shift = exponent + 14;
  if (shift > 41) return formatFixed14ByPrintf(out, capacity, x);
  U128 scaled = 0;
  if (shift >= 0) {
    scaled = product << shift;
  } else if (-shift < 87) {
    // Round half to even on the exact remainder, as printf does in round-to-nearest mode.
    const int drop = -shift;
    const U128 remainder = product & ((U128{1} << drop) - 1);
    const U128 half = U128{1} << (drop - 1);
    scaled = product >> drop;
    if (remainder > half || (remainder == half && (scaled & 1) != 0)) ++scaled;
  }  // else: below 2^-1 of the last place, which rounds to 0.

  constexpr std::uint64_t kTenPow14 = 100000000000000u;
  U128 integerPart = 0;
  std::uint64_t fraction = 0;
  if (scaled >> 64 == 0) {
    integerPart = static_cast<std::uint64_t>(scaled) / kTenPow14;
    fraction = static_cast<std::uint64_t>(scaled) % kTenPow14;
  } else {
    integerPart = scaled / kTenPow14;
    fraction = static_cast<std::uint64_t>(scaled % kTenPow14);
  }

  // Digits are produced backwards into a scratch buffer: 14 fraction digits, the point, then the
  // integer part (at most 25 digits below 2^128 / 10^14). The fraction is written as two halves
  // of 7 digits, two at a time, so that the divisions do not wait on one another.
  char digits[48];
  char* p = digits + sizeof digits;
  const auto low = static_cast<std::uint32_t>(fraction % 10000000u);
  const auto high = static_cast<std::uint32_t>(fraction / 10000000u);
  fixed14_detail::writeSeven(p - 7, low);
  fixed14_detail::writeSeven(p - 14, high);
  p -= 14;
  *--p = '.';
  while (integerPart >= 100) {
    const auto pair = static_cast<unsigned>(integerPart % 100);
    integerPart /= 100;
    p -= 2;
    std::memcpy(p, fixed14_detail::kPairs + 2 * pair, 2);
  }
  if (integerPart >= 10) {
    p -= 2;
    std::memcpy(p, fixed14_detail::kPairs + 2 * static_cast<unsigned>(integerPart), 2);
  } else {
    *--p = static_cast<char>('0' + static_cast<int>(integerPart));
  }
  if (negative) *--p = '-';
  const int bodyLength = static_cast<int>(digits + sizeof digits - p);
  const int padding = bodyLength < 18 ? 18 - bodyLength : 0;
  const int length = padding + bodyLength;
  if (capacity < static_cast<std::size_t>(length) + 1)
    return formatFixed14ByPrintf(out, capacity, x);
  std::memset(out, ' ', static_cast<std::size_t>(padding));
  std::memcpy(out + padding, p, static_cast<std::size_t>(bodyLength));
  out[length] = '\0';
  return length;
}
