// The parser behind IntervalProgram::compile: a recursive descent over the grammar of the
// formula language that emits each rule's action as postfix code instead of running it. It reads
// the text as the calculator does, white space and comments after every token, numbers summed
// digit by digit, and notes which variables the text reads before it assigns them.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "calc/interval_program.h"

namespace curvix {

namespace {

constexpr bool isDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}
constexpr bool isLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
constexpr bool isNameCharacter(unsigned char c) {
  return isLetter(c) || isDigit(c);
}
// Space, tab, vertical tab, form feed, carriage return and newline.
constexpr bool isBlank(unsigned char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
// The characters an expression can begin with.
constexpr bool startsExpression(unsigned char c) {
  return isLetter(c) || isDigit(c) || c == '.' || c == '(' || c == '-' || c == '+' || c == '!';
}

// white space -> { blank | "/*" ... "*/" | "//" ... newline }
// The end of the white space from `s` on, or null when a comment is left open.
const unsigned char* afterWhiteSpace(const unsigned char* s) {
  for (;;) {
    if (isBlank(*s)) {
      ++s;
    } else if (s[0] == '/' && s[1] == '*') {
      s += 2;
      while (!(s[0] == '*' && s[1] == '/')) {
        if (*s == 0) return nullptr;
        ++s;
      }
      s += 2;
    } else if (s[0] == '/' && s[1] == '/') {
      s += 2;
      while (*s != '\n') {
        if (*s == 0) return nullptr;
        ++s;
      }
      ++s;
    } else {
      return s;
    }
  }
}

// The binary operators, loosest first: how to read the table.
//   level   1 "||", 2 "&&", 3 "==" "!=", 4 "<" "<=" ">" ">=", 5 "+" "-", 6 "*" "/"
//   length  the characters the operator takes
struct BinaryOperator {
  int level = 0;  // 0: no operator
  int length = 0;
  IntervalOp op = IntervalOp::Add;
};

BinaryOperator binaryAt(const unsigned char* s) {
  switch (s[0]) {
    case '|':
      if (s[1] == '|') return {1, 2, IntervalOp::Or};
      break;
    case '&':
      if (s[1] == '&') return {2, 2, IntervalOp::And};
      break;
    case '=':
      if (s[1] == '=') return {3, 2, IntervalOp::Equal};
      break;
    case '!':
      if (s[1] == '=') return {3, 2, IntervalOp::NotEqual};
      break;
    case '<':
      return s[1] == '=' ? BinaryOperator{4, 2, IntervalOp::LessEqual}
                         : BinaryOperator{4, 1, IntervalOp::Less};
    case '>':
      return s[1] == '=' ? BinaryOperator{4, 2, IntervalOp::GreaterEqual}
                         : BinaryOperator{4, 1, IntervalOp::Greater};
    case '+':
      return {5, 1, IntervalOp::Add};
    case '-':
      return {5, 1, IntervalOp::Subtract};
    case '*':
      return {6, 1, IntervalOp::Multiply};
    case '/':
      return {6, 1, IntervalOp::Divide};
    default:
      break;
  }
  return {};
}

// The assignment operator after a name, when there is one: "=" not followed by "=", or one of
// "+=", "-=", "*=", "/=" written together.
struct Assignment {
  int length = 0;  // 0: none
  IntervalOp op = IntervalOp::Store;
};

Assignment assignmentAt(const unsigned char* s) {
  IntervalOp op;
  switch (s[0]) {
    case '=':
      return s[1] != '=' ? Assignment{1, IntervalOp::Store} : Assignment{};
    case '+':
      op = IntervalOp::AddStore;
      break;
    case '-':
      op = IntervalOp::SubtractStore;
      break;
    case '*':
      op = IntervalOp::MultiplyStore;
      break;
    case '/':
      op = IntervalOp::DivideStore;
      break;
    default:
      return {};
  }
  return s[1] == '=' ? Assignment{2, op} : Assignment{};
}

int stackEffect(IntervalOp op, int arity) {
  switch (op) {
    case IntervalOp::Constant:
    case IntervalOp::Load:
      return 1;
    case IntervalOp::Store:
    case IntervalOp::AddStore:
    case IntervalOp::SubtractStore:
    case IntervalOp::MultiplyStore:
    case IntervalOp::DivideStore:
    case IntervalOp::Negate:
    case IntervalOp::Not:
      return 0;
    case IntervalOp::Select:
      return -2;
    case IntervalOp::Call:
      return 1 - arity;
    default:
      return -1;  // the binary operators and Pop
  }
}

}  // namespace

class IntervalCompiler {
 public:
  IntervalCompiler(IntervalProgram& program, const char* text)
      : program_(program), s_(reinterpret_cast<const unsigned char*>(text)) {}

  // input string -> expressions eof
  // expressions -> [expression] | expressions ("," | ";") [expression]
  CompileOutcome text() {
    skipWhiteSpace();
    while (ok()) {
      if (startsExpression(*s_)) {
        expression();
        emit(IntervalOp::Pop);
      }
      if (!ok()) break;
      if (*s_ == ',' || *s_ == ';') {
        advance(1);
      } else if (*s_ == 0) {
        break;
      } else {
        fail(CompileOutcome::SyntaxError);
      }
    }
    return outcome_;
  }

  int deepestStack() const { return deepest_; }

 private:
  bool ok() const { return outcome_ == CompileOutcome::Compiled; }
  void fail(CompileOutcome outcome) {
    if (ok()) outcome_ = outcome;
  }

  void skipWhiteSpace() {
    const unsigned char* after = afterWhiteSpace(s_);
    if (after == nullptr) {
      fail(CompileOutcome::SyntaxError);
      return;
    }
    s_ = after;
  }
  // Consumes a token of `length` characters and the white space after it.
  void advance(int length) {
    s_ += length;
    skipWhiteSpace();
  }
  bool expect(unsigned char c) {
    if (*s_ != c) {
      fail(CompileOutcome::SyntaxError);
      return false;
    }
    advance(1);
    return ok();
  }

  // Guards the recursion of the nesting constructs; false once too deep.
  struct Nested {
    explicit Nested(IntervalCompiler& c) : compiler(c) {
      if (++compiler.nesting_ > kMaxIntervalNesting) compiler.fail(CompileOutcome::TooDeep);
    }
    ~Nested() { --compiler.nesting_; }
    IntervalCompiler& compiler;
  };

  void emit(IntervalOp op, std::size_t operand = 0, int arity = 0) {
    if (operand > UINT16_MAX) {
      fail(CompileOutcome::TooLarge);
      return;
    }
    program_.code_.push_back({op, static_cast<std::uint16_t>(operand)});
    depth_ += stackEffect(op, arity);
    if (depth_ > deepest_) deepest_ = depth_;
  }

  std::size_t slot(std::string_view name) {
    const int found = program_.slotOf(name);
    if (found >= 0) return static_cast<std::size_t>(found);
    program_.variables_.push_back({std::string(name), false});
    assigned_.push_back(false);
    return program_.variables_.size() - 1;
  }

  // A read of the variable's value: the first one before any assignment reads what was there.
  void noteRead(std::size_t slot) {
    if (!assigned_[slot]) program_.variables_[slot].readFirst = true;
  }

  // expression -> conditional expression
  //             | name ("=" | "+=" | "-=" | "*=" | "/=") expression
  // The variable is looked up after the right side is evaluated; a compound assignment reads
  // its old value then.
  void expression() {
    const Nested nested(*this);
    if (!ok()) return;
    if (isLetter(*s_)) {
      const unsigned char* end = s_;
      while (isNameCharacter(*end)) ++end;
      const unsigned char* after = afterWhiteSpace(end);
      if (after == nullptr) {
        fail(CompileOutcome::SyntaxError);
        return;
      }
      const Assignment assignment = assignmentAt(after);
      if (assignment.length != 0) {
        const std::string_view name(reinterpret_cast<const char*>(s_),
                                    static_cast<std::size_t>(end - s_));
        s_ = after;
        advance(assignment.length);
        if (!ok()) return;
        expression();
        if (!ok()) return;
        const std::size_t place = slot(name);
        if (assignment.op != IntervalOp::Store) noteRead(place);
        assigned_[place] = true;
        emit(assignment.op, place);
        return;
      }
    }
    conditional();
  }

  // conditional expression -> logical or expression
  //                         | logical or expression "?" expression ":" conditional expression
  // All three operands are evaluated; the first only chooses.
  void conditional() {
    const Nested nested(*this);
    if (!ok()) return;
    binary(1);
    if (!ok() || *s_ != '?') return;
    advance(1);
    if (!ok()) return;
    expression();
    if (!ok() || !expect(':')) return;
    conditional();
    emit(IntervalOp::Select);
  }

  // The left-grouping levels from `minLevel` on (binaryAt's table), each operand a factor:
  //   level n expression -> level n expression operator(n) level n+1 expression
  void binary(int minLevel) {
    const Nested nested(*this);
    if (!ok()) return;
    factor();
    while (ok()) {
      const BinaryOperator op = binaryAt(s_);
      if (op.level == 0 || op.level < minLevel) return;
      advance(op.length);
      if (!ok()) return;
      binary(op.level + 1);
      emit(op.op);
    }
  }

  // factor -> primary | primary "**" factor
  void factor() {
    const Nested nested(*this);
    if (!ok()) return;
    primary();
    if (!ok() || !(s_[0] == '*' && s_[1] == '*')) return;
    advance(2);
    if (!ok()) return;
    factor();
    emit(IntervalOp::Power);
  }

  // primary -> real | name | name "(" arguments ")" | "(" expression ")"
  //          | "-" primary | "+" primary | "!" primary
  void primary() {
    const Nested nested(*this);
    if (!ok()) return;
    const unsigned char c = *s_;
    if (isDigit(c) || c == '.') {
      number();
    } else if (isLetter(c)) {
      named();
    } else if (c == '(') {
      advance(1);
      if (!ok()) return;
      expression();
      if (ok()) expect(')');
    } else if (c == '-' || c == '+' || c == '!') {
      advance(1);
      if (!ok()) return;
      primary();
      if (c == '-') emit(IntervalOp::Negate);
      if (c == '!') emit(IntervalOp::Not);
    } else {
      fail(CompileOutcome::SyntaxError);
    }
  }

  // A variable, or a call when "(" follows the name.
  // arguments -> (nothing) | argument list
  // argument list -> expression | argument list "," expression
  void named() {
    const unsigned char* start = s_;
    while (isNameCharacter(*s_)) ++s_;
    const std::string_view name(reinterpret_cast<const char*>(start),
                                static_cast<std::size_t>(s_ - start));
    skipWhiteSpace();
    if (!ok()) return;
    if (*s_ != '(') {
      const std::size_t place = slot(name);
      noteRead(place);
      emit(IntervalOp::Load, place);
      return;
    }
    advance(1);
    if (!ok()) return;
    int count = 0;
    if (*s_ != ')') {
      if (!startsExpression(*s_)) {
        fail(CompileOutcome::SyntaxError);
        return;
      }
      for (;;) {
        expression();
        if (!ok()) return;
        ++count;
        if (*s_ != ',') break;
        advance(1);
        if (!ok()) return;
      }
    }
    if (!expect(')')) return;
    const IntervalFunctionName* function = findIntervalFunction(name.data(), name.size());
    if (function == nullptr) {
      fail(CompileOutcome::UnknownFunction);
    } else if (function->arity != count) {
      fail(CompileOutcome::WrongArgumentCount);
    } else {
      emit(IntervalOp::Call, static_cast<std::size_t>(function->function), count);
    }
  }

  // real -> simple real [("e" | "E") ["+" | "-"] exponent]
  // simple real -> integer part ["."] | integer part "." fraction part | "." fraction part
  // The integer part is summed from the left, L * 10 + code - 48; the fraction part from its
  // last digit back, (F + d) * 0.1; the exponent in 32 bits, held at the int's top once past it.
  void number() {
    double value = 0.0;
    if (isDigit(*s_)) {
      value = *s_++ - '0';
      while (isDigit(*s_)) value = value * 10.0 + static_cast<double>(*s_++) - 48.0;
      if (*s_ == '.') ++s_;
      if (isDigit(*s_)) value += fraction();
    } else {
      ++s_;  // the "."
      if (!isDigit(*s_)) {
        fail(CompileOutcome::SyntaxError);
        return;
      }
      value = fraction();
    }
    if (*s_ == 'e' || *s_ == 'E') {
      ++s_;
      const bool negative = *s_ == '-';
      if (*s_ == '-' || *s_ == '+') ++s_;
      if (!isDigit(*s_)) {
        fail(CompileOutcome::SyntaxError);
        return;
      }
      std::int64_t exponent = 0;
      while (isDigit(*s_)) {
        exponent = exponent * 10 + (*s_++ - '0');
        if (exponent > INT32_MAX) exponent = INT32_MAX;
      }
      value *= std::pow(10.0, static_cast<double>(negative ? -exponent : exponent));
    }
    skipWhiteSpace();
    if (!ok()) return;
    program_.constants_.push_back(value);
    emit(IntervalOp::Constant, program_.constants_.size() - 1);
  }

  // fraction part -> digit | digit fraction part
  double fraction() {
    const unsigned char* first = s_;
    while (isDigit(*s_)) ++s_;
    double value = 0.0;
    for (const unsigned char* d = s_; d != first;) value = (value + (*--d - '0')) * 0.1;
    return value;
  }

  IntervalProgram& program_;
  const unsigned char* s_;
  CompileOutcome outcome_ = CompileOutcome::Compiled;
  int nesting_ = 0;
  int depth_ = 0;
  int deepest_ = 0;
  std::vector<bool> assigned_;  // by slot: set by the code emitted so far
};

CompileOutcome IntervalProgram::compile(const char* text) {
  code_.clear();
  constants_.clear();
  variables_.clear();
  IntervalCompiler compiler(*this, text != nullptr ? text : "");
  CompileOutcome outcome = compiler.text();
  if (outcome == CompileOutcome::Compiled && variables_.size() > UINT16_MAX) {
    outcome = CompileOutcome::TooLarge;
  }
  if (outcome != CompileOutcome::Compiled) {
    code_.clear();
    variables_.clear();
  }
  initial_.assign(variables_.size(), pointRange(0.0));
  values_.assign(variables_.size(), ValueRange{});
  // The deepest stack and the place below its bottom that run() keeps free.
  stack_.assign(static_cast<std::size_t>(compiler.deepestStack()) + 1, ValueRange{});
  return outcome;
}

}  // namespace curvix
