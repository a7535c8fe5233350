#include "fuzz/interval_check.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "tests/calc/oracle/interval_oracle.h"

namespace curvix {

namespace {

// The next eight bytes as a double's bits; an end that is not finite counts as 0.
double readEnd(const std::uint8_t*& in, const std::uint8_t* end) {
  std::uint64_t bits = 0;
  for (int k = 0; k < 8 && in < end; ++k) bits |= std::uint64_t{*in++} << (8 * k);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return std::isfinite(v) ? v : 0.0;
}

// The ends and six points between them.
constexpr int kPoints = 8;

}  // namespace

std::string checkInterval(Calculator& calc, const std::uint8_t* data, std::size_t size) {
  const std::uint8_t* const end = data + size;
  const std::uint8_t* in = data + 1;
  double lo = readEnd(in, end);
  double hi = readEnd(in, end);
  if (lo > hi) std::swap(lo, hi);
  const std::string text(reinterpret_cast<const char*>(in), static_cast<std::size_t>(end - in));
  IntervalOracle oracle(calc, text.c_str());
  oracle.enclose(lo, hi);
  for (int k = 0; k < kPoints; ++k) {
    double point = k == 0 ? lo : k == 1 ? hi : lo + (hi - lo) * (k - 1) / (kPoints - 1);
    if (!(point >= lo && point <= hi)) point = hi;  // hi - lo may overflow
    const std::string report = oracle.check(point);
    if (!report.empty()) return "interval evaluator and calculator disagree on " + report;
  }
  return {};
}

}  // namespace curvix
