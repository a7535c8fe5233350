// Generated cases for the interval evaluator's oracle (tests/calc/oracle): random pure texts over
// the whole language, random intervals of x and random points in them, from a fixed seed. A pure
// text reads nothing but x and the variables it has assigned itself.
#include "tests/calc/oracle/interval_oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "calc/calculator.h"

namespace curvix {

namespace {

// A small generator of its own (splitmix64), so that the cases are the same with every standard
// library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  // 0 to n - 1.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }
  // Uniform in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }
  template <typename T, std::size_t n>
  const T& pick(const T (&items)[n]) {
    return items[below(static_cast<int>(n))];
  }

 private:
  std::uint64_t state_;
};

// Numbers as a text may write them, ordinary ones and ones at the edges of the functions'
// domains and of the doubles.
constexpr const char* kNumbers[] = {
    "0",
    "1",
    "2",
    "3",
    "0.5",
    ".25",
    "5.",
    "10",
    "0.1",
    "0.3",
    "7",
    "100",
    "1e3",
    "2.5E-3",
    "1e-3",
    "1e20",
    "1e300",
    "1e-300",
    "710",
    "709.5",
    "1e400",
    "1e-400",
    "3.14159265358979",
    "1.5707963267948966",
    "0.0000001",
    "123456.789",
    "4e15",
    "1e308",
    "2",
    "1",
};
constexpr const char* kUnary[] = {"acos", "asin",  "atan", "cos",  "cosh", "exp", "fabs",
                                  "log",  "log10", "sin",  "sinh", "sqrt", "tan", "tanh"};
constexpr const char* kBinary[] = {"+", "-",  "*", "/",  "**", "||", "&&", "==", "!=",
                                   "<", "<=", ">", ">=", "+",  "-",  "*",  "/",  "**"};
constexpr const char* kSpace[] = {"", "", "", " ", " ", "  ", "\n", " /* c */ ", "\t"};
constexpr const char* kCompound[] = {"+=", "-=", "*=", "/="};
constexpr const char* kTemporaries[] = {"t", "u", "v"};

class TextGenerator {
 public:
  explicit TextGenerator(Random& random) : random_(random) {}

  // statements -> a few of "temporary = expression" and "y = expression", joined by "," or ";".
  std::string text() {
    assigned_.clear();
    std::string out;
    const int statements = 1 + random_.below(3);
    for (int i = 0; i < statements; ++i) {
      if (i > 0) out += random_.chance(50) ? "," : ";";
      out += space();
      const bool last = i == statements - 1;
      const std::string name = last ? "y" : random_.pick(kTemporaries);
      const int depth = 3 + random_.below(3);
      const std::string value = expression(depth);
      out += name + space() + "=" + space() + value;
      assigned_.push_back(name);
    }
    if (random_.chance(10)) out += "," + space();
    return out;
  }

 private:
  std::string space() { return random_.pick(kSpace); }

  std::string leaf() {
    if (!assigned_.empty() && random_.chance(15)) {
      return assigned_[static_cast<std::size_t>(random_.below(static_cast<int>(assigned_.size())))];
    }
    if (random_.chance(55)) return "x";
    return random_.pick(kNumbers);
  }

  // A primary or a parenthesized expression of up to `depth` more levels. The parts are made
  // from left to right, one statement each, so that a temporary is read only after the
  // assignment to it that comes first in the text.
  std::string expression(int depth) {
    if (depth <= 0 || random_.chance(20)) return leaf();
    const std::string s = space();
    switch (random_.below(10)) {
      case 0: {
        const char* prefix[] = {"-", "+", "!", "-"};
        const std::string op = random_.pick(prefix);
        return op + s + operand(depth - 1);
      }
      case 1:
      case 2: {
        const std::string name = random_.pick(kUnary);
        return name + s + "(" + s + expression(depth - 1) + s + ")";
      }
      case 3: {
        const char* twoArguments[] = {"atan2", "fmod"};
        const std::string name = random_.pick(twoArguments);
        const std::string first = expression(depth - 1);
        return name + "(" + first + "," + s + expression(depth - 1) + ")";
      }
      case 4: {
        // All three parts are evaluated, assignments in them included.
        const std::string condition = expression(depth - 1);
        const std::string middle = expression(depth - 1);
        return "(" + condition + s + "?" + s + middle + s + ":" + s + expression(depth - 1) + ")";
      }
      case 5: {
        // An assignment inside, which later operands may read.
        const std::string name = random_.pick(kTemporaries);
        const bool compound = isAssigned(name) && random_.chance(50);
        const std::string op = compound ? random_.pick(kCompound) : "=";
        const std::string value = expression(depth - 1);
        assigned_.push_back(name);
        return "(" + name + s + op + s + value + ")";
      }
      default: {
        const std::string left = operand(depth - 1);
        const std::string op = random_.pick(kBinary);
        return left + s + op + s + operand(depth - 1);
      }
    }
  }

  // An operand of an operator: a leaf, or an expression in parentheses.
  std::string operand(int depth) {
    if (depth <= 0 || random_.chance(35)) return leaf();
    return "(" + expression(depth) + ")";
  }

  bool isAssigned(const std::string& name) const {
    for (const std::string& a : assigned_) {
      if (a == name) return true;
    }
    return false;
  }

  Random& random_;
  std::vector<std::string> assigned_;
};

// Intervals around ordinary x and around the places where the functions change behaviour: 0,
// the integers, the poles of tan, large values; of widths from nothing to several units.
constexpr double kCentres[] = {0.0,
                               1.0,
                               -1.0,
                               5.0,
                               2.0,
                               0.5,
                               -0.5,
                               1.5707963267948966,
                               -1.5707963267948966,
                               4.71238898038469,
                               3.141592653589793,
                               10.0,
                               100.0,
                               710.0,
                               -710.0,
                               1e6,
                               1e-300,
                               1e300,
                               0.1,
                               3.0};

struct XInterval {
  double lo;
  double hi;
};

XInterval randomInterval(Random& random) {
  const double centre = random.chance(40) ? (random.unit() - 0.5) * 20.0 : random.pick(kCentres);
  double width = 0.0;
  if (!random.chance(10)) width = std::pow(10.0, -15.0 + 16.0 * random.unit());
  width *= std::fmax(1.0, std::fabs(centre) * 1e-3);
  const double lo = centre - width * random.unit();
  return {lo, lo + width};
}

TEST(IntervalOracle, GeneratedTextsHoldTheCalculatorsValues) {
  constexpr int kTexts = 5000;
  constexpr int kIntervals = 8;
  constexpr int kPoints = 4;
  static_assert(kTexts * kIntervals * kPoints >= 100000, "at least 100,000 cases");
  auto calc = std::make_unique<Calculator>();
  Random random(20260218);
  TextGenerator generator(random);
  int compiled = 0;
  int disagreements = 0;
  int impure = 0;  // texts that read a temporary before they assign it
  for (int t = 0; t < kTexts; ++t) {
    const std::string text = generator.text();
    IntervalOracle oracle(*calc, text.c_str());
    if (oracle.compiled()) ++compiled;
    for (int slot = 0; slot < oracle.program().variableCount(); ++slot) {
      const ProgramVariable& variable = oracle.program().variable(slot);
      if (variable.readFirst && variable.name != "x") ++impure;
    }
    for (int i = 0; i < kIntervals; ++i) {
      const XInterval x = randomInterval(random);
      oracle.enclose(x.lo, x.hi);
      for (int p = 0; p < kPoints; ++p) {
        const double point = p == 0 ? x.lo : p == 1 ? x.hi : x.lo + (x.hi - x.lo) * random.unit();
        const std::string report = oracle.check(point < x.hi ? point : x.hi);
        if (!report.empty() && ++disagreements <= 10) ADD_FAILURE() << report;
      }
    }
  }
  EXPECT_EQ(disagreements, 0);
  // Every generated text is a pure one the program takes.
  EXPECT_EQ(compiled, kTexts);
  EXPECT_EQ(impure, 0);
}

}  // namespace

}  // namespace curvix
