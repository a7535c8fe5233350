#include "plotdata/curve_sampler.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>

#include "calc/calculator.h"

namespace {

constexpr int kFieldWidth = 18;  // "%18.14f": right-aligned in at least 18 characters
constexpr int kDecimals = 14;

// "%.14f" of x (no padding), exactly as printf rounds it: to nearest, ties to even. For
// |x| < kFastLimit the scaled value x * 10^14 fits 64 bits and is computed exactly from the
// double's integer mantissa (m * 2^e * 2^14 * 5^14, at most 86 bits, so in 128-bit arithmetic);
// larger magnitudes go to the library. Yields the end of the written text.
constexpr double kFastLimit = 90000.0;  // 9e4 * 1e14 < 2^63
constexpr unsigned long long kFivePower14 = 6103515625ULL;
constexpr unsigned long long kTenPower14 = 100000000000000ULL;
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

char* writeFixed14(char* out, double x) {
  if (!(std::fabs(x) < kFastLimit)) {
    return std::to_chars(out, out + kMaxFixedXLength, x, std::chars_format::fixed, kDecimals).ptr;
  }
  if (std::signbit(x)) *out++ = '-';
  int exponent;
  const double fraction = std::frexp(std::fabs(x), &exponent);  // |x| = fraction * 2^exponent
  const auto mantissa = static_cast<unsigned long long>(std::ldexp(fraction, 53));
  const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * kFivePower14;
  const int shift = 53 - exponent - 14;  // x * 10^14 = product / 2^shift
  unsigned long long scaled;
  if (shift <= 0) {
    scaled = static_cast<unsigned long long>(product << -shift);
  } else if (shift >= 128) {
    scaled = 0;
  } else {
    const unsigned __int128 whole = product >> shift;
    const unsigned __int128 rest = product - (whole << shift);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    scaled = static_cast<unsigned long long>(whole);
    if (rest > half || (rest == half && (scaled & 1))) ++scaled;
  }
  unsigned long long integerPart = scaled / kTenPower14;
  const unsigned long long decimals = scaled % kTenPower14;
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + integerPart % 10);
    integerPart /= 10;
  } while (integerPart);
  while (n) *out++ = digits[--n];
  *out++ = '.';
  // Two independent halves of seven decimals, two digits at a time.
  unsigned high = static_cast<unsigned>(decimals / 10000000),
           low = static_cast<unsigned>(decimals % 10000000);
  out[6] = static_cast<char>('0' + high % 10);
  out[13] = static_cast<char>('0' + low % 10);
  high /= 10;
  low /= 10;
  for (int i = 4; i >= 0; i -= 2) {
    std::memcpy(out + i, kDigitPairs + 2 * (high % 100), 2);
    std::memcpy(out + 7 + i, kDigitPairs + 2 * (low % 100), 2);
    high /= 100;
    low /= 100;
  }
  return out + kDecimals;
}

// Appends a row's line, never more than the line field can hold.
char* appendLine(char* out, const SheetRow& row) {
  std::size_t length = strnlen(row.line, kLineCapacity - 1);
  std::memcpy(out, row.line, length);
  return out + length;
}

}  // namespace

CurveSampler::CurveSampler(const ParamSheet& sheet) : sheet(sheet) {
  graphCount = readInteger(sheet.rows[kFdataNf].value);
  if (graphCount > 5) graphCount = 5;
}

CurveSampler::~CurveSampler() = default;

int composeStatement(char* text, const ParamSheet& sheet, int parameterCount, int graphIndex,
                     double x) {
  assert(std::isfinite(x) && parameterCount == 5 && graphIndex >= 1 && graphIndex <= 5);
  char* out = text;
  std::memcpy(out, "x = ", 4);
  out += 4;
  // Fixed notation without the locale: the calculator reads "." whatever the process locale.
  char number[kMaxFixedXLength];
  const int length = static_cast<int>(writeFixed14(number, x) - number);
  for (int pad = kFieldWidth - length; pad > 0; --pad) *out++ = ' ';
  std::memcpy(out, number, length);
  out += length;
  *out++ = ',';
  for (int i = 1; i <= parameterCount; ++i) {
    out = appendLine(out, sheet.rows[i]);
    *out++ = ',';
  }
  out = appendLine(out, sheet.rows[parameterCount + 1 + graphIndex]);
  *out = '\0';
  return static_cast<int>(out - text);
}

double CurveSampler::valueAt(double x) {
  if (!std::isfinite(x) || graphIndex < 1 || graphIndex > 5 || parameterCount != 5) {
    lastFailed = 1;
    return std::numeric_limits<double>::quiet_NaN();
  }
  char textBuffer[kStatementCapacity];
  composeStatement(textBuffer, sheet, parameterCount, graphIndex, x);
  lastFailed = evaluateText(textBuffer);
  // Never empty here: the text's first statement creates x.
  int count = variableCount();
  return count > 0 ? variableValue(count - 1) : std::numeric_limits<double>::quiet_NaN();
}
