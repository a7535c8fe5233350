// The calculator against the plain reference calculator over generated texts: texts at and
// around every nesting limit of the 37-entry stack, long names near the character stack's
// size, fractions and exponents at their limits, every operator and built-in function, deep
// nesting, and broken texts of every error shape. The generator is seeded, so a run is
// reproducible; the first disagreement is printed as a C string literal with both outcomes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/calc/calc_test_support.h"
#include "tests/calc/reference/comparison.h"

namespace curvix {

namespace {

constexpr std::uint64_t kSeed = 0x5eed0f0bac1e;
constexpr int kGeneratedTexts = 220000;

// splitmix64: fixed output for a seed on every platform, unlike the standard distributions.
class Generator {
 public:
  explicit Generator(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  bool percent(int p) { return below(100) < p; }
  template <typename T, std::size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(static_cast<int>(N))];
  }

  // White space: mostly none or a blank, sometimes tabs, line breaks and comments.
  std::string space() {
    const int kind = below(100);
    if (kind < 55) return "";
    if (kind < 85) return " ";
    static const char* const kPieces[] = {" ",    "\t",  "\n",       "\r\n",     "\f",
                                          "\v",   "  ",  "/* c */",  "/**/",     "// c\n",
                                          "//\n", "\t ", "/* \n */", "/* /* */", "\n\n"};
    std::string out;
    for (int n = 1 + below(3); n > 0; --n) out += pick(kPieces);
    return out;
  }

  std::string digits(int count, bool leadingZerosOk = true) {
    std::string out;
    for (int i = 0; i < count; ++i) {
      char d = static_cast<char>('0' + below(10));
      if (i == 0 && !leadingZerosOk && d == '0') d = '1';
      out += d;
    }
    return out;
  }

  std::string name() {
    static const char* const kNames[] = {
        "a", "b",  "c", "d",   "e",  "x",  "y1",  "y10", "y2",  "Y",        "_",
        "z", "e3", "E", "sin", "pi", "Ab", "a_1", "xyz", "y1_", "ab12cd34", "longername9"};
    const int kind = below(100);
    if (kind < 75) return pick(kNames);
    static const char kFirst[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
    static const char kRest[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789";
    int length = 1 + below(kind < 97 ? 12 : 1002);
    if (kind == 99) length = 995 + below(8);  // around the character stack's 1000
    std::string out(1, kFirst[below(sizeof kFirst - 1)]);
    for (int i = 1; i < length; ++i) out += kRest[below(sizeof kRest - 1)];
    return out;
  }

  std::string number() {
    std::string out;
    const int form = below(10);
    const int integerDigits = percent(5) ? 15 + below(400) : 1 + below(4);
    const int fractionDigits = percent(8) ? 28 + below(8) : 1 + below(15);
    if (form < 4) {
      out = digits(integerDigits);
    } else if (form < 5) {
      out = digits(integerDigits) + ".";
    } else if (form < 8) {
      out = digits(integerDigits) + "." + digits(fractionDigits);
    } else {
      out = "." + digits(fractionDigits);
    }
    if (percent(20)) {
      static const char* const kExponents[] = {
          "0",          "1",           "3",          "308",         "309",
          "324",        "400",         "2147483647", "2147483648",  "4294967296",
          "4294967297", "99999999999", "0000000003", "21474836470", "12"};
      out += percent(50) ? "e" : "E";
      const int sign = below(3);
      if (sign == 1) out += "+";
      if (sign == 2) out += "-";
      out += pick(kExponents);
    }
    return out;
  }

  std::string call(int budget) {
    static const char* const kFunctions[] = {"acos", "asin",  "atan", "atan2", "cos",   "cosh",
                                             "exp",  "fabs",  "fmod", "log",   "log10", "sin",
                                             "sinh", "sqrt",  "tan",  "tanh",  "SIN",   "Sin",
                                             "foo",  "atan3", "log1", "s",     "sqr",   "tanhh"};
    const char* function = pick(kFunctions);
    const bool two = std::string(function) == "atan2" || std::string(function) == "fmod";
    int count = two ? 2 : 1;
    if (percent(15)) count = below(4);
    std::string out = std::string(function) + space() + "(" + space();
    for (int i = 0; i < count; ++i) {
      if (i > 0) out += "," + space();
      out += expression(budget - 1);
    }
    return out + ")" + space();
  }

  std::string primary(int budget) {
    const int kind = budget <= 0 ? below(3) : below(9);
    switch (kind) {
      case 0:
        return number() + space();
      case 1:
      case 2:
        return name() + space();
      case 3:
      case 4:
        return call(budget);
      case 5:
      case 6:
        return "(" + space() + expression(budget - 1) + ")" + space();
      default: {
        static const char* const kPrefixes[] = {"-", "+", "!"};
        return std::string(pick(kPrefixes)) + space() + primary(budget - 1);
      }
    }
  }

  std::string expression(int budget) {
    static const char* const kBinary[] = {"||", "&&", "==", "!=", "<", "<=", ">",
                                          ">=", "+",  "-",  "*",  "/", "**"};
    static const char* const kAssign[] = {"=", "+=", "-=", "*=", "/="};
    const int kind = budget <= 0 ? 0 : below(10);
    if (kind < 4) {
      std::string out = primary(budget - 1);
      for (int n = below(3); n > 0; --n) out += pick(kBinary) + space() + primary(budget - 1);
      return out;
    }
    if (kind < 7) return name() + space() + pick(kAssign) + space() + expression(budget - 1);
    if (kind < 8) {
      // The last operand is a conditional expression: an assignment there needs parentheses.
      std::string last = percent(90) ? primary(budget - 1) : expression(budget - 1);
      return expression(budget - 1) + "?" + space() + expression(budget - 1) + ":" + space() + last;
    }
    return primary(budget);
  }

  std::string statements() {
    std::string out = space();
    for (int n = 1 + below(4); n > 0; --n) {
      if (!percent(10)) out += expression(below(6));
      if (n > 1) out += std::string(percent(70) ? "," : ";") + space();
    }
    if (percent(5)) out += ",";
    return out;
  }

  // Nesting made of a random mix of constructs, each holding a known number of entries, to a
  // total around the stack's 37 entries.
  std::string nested() {
    struct Construct {
      const char* open;
      const char* close;
      int entries;
    };
    static const Construct kConstructs[] = {
        {"(", ")", 1},        {"-", "", 1},        {"!", "", 1},        {"sin(", ")", 2},
        {"atan2(1,", ")", 4}, {"1+(", ")", 3},     {"2**", "", 2},      {"a=", "", 2},
        {"1 ? 1 : ", "", 4},  {"1 ? ", " : 1", 2}, {"fmod(", ",2)", 2}, {"( ", ") ", 1},
        {"1*(", ")", 3},      {"b+=", "", 2},      {"2 ** ", "", 2}};
    const int target = 26 + below(14);
    std::string open = percent(70) ? "x = " : "";
    std::string close;
    int held = open.empty() ? 2 : 4;
    while (held < target) {
      const Construct& c = pick(kConstructs);
      open += c.open;
      close = c.close + close;
      held += c.entries;
    }
    static const char* const kInnermost[] = {"1",      "1 ", "x",  "0.5", ".25",    "1e5",
                                             "1.5e-3", "12", "y ", "7.",  "0.1234", "1e+5 "};
    std::string text = open + pick(kInnermost) + close;
    if (percent(20)) text = "a = 1, " + text;
    return text;
  }

  // One change of the kind that makes a text wrong somewhere.
  void mutate(std::string& text) {
    static const char* const kInserts[] = {
        " ", "\t", "\n", "\r", "\f", "\v", "$",  "\\",   "\xe9", "&", "|",  "=", ".",  "e",
        "E", "+",  "-",  "*",  "/",  "(",  ")",  ",",    ";",    "?", ":",  "!", "<",  ">",
        "0", "9",  "a",  "_",  "/*", "*/", "//", "\x01", "\x7f", "'", "\"", "#", "e+", "1e"};
    const std::size_t at =
        text.empty() ? 0 : static_cast<std::size_t>(below(static_cast<int>(text.size()) + 1));
    switch (below(4)) {
      case 0:
        text.insert(at, pick(kInserts));
        break;
      case 1:
        if (at < text.size()) text.erase(at, 1);
        break;
      case 2:
        text.resize(at);
        break;
      default:
        if (at < text.size()) text[at] = *pick(kInserts);
        break;
    }
  }

 private:
  std::uint64_t state_;
};

// The texts of the stack limits at k - 1 to k + 2, in their written form and with variations.
std::vector<std::string> limitTexts() {
  struct Row {
    std::string (*text)(int k);
    int largest;
  };
  const Row rows[] = {
      {[](int k) { return "x = " + repeated("(", k) + "1" + repeated(")", k); }, 30},
      {[](int k) { return "x = " + repeated("( ", k) + "1 " + repeated(") ", k); }, 31},
      {[](int k) { return repeated("(", k) + "1" + repeated(")", k); }, 32},
      {[](int k) { return "x = " + repeated("-", k) + "1"; }, 30},
      {[](int k) { return "x = 0." + repeated("7", k); }, 32},
      {[](int k) { return "x = ." + repeated("3", k); }, 33},
      {[](int k) { return "x = " + repeated("2**", k) + "1"; }, 15},
      {[](int k) { return repeated("a=", k) + "1"; }, 16},
      {[](int k) { return "x = " + repeated("1 ? 1 : ", k) + "1"; }, 7},
      {[](int k) { return "x = " + repeated("sin(", k) + "1" + repeated(")", k); }, 15},
      {[](int k) { return "x = " + repeated("atan2(1,", k) + "1" + repeated(")", k); }, 7},
      {[](int k) { return "x = " + repeated("1+(", k) + "1" + repeated(")", k); }, 10},
      {[](int k) { return "x = " + repeated("( ", k) + "y " + repeated(") ", k); }, 31},
      {[](int k) { return "x = " + repeated("(", k) + "1e5" + repeated(")", k); }, 30},
      // Never accepted: from 32 to 36, the syntax error at the end, the overflows of the empty
      // elements after the «1», and the blank after the 36th "(".
      {[](int k) { return repeated("( ", k) + "1"; }, 34},
  };
  const char* const prefixes[] = {"", " ", "a = 1, ", "\n", "/* c */", ";", "x=1;y=2;"};
  const char* const suffixes[] = {"", " ", ", b = 2", "\n", ";", ")", " $", "e5", ".5", "5"};
  std::vector<std::string> texts;
  for (const Row& row : rows) {
    for (int k = row.largest - 2; k <= row.largest + 2; ++k) {
      for (const char* prefix : prefixes) {
        for (const char* suffix : suffixes) texts.push_back(prefix + row.text(k) + suffix);
      }
    }
  }
  return texts;
}

// Fractions whose last digit other than 0 stands at every place of runs of up to 26 digits, so
// that runs begin, end and turn to 0s inside and across words of eight, at the text's end and
// far from it; followed by characters next to the digits in code order (the "/" and ":" around
// them, and the top of the code range), read both in a statement of a number alone and inside
// an expression.
std::vector<std::string> fractionTexts() {
  const char* const heads[] = {"x = 0.", "x = 12.", "x = .", "x = (0.", "x = 1 + 0."};
  const char* const tails[] = {"", ", y = 1 + 2 + 3 + 4", " ", "/2", ":", "\xff", "e1", ";z=1"};
  std::vector<std::string> texts;
  for (int digits = 1; digits <= 26; ++digits) {
    for (int place = -1; place < digits; ++place) {
      std::string fraction(static_cast<std::size_t>(digits), '0');
      if (place >= 0)
        fraction[static_cast<std::size_t>(place)] = static_cast<char>('1' + place % 9);
      for (const char* head : heads) {
        for (const char* tail : tails) {
          std::string text = head + fraction + (head[4] == '(' ? ")" : "") + tail;
          texts.push_back(text);
        }
      }
    }
  }
  return texts;
}

// Texts at the runtime's limits: a full symbol table, a full argument stack, names that just
// fit the character stack or overflow it, and the edge cases of the error messages.
std::vector<std::string> runtimeTexts() {
  std::vector<std::string> texts;
  for (int n : {98, 99, 100, 101, 120}) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "v" + std::to_string(i) + " = " + std::to_string(i) + ",";
    texts.push_back(text + "w = 1");
    texts.push_back(text + "v5 += 1");
    texts.push_back(text + "zz = v7 + zzz");
  }
  for (int n : {199, 200, 201}) {
    texts.push_back("x = atan2(" + repeated("1, ", n - 1) + "1)");
    texts.push_back("x = fmod(" + repeated("1, ", n - 2) + "fmod(3, 2), 1)");
  }
  for (int length : {998, 999, 1000, 1001}) {
    texts.push_back(repeated("a", length) + " = 1");
    texts.push_back(repeated("f", length - 3) + "(x)");
    texts.push_back(repeated("p", 500) + " = " + repeated("q", length - 500));
    texts.push_back(repeated("s", length / 2) + "(" + repeated("t", length / 2) + ")");
  }
  const char* const fixed[] = {
      "",
      " ",
      ";",
      ",,",
      "x=1;",
      "/* c */",
      "x = ",
      "x = 1 +",
      "x = (1",
      "x = sin(1, 2",
      "x = .",
      "x = .x",
      "x = . 5",
      "x = 1e+",
      "x = 1e-$",
      "x = 1e$",
      "x = 1e",
      "x = 1 2",
      "x = y 2",
      "x = 1)",
      "x=1 y=2",
      "x = a &b",
      "x = 1 ! = 2",
      "x = 4 /= 2",
      "x = 1e x",
      "x = \\",
      "x = \xe9",
      "x = 1e\t",
      "x = 1 // c",
      "x = 1 /* c",
      "x\t= $",
      "\tx = $",
      "x = 1 +\n\n  * 2",
      "x = 1 +\r\n $",
      "x=1 /* a\n b */ + $",
      "x = 1 + \f\v$",
      "x = 1/0",
      "a = 1, b = 1/0, c = 3",
      "x = 1 ? y = 1 : z = 2",
      "x = 0 && 1/0",
      "x = 1 ? 2 : 1/0",
      "a = 0, a /= 0",
      "x = sin()",
      "x = atan2(1)",
      "x = sqrt(1, 2)",
      "x = SIN(0)",
      "x = foo(1, 2)",
      "sin = 2, x = sin(sin)",
      "x == 1",
      "x = 0e99999999999",
      "x = 1e-2147483648",
      "x = 123456789012345678901234567890e-99999",
      "x = 2**3**2",
      "x = -2**2",
      "x = !0**2",
      "x = 2**-2**2",
      "x = (1, 2)",
      "x = sin (0)",
      "x = 1 // c\n+ 2",
      "e3 = 2",
      "x = 2 e5",
      "x = 2x",
      "x = 5.",
      "x = 1.e2",
      "x = 0/0",
      "x = -0",
      "x = 1/-0",
      "x = 0 * -1",
      "x = sqrt(-1) == sqrt(-1)",
      "x = !sqrt(-1)",
      "x = sqrt(-1) ? 1 : 2",
      "x = sqrt(-1) < 1",
      "x = sqrt(-1) >= 1",
  };
  for (const char* text : fixed) texts.push_back(text);
  return texts;
}

// The text a plotted sample is made of, with x written as "%18.14f".
std::string sampleText(Generator& g) {
  char x[400];
  double value = static_cast<double>(g.below(2000001) - 1000000) / 1000.0;
  if (g.percent(10)) value = static_cast<double>(g.next() >> 11) * 0x1.0p-53 * 1e-13;
  if (g.percent(5)) value = static_cast<double>(g.next() >> 11) * 1e-3;
  std::snprintf(x, sizeof x, "x = %18.14f,", value);
  static const char* const kFormulas[] = {"y1   = sin(a*x)",
                                          "y2   = sin(2*b*x)",
                                          "y3   = c*x**2 - d",
                                          "y1   = 1/(x-5)",
                                          "y1   = foo(x)",
                                          "y1   = z + 1",
                                          "y1   = sin(x), z = 3",
                                          "y1   = x > 0 ? sqrt(x) : -x",
                                          "y5   = exp(-x*x/2)/sqrt(2*3.14159)"};
  return std::string(x) + "a    = 1,b    = 1,c    = 1,d    = 1,e    = 1," + g.pick(kFormulas);
}

class Agreement {
 public:
  Agreement() { mirrorCalculator(calc_, reference_); }

  // Runs `text` through both; false, with a report, at a disagreement.
  bool check(const std::string& text) {
    const Comparison c = evaluateBoth(calc_, reference_, text.c_str());
    ++count_;
    if (c.same) return true;
    // Whether it also disagrees on empty tables tells if the earlier texts matter.
    ReferenceCalculator fresh;
    clearVariables(calc_);
    mirrorCalculator(calc_, fresh);
    const bool alone = !evaluateBoth(calc_, fresh, text.c_str()).same;
    ADD_FAILURE() << "text " << count_ << " disagrees"
                  << (alone ? " (also on empty tables)" : " (on the tables earlier texts left)")
                  << ":\n  " << cStringLiteral(text) << "\ncalculator:\n  "
                  << describeOutcome(c.program) << "\nreference:\n  "
                  << describeOutcome(c.reference);
    return false;
  }
  void clear() { clearBoth(calc_, reference_); }
  int count() const { return count_; }

 private:
  // The calculator on the heap, being large for a stack.
  const std::unique_ptr<Calculator> owned_ = std::make_unique<Calculator>();
  Calculator& calc_ = *owned_;
  ReferenceCalculator reference_;
  int count_ = 0;
};

TEST(ReferenceAgreement, LimitAndRuntimeTexts) {
  Agreement agreement;
  for (const std::string& text : limitTexts()) {
    agreement.clear();
    if (!agreement.check(text)) return;
  }
  for (const std::string& text : fractionTexts()) {
    agreement.clear();
    if (!agreement.check(text)) return;
  }
  for (const std::string& text : runtimeTexts()) {
    agreement.clear();
    if (!agreement.check(text)) return;
    if (!agreement.check(text)) return;  // again, on what the first run left
  }
}

TEST(ReferenceAgreement, GeneratedTexts) {
  Generator g(kSeed);
  Agreement agreement;
  while (agreement.count() < kGeneratedTexts) {
    if (g.percent(10)) agreement.clear();
    std::string text;
    const int kind = g.below(100);
    if (kind < 45) {
      text = g.statements();
    } else if (kind < 65) {
      text = g.nested();
    } else if (kind < 80) {
      text = sampleText(g);
    } else {
      text = g.percent(50) ? g.statements() : g.nested();
    }
    if (kind >= 80 || g.percent(10)) {
      for (int n = 1 + g.below(2); n > 0; --n) g.mutate(text);
    }
    if (!agreement.check(text)) return;
  }
}

}  // namespace

}  // namespace curvix
