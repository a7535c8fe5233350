#include "plotdata/curve_sampler.h"

#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "calc/calculator.h"
#include "calc/int128.h"
#include "plotdata/line_comment.h"

namespace curvix {

namespace {

constexpr int kFieldWidth = 18;  // "%18.14f": right-aligned in at least 18 characters
constexpr int kDecimals = 14;

// "%.14f" of x (no padding), exactly as printf rounds it: to nearest, ties to even. For
// |x| < kFastLimit the scaled value x * 10^14 fits 64 bits and is computed exactly from the
// double's integer mantissa (m * 2^e * 2^14 * 5^14, at most 86 bits, so in 128-bit arithmetic);
// larger magnitudes go to the library. Yields the end of the written text, at most
// kFastNumberLength characters on from `out` for |x| < kFastLimit.
constexpr double kFastLimit = 90000.0;                    // 9e4 * 1e14 < 2^63
constexpr int kFastNumberLength = 1 + 5 + 1 + kDecimals;  // "-89999.99999999999999"
constexpr unsigned long long kFivePower14 = 6103515625ULL;
constexpr unsigned long long kTenPower14 = 100000000000000ULL;

// The eight decimal digits of v < 10^8 as ASCII in one little-endian word, first digit in the
// lowest byte: split into halves of four, quarters of two and single digits, each step on all
// lanes of the word at once (the divisions by 100 and 10 as multiply and shift, exact in range).
static_assert(std::endian::native == std::endian::little, "a word's first byte is its lowest");
inline std::uint64_t eightDigits(std::uint32_t v) {
  std::uint64_t x = (v / 10000) | (std::uint64_t{v % 10000} << 32);
  std::uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007f0000007fu;
  x = ((x - hundreds * 100) << 16) | hundreds;
  std::uint64_t tens = ((x * 103) >> 10) & 0x000f000f000f000fu;
  x = ((x - tens * 10) << 8) | tens;
  return x + 0x3030303030303030u;
}

[[gnu::always_inline]] inline char* writeFixed14(char* out, double x) {
  if (!(std::fabs(x) < kFastLimit)) {
    return std::to_chars(out, out + kMaxFixedXLength, x, std::chars_format::fixed, kDecimals).ptr;
  }
  // |x| = mantissa * 2^exponent, read from the bits.
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  if (bits >> 63) *out++ = '-';
  const int biased = static_cast<int>(bits >> 52) & 0x7ff;
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int exponent = -1074;
  if (biased != 0) {
    mantissa |= std::uint64_t{1} << 52;
    exponent = biased - 1075;
  }
  const UInt128 product = static_cast<UInt128>(mantissa) * kFivePower14;
  const int shift = -exponent - 14;  // x * 10^14 = product / 2^shift
  unsigned long long scaled;
  if (shift <= 0) {
    scaled = static_cast<unsigned long long>(product << -shift);
  } else if (shift >= 128) {
    scaled = 0;
  } else {
    // Rounded to nearest, ties to even: the cut part plus half less one carries into the kept
    // part exactly when it is past half, or at half with an odd kept part (which adds the one).
    const UInt128 half = static_cast<UInt128>(1) << (shift - 1);
    const UInt128 odd = (product >> shift) & 1;
    scaled = static_cast<unsigned long long>((product + (half - 1) + odd) >> shift);
  }
  unsigned integerPart = static_cast<unsigned>(scaled / kTenPower14);
  const unsigned long long decimals = scaled % kTenPower14;
  if (integerPart < 10) {
    *out++ = static_cast<char>('0' + integerPart);
  } else {
    char digits[8];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + integerPart % 10);
      integerPart /= 10;
    } while (integerPart);
    while (n) *out++ = digits[--n];
  }
  *out++ = '.';
  // Fourteen decimals: six, then eight, each group converted in one word (first digit in the
  // lowest byte); the writes of whole words land within the number's buffer.
  std::uint64_t high = eightDigits(static_cast<std::uint32_t>(decimals / 100000000)) >> 16;
  std::uint64_t low = eightDigits(static_cast<std::uint32_t>(decimals % 100000000));
  std::memcpy(out, &high, sizeof high);
  std::memcpy(out + 6, &low, sizeof low);
  return out + kDecimals;
}

// Appends a row's line, never more than the line field can hold, sixteen bytes at a time (the
// lines of a sheet are mostly shorter); the caller leaves room for the whole field and the
// newline after `out`, since the bytes a chunk carries past the line's end are only overwritten
// by what follows it. The sheet is read afresh at every call, as it may change between two
// samples. A line that holds "//" gets its newline: the chunks note every "/" they carry, and
// only a line with one is searched for the pair.
constexpr int kLongestLine = kLineCapacity - 1;

// What a chunk of sixteen bytes held, one bit for each byte (the first byte in the lowest bit):
// the zero bytes, and the "/"s, before the first zero or not.
struct Chunk {
  unsigned zeros;
  unsigned slashes;
};

#if defined(__SSE2__)
inline Chunk copyChunk(char* to, const char* from) {
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), chunk);
  return {static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_setzero_si128()))),
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('/'))))};
}
#else
inline Chunk copyChunk(char* to, const char* from) {
  std::memcpy(to, from, 16);
  Chunk chunk{0, 0};
  for (int i = 0; i < 16; ++i) {
    chunk.zeros |= (from[i] == 0 ? 1u : 0u) << i;
    chunk.slashes |= (from[i] == '/' ? 1u : 0u) << i;
  }
  return chunk;
}
#endif

// The end of the line copied from `start` to `end`, after the newline it gets if it holds "//".
inline char* endLine(char* start, char* end) {
  if (holdsLineComment(start, static_cast<std::size_t>(end - start))) *end++ = '\n';
  return end;
}

// The offset of the first byte whose bit is set in a chunk's mask (not 0).
inline std::size_t firstOf(unsigned mask) {
  return static_cast<std::size_t>(std::countr_zero(mask));
}

// Copies the line at `line` to `out` in chunks and yields the end of the copy; `slashes` gets
// the "/"s the chunks carried. Most lines end within their first chunk.
[[gnu::always_inline]] inline char* copyLineChunks(char* out, const char* line, unsigned& slashes) {
  // Chunks at 0, 16, ... 96, then one that ends with the field, overlapping the one before.
  constexpr std::size_t kLastChunk = kLineCapacity - 16;
  static_assert(kLastChunk > 96 && kLastChunk < 112, "the chunks cover the field");
  Chunk chunk = copyChunk(out, line);
  slashes = chunk.slashes;
  if (chunk.zeros != 0) [[likely]]
    return out + firstOf(chunk.zeros);
#pragma GCC unroll 1
  for (std::size_t offset = 16; offset < kLastChunk; offset += 16) {
    chunk = copyChunk(out + offset, line + offset);
    slashes |= chunk.slashes;
    if (chunk.zeros != 0) return out + offset + firstOf(chunk.zeros);
  }
  chunk = copyChunk(out + kLastChunk, line + kLastChunk);
  slashes |= chunk.slashes;
  return out + (chunk.zeros != 0 ? kLastChunk + firstOf(chunk.zeros) : kLongestLine);
}

[[gnu::always_inline]] inline char* appendLineChunks(char* out, const SheetRow& row) {
  unsigned slashes;
  char* const end = copyLineChunks(out, row.line, slashes);
  // A "/" past the line's end, left there by a longer line before, only costs the search.
  if (slashes != 0) [[unlikely]]
    return endLine(out, end);
  return end;
}

}  // namespace

CurveSampler::CurveSampler(const ParamSheet& sheet, Calculator& calculator)
    : sheet(sheet), calculator(calculator) {
  graphCount = readInteger(sheet.rows[kFdataNf].value);
  if (graphCount > 5) graphCount = 5;
}

CurveSampler::~CurveSampler() = default;

namespace {

// composeStatement, written into valueAt too, where it runs for every sample.
[[gnu::always_inline]] inline int writeStatement(char* text, const ParamSheet& sheet,
                                                 int parameterCount, int graphIndex, double x) {
  assert(std::isfinite(x) && parameterCount == 5 && graphIndex >= 1 && graphIndex <= 5);
  char* out = text;
  std::memcpy(out, "x = ", 4);
  out += 4;
  // Fixed notation without the locale: the calculator reads "." whatever the process locale.
  char number[kMaxFixedXLength];
  const int length = static_cast<int>(writeFixed14(number, x) - number);
  if (length <= kFastNumberLength) {
    // At least "0." and 14 decimals, so at most two blanks; copies of fixed sizes.
    static_assert(kFieldWidth - (2 + kDecimals) == 2 && kFastNumberLength <= 24);
    std::memcpy(out, "  ", 2);
    if (length < kFieldWidth) out += kFieldWidth - length;
    std::memcpy(out, number, 24);
  } else {
    for (int pad = kFieldWidth - length; pad > 0; --pad) *out++ = ' ';
    std::memcpy(out, number, static_cast<std::size_t>(length));
  }
  out += length;
  *out++ = ',';
  // Each line takes at most 121 bytes: its 119 characters, the newline and the "," (or the
  // terminator). The chunks write the line's whole field of 120 from its start, within that, so
  // the capacity, which holds x's widest text and six such lines, has room for them always.
  static_assert(kStatementCapacity == 4 + kMaxFixedXLength + 1 + 6 * (kLineCapacity + 1));
  assert(text + kStatementCapacity - out >= (parameterCount + 1) * (kLineCapacity + 1));
  for (int i = 1; i <= parameterCount; ++i) {
    out = appendLineChunks(out, sheet.rows[i]);
    *out++ = ',';
  }
  out = appendLineChunks(out, sheet.rows[parameterCount + 1 + graphIndex]);
  *out = '\0';
  return static_cast<int>(out - text);
}

}  // namespace

int composeStatement(char* text, const ParamSheet& sheet, int parameterCount, int graphIndex,
                     double x) {
  return writeStatement(text, sheet, parameterCount, graphIndex, x);
}

namespace {

// What a text that was not accepted reports. An overflow makes no report of its own; every other
// failure has made one by the time the text ends, and "Error" only stands in should one not.
const char* reportOf(const ErrorState& error) {
  if (overflowLineDue(error)) return "Parser stack overflow";
  return error.message != nullptr ? error.message : "Error";
}

}  // namespace

double CurveSampler::valueAt(double x) {
  if (!std::isfinite(x) || graphIndex < 1 || graphIndex > 5 || parameterCount != 5) {
    lastFailed = 1;
    failure = nullptr;
    return std::numeric_limits<double>::quiet_NaN();
  }
  char textBuffer[kStatementCapacity];
  const int length = writeStatement(textBuffer, sheet, parameterCount, graphIndex, x);
  lastFailed = evaluateText(calculator, textBuffer, length);
  failure = lastFailed != 0 ? reportOf(errorState(calculator)) : nullptr;
  // Never empty here: the text's first statement creates x.
  int count = variableCount(calculator);
  return count > 0 ? variableValue(calculator, count - 1)
                   : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace curvix
