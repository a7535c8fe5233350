#include "tests/calc/reference/reference_calculator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace curvix {

// How this parser counts its stack
//
// Each routine below reads one rule of the grammar, top-down, but recognizes the rules in the
// order a bottom-up parser with default reductions does: a construct ends as soon as the next
// character cannot continue it, and a character that fits nowhere is reported where something
// had to be read. `depth` is the number of entries such a parser would hold:
//   shift()          a token read as a new entry; overflows when all 37 are in use;
//   pushEmpty()      an absent optional element pushed as an entry; overflows unless depth +
//                    the empty elements since the last shift, this one included, is at most 36
//                    (each saves the entry it overwrites at the top of the stacks);
//   reduce(base)     a rule's right side, everything above `base`, replaced by its left side;
//   white space      read as an entry of its own, then folded into the token before it; the
//                    text's leading white space stays an entry.
// Names, integer parts, exponents and white space grow in place, whatever their length; every
// digit of a fraction part is an entry until the number ends.

namespace {

constexpr int kEntries = 37;

bool isBlank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}
bool isDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}
bool isLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool isNameCharacter(unsigned char c) {
  return isLetter(c) || isDigit(c);
}
bool startsExpression(unsigned char c) {
  return isLetter(c) || isDigit(c) || c == '.' || c == '(' || c == '-' || c == '+' || c == '!';
}

double truth(bool value) {
  return value ? 1.0 : 0.0;
}

// The built-in functions, sorted by name.
struct Builtin {
  const char* name;
  int arity;
  double (*one)(double);
  double (*two)(double, double);
};
const Builtin kBuiltins[] = {
    {"acos", 1, [](double a) { return std::acos(a); }, nullptr},
    {"asin", 1, [](double a) { return std::asin(a); }, nullptr},
    {"atan", 1, [](double a) { return std::atan(a); }, nullptr},
    {"atan2", 2, nullptr, [](double a, double b) { return std::atan2(a, b); }},
    {"cos", 1, [](double a) { return std::cos(a); }, nullptr},
    {"cosh", 1, [](double a) { return std::cosh(a); }, nullptr},
    {"exp", 1, [](double a) { return std::exp(a); }, nullptr},
    {"fabs", 1, [](double a) { return std::fabs(a); }, nullptr},
    {"fmod", 2, nullptr, [](double a, double b) { return std::fmod(a, b); }},
    {"log", 1, [](double a) { return std::log(a); }, nullptr},
    {"log10", 1, [](double a) { return std::log10(a); }, nullptr},
    {"sin", 1, [](double a) { return std::sin(a); }, nullptr},
    {"sinh", 1, [](double a) { return std::sinh(a); }, nullptr},
    {"sqrt", 1, [](double a) { return std::sqrt(a); }, nullptr},
    {"tan", 1, [](double a) { return std::tan(a); }, nullptr},
    {"tanh", 1, [](double a) { return std::tanh(a); }, nullptr},
};

// The binary operators by level, loosest first; within a level the two-character ones come
// first so that they are matched before their first character alone.
enum class Op {
  Or,
  And,
  Equal,
  NotEqual,
  LessEqual,
  Less,
  GreaterEqual,
  Greater,
  Add,
  Sub,
  Mul,
  Div
};
struct Operator {
  const char* text;
  Op op;
};
const Operator kOr[] = {{"||", Op::Or}, {nullptr, Op::Or}};
const Operator kAnd[] = {{"&&", Op::And}, {nullptr, Op::Or}};
const Operator kEquality[] = {{"==", Op::Equal}, {"!=", Op::NotEqual}, {nullptr, Op::Or}};
const Operator kRelational[] = {{"<=", Op::LessEqual},
                                {"<", Op::Less},
                                {">=", Op::GreaterEqual},
                                {">", Op::Greater},
                                {nullptr, Op::Or}};
const Operator kAdditive[] = {{"+", Op::Add}, {"-", Op::Sub}, {nullptr, Op::Or}};
const Operator kMultiplicative[] = {{"*", Op::Mul}, {"/", Op::Div}, {nullptr, Op::Or}};
const Operator* const kLevels[] = {kOr, kAnd, kEquality, kRelational, kAdditive, kMultiplicative};
constexpr int kLevelCount = 6;

// The assignment operators, as the user's guide lists them: each row is the operator as written
// after the name and what the name holds afterwards, from its old value (0 for a new name) and
// the value on the right. "/=" is no error when it divides by 0, unlike "/": it stores what
// the division gives, an infinity (a NaN for 0 /= 0).
struct Assignment {
  const char* text;
  double (*store)(double old, double right);
};
const Assignment kAssignments[] = {
    {"=", [](double, double right) { return right; }},
    {"+=", [](double old, double right) { return old + right; }},
    {"-=", [](double old, double right) { return old - right; }},
    {"*=", [](double old, double right) { return old * right; }},
    {"/=", [](double old, double right) { return old / right; }},
};

struct Parser {
  ReferenceCalculator& calc;
  const unsigned char* at;  // the first character not yet consumed
  int line = 1;
  int column = 1;
  int depth = 0;
  int saved = 0;        // empty elements pushed since the last shift
  int pendingName = 0;  // a name already read that is to be the next primary
  char messageBuffer[32] = {};

  bool stopped() const { return calc.status != ParseStatus::Running; }

  // --- the runtime the actions work on

  void setError(const char* message) {
    if (calc.status == ParseStatus::Running) calc.status = ParseStatus::SemanticError;
    calc.reported = true;
    calc.message = message;
    calc.line = line;
    calc.column = column;
  }

  void pushNameChar(char c) {
    if (calc.cursor == ReferenceCalculator::kCharacters) {
      setError("Character Stack Overflow");
      return;
    }
    calc.characters[calc.cursor++] = c;
  }

  std::string endName(int length) {
    calc.cursor -= length;
    return std::string(calc.characters + calc.cursor, static_cast<std::size_t>(length));
  }

  double& lookupVariable(int length) {
    const std::string name = endName(length);
    int lo = 0;
    int hi = calc.count - 1;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      const int order = std::strcmp(name.c_str(), calc.variables[mid].name.c_str());
      if (order == 0) return calc.variables[mid].value;
      if (order < 0) {
        hi = mid - 1;
      } else {
        lo = mid + 1;
      }
    }
    if (calc.count == ReferenceCalculator::kSymbols) {
      setError("Symbol Table Full");
      return calc.spareVariable;
    }
    for (int i = calc.count; i > lo; --i) calc.variables[i] = calc.variables[i - 1];
    calc.variables[lo] = ReferenceVariable{name, 0.0};
    ++calc.count;
    return calc.variables[lo].value;
  }

  void pushArgument(double value) {
    if (calc.top == ReferenceCalculator::kArguments) {
      setError("Argument Stack Full");
      return;
    }
    calc.arguments[calc.top++] = value;
  }

  double checkDivisor(double divisor) {
    if (divisor == 0.0 || std::isnan(divisor)) {
      setError("Divide by Zero");
      return 1.0;
    }
    return divisor;
  }

  double callBuiltin(int nameLength, int count) {
    const std::string name = endName(nameLength);
    calc.top -= count;
    const double* args = calc.arguments + calc.top;
    for (const Builtin& builtin : kBuiltins) {
      if (name != builtin.name) continue;
      if (count != builtin.arity) {
        setError("Wrong Number of Arguments");
        return 0.0;
      }
      return builtin.arity == 1 ? builtin.one(args[0]) : builtin.two(args[0], args[1]);
    }
    setError("Unknown Function");
    return 0.0;
  }

  // --- position, stack and reports

  void consume() {
    switch (*at++) {
      case '\n':
        ++line;
        column = 1;
        break;
      case '\t':
        column += 8 - (column - 1) % 8;
        break;
      case '\f':
      case '\r':
        break;
      default:
        ++column;
    }
  }

  void overflow() {
    calc.status = ParseStatus::ParserStackOverflow;
    calc.overflow = OverflowPlace{line, column};
  }

  bool shift() {
    if (depth == kEntries) {
      overflow();
      return false;
    }
    ++depth;
    saved = 0;
    return true;
  }

  bool pushEmpty() {
    ++saved;
    if (depth + saved > kEntries - 1) {
      overflow();
      return false;
    }
    ++depth;
    return true;
  }

  void reduce(int base) { depth = base + 1; }

  void syntaxError(bool onlyDigitFits) {
    const unsigned char c = *at;
    calc.status = ParseStatus::SyntaxError;
    if (onlyDigitFits) {
      std::snprintf(messageBuffer, sizeof messageBuffer, "Missing %s", "digit");
    } else if (c == 0) {
      std::snprintf(messageBuffer, sizeof messageBuffer, "Unexpected %s", "eof");
    } else if (isDigit(c)) {
      std::snprintf(messageBuffer, sizeof messageBuffer, "Unexpected %s", "digit");
    } else if (c >= 32 && c <= 126 && c != '\\') {
      std::snprintf(messageBuffer, sizeof messageBuffer, "Unexpected '%c'", c);
    } else {
      std::snprintf(messageBuffer, sizeof messageBuffer, "Unexepected input");
    }
    setError(messageBuffer);
  }

  // --- white space

  bool startsWhiteSpace() const {
    return isBlank(at[0]) || at[0] == '\n' || (at[0] == '/' && (at[1] == '*' || at[1] == '/'));
  }

  // white space -> { blank | newline | "/*" ... "*/" | "//" ... newline }
  void readWhiteSpace() {
    for (;;) {
      if (isBlank(*at) || *at == '\n') {
        consume();
      } else if (at[0] == '/' && at[1] == '*') {
        consume();
        consume();
        while (!(at[0] == '*' && at[1] == '/')) {
          if (*at == 0) return syntaxError(false);
          consume();
        }
        consume();
        consume();
      } else if (at[0] == '/' && at[1] == '/') {
        consume();
        consume();
        for (;;) {
          if (*at == 0) return syntaxError(false);
          const unsigned char c = *at;
          consume();
          if (c == '\n') break;
        }
      } else {
        return;
      }
    }
  }

  // The white space of the text's start, or after a token, as one entry, empty or not.
  bool whiteSpaceEntry() {
    if (startsWhiteSpace()) {
      if (!shift()) return false;
      readWhiteSpace();
      return !stopped();
    }
    return pushEmpty();
  }

  // The white space after a token, which then folds into the token.
  bool trailingWhiteSpace() {
    if (!whiteSpaceEntry()) return false;
    --depth;
    return true;
  }

  // A one- or two-character token with its white space.
  bool shiftToken(int length) {
    if (!shift()) return false;
    for (int i = 0; i < length; ++i) consume();
    return trailingWhiteSpace();
  }

  // --- tokens made of characters

  // name -> letter | name (letter | digit)
  // Yields the length, 0 when the parse stopped.
  int name() {
    if (!shift()) return 0;
    int length = 0;
    do {
      const char c = static_cast<char>(*at);
      consume();
      pushNameChar(c);
      if (stopped()) return 0;
      ++length;
    } while (isNameCharacter(*at));
    if (!trailingWhiteSpace()) return 0;
    return length;
  }

  // fraction part -> digit | digit fraction part
  double fraction() {
    const unsigned char* first = at;
    while (isDigit(*at)) {
      if (!shift()) return 0.0;
      consume();
    }
    double value = 0.0;
    for (const unsigned char* p = at; p != first;) {
      --p;
      value = (value + (*p - '0')) * 0.1;
    }
    return value;
  }

  // real -> simple real | simple real ("e" | "E") ["+" | "-"] exponent
  // simple real -> integer part ["."] | integer part "." fraction part | "." fraction part
  // integer part -> digit | integer part digit;  exponent -> digit | exponent digit
  double number() {
    const int base = depth;
    double value;
    if (isDigit(*at)) {
      if (!shift()) return 0.0;
      double integer = *at - '0';
      consume();
      while (isDigit(*at)) {
        const int code = *at;
        integer = integer * 10 + code - 48;
        consume();
      }
      value = integer;
      if (*at == '.') {
        if (!shift()) return 0.0;
        consume();
        if (isDigit(*at)) {
          const double part = fraction();
          if (stopped()) return 0.0;
          value = integer + part;
        }
      } else if (!pushEmpty()) {  // the absent "."
        return 0.0;
      }
    } else {
      if (!shift()) return 0.0;  // "."
      consume();
      if (!isDigit(*at)) {
        syntaxError(true);
        return 0.0;
      }
      value = fraction();
      if (stopped()) return 0.0;
    }
    reduce(base);
    if (*at == 'e' || *at == 'E') {
      if (!shift()) return 0.0;
      consume();
      bool negative = false;
      if (*at == '+' || *at == '-') {
        negative = *at == '-';
        if (!shift()) return 0.0;
        consume();
        if (!isDigit(*at)) {
          syntaxError(true);
          return 0.0;
        }
      } else {
        if (!pushEmpty()) return 0.0;  // the absent "+"
        if (!isDigit(*at)) {
          syntaxError(false);
          return 0.0;
        }
      }
      if (!shift()) return 0.0;
      // A 32-bit exponent; digits past its range leave it at the largest int.
      std::int64_t exponent = 0;
      while (isDigit(*at)) {
        exponent = std::min<std::int64_t>(exponent * 10 + (*at - '0'), INT32_MAX);
        consume();
      }
      value = value * std::pow(10.0, static_cast<double>(negative ? -exponent : exponent));
      reduce(base);
    }
    if (!trailingWhiteSpace()) return 0.0;
    return value;
  }

  // --- the grammar

  // primary -> name "(" arguments ")"
  // arguments -> (nothing) | argument list
  // argument list -> expression | argument list "," expression
  double call(int base, int nameLength) {
    if (!shiftToken(1)) return 0.0;
    int count = 0;
    if (startsExpression(*at)) {
      for (;;) {
        const double argument = expression();
        if (stopped()) return 0.0;
        pushArgument(argument);
        if (stopped()) return 0.0;
        ++count;
        reduce(base + 2);  // the argument list, after the name and "("
        if (*at != ',') break;
        if (!shiftToken(1)) return 0.0;
      }
    } else if (!pushEmpty()) {  // no arguments
      return 0.0;
    }
    if (*at != ')') {
      syntaxError(false);
      return 0.0;
    }
    if (!shiftToken(1)) return 0.0;
    const double value = callBuiltin(nameLength, count);
    reduce(base);
    return value;
  }

  // primary -> real | name | name "(" arguments ")" | "(" expression ")"
  //          | "-" primary | "+" primary | "!" primary
  double primary() {
    const int base = depth;
    int length = pendingName;
    if (length > 0) {
      pendingName = 0;
      reduce(base);  // the name read before, counted again
    } else {
      const unsigned char c = *at;
      if (isDigit(c) || c == '.') return number();
      if (isLetter(c)) {
        length = name();
        if (stopped()) return 0.0;
      } else if (c == '(') {
        if (!shiftToken(1)) return 0.0;
        const double inner = expression();
        if (stopped()) return 0.0;
        if (*at != ')') {
          syntaxError(false);
          return 0.0;
        }
        if (!shiftToken(1)) return 0.0;
        reduce(base);
        return inner;
      } else if (c == '-' || c == '+' || c == '!') {
        if (!shiftToken(1)) return 0.0;
        const double operand = primary();
        if (stopped()) return 0.0;
        reduce(base);
        if (c == '-') return -operand;
        if (c == '+') return operand;
        return truth(operand == 0.0);
      } else {
        syntaxError(false);
        return 0.0;
      }
    }
    if (*at == '(') return call(base, length);
    return lookupVariable(length);
  }

  // factor -> primary | primary "**" factor
  double factor() {
    const int base = depth;
    const double left = primary();
    if (stopped()) return 0.0;
    if (!(at[0] == '*' && at[1] == '*')) return left;
    if (!shiftToken(2)) return 0.0;
    const double right = factor();
    if (stopped()) return 0.0;
    reduce(base);
    return std::pow(left, right);
  }

  const Operator* binaryOperator(int level) const {
    for (const Operator* o = kLevels[level]; o->text != nullptr; ++o) {
      const std::size_t length = std::strlen(o->text);
      if (std::strncmp(reinterpret_cast<const char*>(at), o->text, length) == 0) return o;
    }
    return nullptr;
  }

  double apply(Op op, double left, double right) {
    switch (op) {
      case Op::Or:
        return truth(left != 0.0 || right != 0.0);
      case Op::And:
        return truth(left != 0.0 && right != 0.0);
      case Op::Equal:
        return truth(left == right);
      case Op::NotEqual:
        return truth(left != right);
      case Op::LessEqual:
        return truth(left <= right);
      case Op::Less:
        return truth(left < right);
      case Op::GreaterEqual:
        return truth(left >= right);
      case Op::Greater:
        return truth(left > right);
      case Op::Add:
        return left + right;
      case Op::Sub:
        return left - right;
      case Op::Mul:
        return left * right;
      case Op::Div:
        return left / checkDivisor(right);
    }
    return 0.0;
  }

  // logical or expression -> logical and expression | logical or expression "||" logical and ...
  // and so on down to
  // multiplicative expression -> factor | multiplicative expression ("*" | "/") factor
  double binary(int level) {
    if (level == kLevelCount) return factor();
    const int base = depth;
    double left = binary(level + 1);
    if (stopped()) return 0.0;
    for (;;) {
      const Operator* o = binaryOperator(level);
      if (o == nullptr) return left;
      if (!shiftToken(static_cast<int>(std::strlen(o->text)))) return 0.0;
      const double right = binary(level + 1);
      if (stopped()) return 0.0;
      left = apply(o->op, left, right);
      reduce(base);
      if (stopped()) return 0.0;
    }
  }

  // conditional expression -> logical or expression
  //                         | logical or expression "?" expression ":" conditional expression
  double conditional() {
    const int base = depth;
    const double condition = binary(0);
    if (stopped()) return 0.0;
    if (*at != '?') return condition;
    if (!shiftToken(1)) return 0.0;
    const double middle = expression();
    if (stopped()) return 0.0;
    if (*at != ':') {
      syntaxError(false);
      return 0.0;
    }
    if (!shiftToken(1)) return 0.0;
    const double last = conditional();
    if (stopped()) return 0.0;
    reduce(base);
    return condition != 0.0 ? middle : last;
  }

  // The assignment operator the text goes on with, or null. A "=" followed by another "=" is
  // the comparison "==".
  const Assignment* assignmentOperator() const {
    if (at[0] == '=' && at[1] == '=') return nullptr;
    for (const Assignment& a : kAssignments) {
      const std::size_t length = std::strlen(a.text);
      if (std::strncmp(reinterpret_cast<const char*>(at), a.text, length) == 0) return &a;
    }
    return nullptr;
  }

  // expression -> conditional expression
  //             | name ("=" | "+=" | "-=" | "*=" | "/=") expression
  double expression() {
    const int base = depth;
    if (!isLetter(*at)) return conditional();
    const int length = name();
    if (stopped()) return 0.0;
    const Assignment* assignment = assignmentOperator();
    if (assignment == nullptr) {
      // Not assigned to: the name is the first primary of a conditional expression, which
      // starts where the name did.
      pendingName = length;
      depth = base;
      return conditional();
    }
    if (!shiftToken(static_cast<int>(std::strlen(assignment->text)))) return 0.0;
    const double right = expression();
    if (stopped()) return 0.0;
    // The variable is looked up once the right side is known, so a new one is made only then.
    double& place = lookupVariable(length);
    place = assignment->store(place, right);
    reduce(base);
    return place;
  }

  // expressions -> [expression] | expressions ("," | ";") [expression]
  void statement() {
    const int base = depth;
    if (startsExpression(*at)) {
      expression();
    } else {
      pushEmpty();
    }
    reduce(base);
  }

  // input string -> expressions eof
  void parse() {
    calc.status = ParseStatus::Running;
    if (!whiteSpaceEntry()) return;
    const int base = depth;
    statement();
    while (!stopped()) {
      const unsigned char c = *at;
      if (c == ',' || c == ';') {
        if (!shiftToken(1)) return;
        statement();
        reduce(base);
      } else if (c == 0) {
        if (shift()) calc.status = ParseStatus::Accepted;
      } else {
        syntaxError(false);
      }
    }
  }
};

}  // namespace

int referenceEvaluate(ReferenceCalculator& calculator, const char* text) {
  calculator.cursor = 0;
  calculator.top = 0;
  Parser parser{calculator, reinterpret_cast<const unsigned char*>(text)};
  parser.parse();
  return calculator.status == ParseStatus::Accepted ? 0 : 1;
}

void referenceClear(ReferenceCalculator& calculator) {
  calculator.count = 0;
}

}  // namespace curvix
