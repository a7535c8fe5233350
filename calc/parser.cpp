#include "calc/parser.h"

#include <cstdint>
#include <cstring>

#include "calc/builtins.h"
#include "calc/parser_state.h"
#include "calc/runtime.h"

namespace curvix {

// How the parser is built
//
// A recursive-descent parser that recognizes the rules in the order a bottom-up parser with
// default reductions would: every construct that can end before a character ends there, and a
// character that fits nowhere is reported only where something had to be read. So an error
// comes after the actions of everything before it («x = 1)» still sets x), and the lookahead is
// never consumed before it is accepted, which puts every report at the offending character.
//
// The stack budget is that of a shift-reduce parser with 37 entries, counted in `depth`:
//   - the leading white space of the text: one entry, empty or not;
//   - a token with the white space after it: one entry; while the white space is being read it
//     is an entry of its own, then it folds into the token;
//   - a name, an integer part, an exponent, a run of white space: one entry whatever the length;
//     every digit of a fraction part: one entry until the number ends (the fraction is built
//     from its last digit backwards);
//   - an unfinished construct holds what it has read: a left operand and its operator, a prefix
//     operator, a "(", a call's name and "(" (plus the argument list and "," after the first
//     argument), the conditional's operand, "?", operand and ":", the statement list and its
//     separator.
// Two checks guard it:
//   - shift: a token that needs a new entry overflows when all 37 are in use;
//   - empty element: an absent optional part (white space, the "." after an integer part, the
//     "+" of an exponent, an empty argument list or statement) would save the entry it
//     overwrites at the top of the stacks, next to the others saved since the last consumed
//     character. It overflows unless depth + saved, this one included, is at most 36.
// Every parse routine notes the depth it starts at and leaves its construct as one entry above
// it, so the bookkeeping is local to each rule. Every routine takes the calculator it works on:
// its parser state holds the position and the depth, its error state the outcome.

namespace {

double expression(Calculator& calc);
double primary(Calculator& calc);

// Truth and comparisons follow IEEE 754: a NaN compares unequal to everything, so "==" with a
// NaN operand yields 0, "!=" 1, and "<", "<=", ">", ">=" 0; and a NaN is true, being unequal to
// zero ("!" of NaN is 0, "&&" and "||" count it as true, "?" picks the middle operand).
bool isTrue(double value) {
  return value != 0.0;
}
double truth(bool value) {
  return value ? 1.0 : 0.0;
}

// primary -> name "(" arguments ")"
// arguments -> (nothing) | argument list
// argument list -> expression | argument list "," expression
// Each argument is pushed once the "," or ")" after it is in sight; the call runs after ")".
double call(Calculator& calc, int base, int nameLength) {
  if (!shiftToken(calc, 1)) return 0.0;
  int count = 0;
  if (startsExpression(*calc.parser.input)) {
    for (;;) {
      double argument = expression(calc);
      if (stopped(calc)) return 0.0;
      pushArgument(calc, argument);
      if (stopped(calc)) return 0.0;
      ++count;
      holdEntries(calc, base, kCallDepth);
      if (*calc.parser.input != ',') break;
      if (!shiftToken(calc, 1)) return 0.0;
    }
  } else {
    if (!emptyElement(calc)) return 0.0;
    holdEntries(calc, base, kCallDepth);
  }
  if (*calc.parser.input != ')') {
    syntaxError(calc, false);
    return 0.0;
  }
  if (!shiftToken(calc, 1)) return 0.0;
  double value = callBuiltin(calc, nameLength, count);
  holdEntries(calc, base, kReduced);
  return value;
}

// The primary of a name just read, standing at `base` + 1: a call when "(" follows, else the
// variable.
inline double namedPrimary(Calculator& calc, int base, int nameLength) {
  if (*calc.parser.input == '(') return call(calc, base, nameLength);
  return lookupVariable(calc, nameLength);
}

// primary -> real | name | name "(" arguments ")" | "(" expression ")"
//          | "-" primary | "+" primary | "!" primary
double primary(Calculator& calc) {
  const int base = calc.parser.depth;
  unsigned char c = *calc.parser.input;
  if (isDigit(c) || c == '.') return readNumber(calc);
  if (hasClass(c, kLetter)) {
    int nameLength = readName(calc);
    if (stopped(calc)) return 0.0;
    return namedPrimary(calc, base, nameLength);
  }
  double operand;
  switch (c) {
    case '(':
      if (!shiftToken(calc, 1)) return 0.0;
      operand = expression(calc);
      if (stopped(calc)) return 0.0;
      if (*calc.parser.input != ')') {
        syntaxError(calc, false);
        return 0.0;
      }
      if (!shiftToken(calc, 1)) return 0.0;
      holdEntries(calc, base, kReduced);
      return operand;
    case '-':
    case '+':
    case '!':
      if (!shiftToken(calc, 1)) return 0.0;
      operand = primary(calc);
      if (stopped(calc)) return 0.0;
      holdEntries(calc, base, kReduced);
      if (c == '-') return -operand;  // 0.0 gives -0.0
      if (c == '+') return operand;
      return truth(!isTrue(operand));
    default:
      syntaxError(calc, false);
      return 0.0;
  }
}

// factor -> primary | primary "**" factor
double factor(Calculator& calc);

// The "**" and right operand of a factor whose primary `left` stands at `base` + 1.
[[gnu::noinline]] double powerTail(Calculator& calc, int base, double left) {
  if (!shiftToken(calc, 2)) return 0.0;
  double right = factor(calc);
  if (stopped(calc)) return 0.0;
  holdEntries(calc, base, kReduced);
  return power(left, right);
}

inline double factor(Calculator& calc) {
  const int base = calc.parser.depth;
  double left = primary(calc);
  if (stopped(calc)) return 0.0;
  if (calc.parser.input[0] == '*' && calc.parser.input[1] == '*')
    return powerTail(calc, base, left);
  return left;
}

enum class Binary : std::uint8_t {
  Or,
  And,
  Equal,
  NotEqual,
  Less,
  LessEqual,
  Greater,
  GreaterEqual,
  Add,
  Subtract,
  Multiply,
  Divide
};

struct BinaryToken {
  int level;  // 0: no binary operator here; higher binds tighter
  int length;
  Binary op;
};

// The binary operators by their first character, read as:
//   level, op          the one-character operator (level 0: none)
//   second             when the next character is this one (0: never), the operator is two
//   level2, op2        characters long, with this level and op
// Only these two-character operators can follow an operand, so "+=" here is "+" followed by
// "=", and «4 /= 2» fails at the "=". A "**" never gets here: the factor has taken it.
struct OperatorEntry {
  std::uint8_t level = 0;
  Binary op = Binary::Or;
  unsigned char second = 0;
  std::uint8_t level2 = 0;
  Binary op2 = Binary::Or;
};

struct OperatorTable {
  OperatorEntry entries[256];
  // Indexed by the character as unsigned, as the parser looks it up.
  constexpr void set(unsigned char c, OperatorEntry entry) { entries[c] = entry; }
  constexpr OperatorTable() : entries() {
    set('|', {0, Binary::Or, '|', 1, Binary::Or});
    set('&', {0, Binary::Or, '&', 2, Binary::And});
    set('=', {0, Binary::Or, '=', 3, Binary::Equal});
    set('!', {0, Binary::Or, '=', 3, Binary::NotEqual});
    set('<', {4, Binary::Less, '=', 4, Binary::LessEqual});
    set('>', {4, Binary::Greater, '=', 4, Binary::GreaterEqual});
    set('+', {5, Binary::Add, 0, 0, Binary::Or});
    set('-', {5, Binary::Subtract, 0, 0, Binary::Or});
    set('*', {6, Binary::Multiply, 0, 0, Binary::Or});
    set('/', {6, Binary::Divide, 0, 0, Binary::Or});
  }
};
constexpr OperatorTable kOperators;

// The binary operator after an operand.
inline BinaryToken peekBinary(const Calculator& calc) {
  const unsigned char* s = calc.parser.input;
  const OperatorEntry& entry = kOperators.entries[s[0]];
  if (entry.second != 0 && s[1] == entry.second) return {entry.level2, 2, entry.op2};
  return {entry.level, 1, entry.op};
}

double applyBinary(Calculator& calc, Binary op, double left, double right) {
  switch (op) {
    case Binary::Or:
      return truth(isTrue(left) || isTrue(right));
    case Binary::And:
      return truth(isTrue(left) && isTrue(right));
    case Binary::Equal:
      return truth(left == right);
    case Binary::NotEqual:
      return truth(left != right);
    case Binary::Less:
      return truth(left < right);
    case Binary::LessEqual:
      return truth(left <= right);
    case Binary::Greater:
      return truth(left > right);
    case Binary::GreaterEqual:
      return truth(left >= right);
    case Binary::Add:
      return left + right;
    case Binary::Subtract:
      return left - right;
    case Binary::Multiply:
      return left * right;
    case Binary::Divide:
      return left / checkDivisor(calc, right);
  }
  return 0.0;
}

// The left-grouping levels, loosest first (1 to 6):
//   logical or expression -> logical or expression "||" logical and expression
//   logical and expression -> logical and expression "&&" equality expression
//   equality expression -> equality expression ("==" | "!=") relational expression
//   relational expression -> relational expression ("<" | "<=" | ">" | ">=") additive expression
//   additive expression -> additive expression ("+" | "-") multiplicative expression
//   multiplicative expression -> multiplicative expression ("*" | "/") factor
// Both operands are always evaluated; nothing short-circuits.
// The levels are climbed from an operand `left` already read at `base` + 1, before the operator
// `token`: an operator of at least `minLevel` takes it as its left operand, and its right operand
// takes every operator that binds tighter, just as the rules above nest.
double binaryTail(Calculator& calc, int base, double left, int minLevel, BinaryToken token) {
  for (;;) {
    if (token.level < minLevel) return left;
    if (!shiftToken(calc, token.length)) return 0.0;
    const int rightBase = calc.parser.depth;
    double right = factor(calc);
    if (stopped(calc)) return 0.0;
    BinaryToken next = peekBinary(calc);
    if (next.level > token.level) {
      right = binaryTail(calc, rightBase, right, token.level + 1, next);
      if (stopped(calc)) return 0.0;
      next = peekBinary(calc);
    }
    left = applyBinary(calc, token.op, left, right);
    holdEntries(calc, base, kReduced);
    if (stopped(calc)) return 0.0;
    token = next;
  }
}

// conditional expression -> logical or expression
//                         | logical or expression "?" expression ":" conditional expression
// All three operands are evaluated; the first only chooses the result.
double conditionalTail(Calculator& calc, int base, double condition);

// The rest of a conditional expression whose first factor `left` stands at `base` + 1.
inline double operandTail(Calculator& calc, int base, double left) {
  const BinaryToken token = peekBinary(calc);
  if (token.level > 0) {
    left = binaryTail(calc, base, left, 1, token);
    if (stopped(calc)) return 0.0;
  }
  if (*calc.parser.input != '?') return left;
  return conditionalTail(calc, base, left);
}

double conditional(Calculator& calc) {
  const int base = calc.parser.depth;
  double left = factor(calc);
  if (stopped(calc)) return 0.0;
  return operandTail(calc, base, left);
}

// The rest of an expression whose first primary `left` stands at `base` + 1: the factor, then
// the levels above it.
inline double expressionTail(Calculator& calc, int base, double left) {
  if (calc.parser.input[0] == '*' && calc.parser.input[1] == '*') {
    left = powerTail(calc, base, left);
    if (stopped(calc)) return 0.0;
  }
  return operandTail(calc, base, left);
}

// The "?" and the two operands after it, for a first operand standing at `base` + 1.
[[gnu::noinline]] double conditionalTail(Calculator& calc, int base, double condition) {
  if (!shiftToken(calc, 1)) return 0.0;
  double middle = expression(calc);
  if (stopped(calc)) return 0.0;
  if (*calc.parser.input != ':') {
    syntaxError(calc, false);
    return 0.0;
  }
  if (!shiftToken(calc, 1)) return 0.0;
  double last = conditional(calc);
  if (stopped(calc)) return 0.0;
  holdEntries(calc, base, kReduced);
  return isTrue(condition) ? middle : last;
}

// The right side of an assignment to the name of `length` characters standing at `base` + 1,
// after its operator `op` ("=", or the first character of "+=", "-=", "*=", "/="), then the
// assignment. The variable is looked up only once the right side is evaluated, so a new one is
// created then. "/=" divides without the divisor check.
double assignmentTail(Calculator& calc, int base, int length, unsigned char op) {
  // A parameter's value is a number alone: read it without going through expression and
  // primary, which would do just this.
  double right;
  if (isDigit(*calc.parser.input)) {
    const int rightBase = calc.parser.depth;
    right = readNumber(calc);
    if (stopped(calc)) return 0.0;
    right = expressionTail(calc, rightBase, right);
  } else {
    right = expression(calc);
  }
  if (stopped(calc)) return 0.0;
  double& place = lookupVariable(calc, length);
  switch (op) {
    case '=':
      place = right;
      break;
    case '+':
      place = right + place;
      break;
    case '-':
      place = place - right;
      break;
    case '*':
      place = right * place;
      break;
    default:
      place = place / right;
      break;
  }
  holdEntries(calc, base, kReduced);
  return place;
}

// expression -> conditional expression | name ("=" | "+=" | "-=" | "*=" | "/=") expression
double expression(Calculator& calc) {
  const int base = calc.parser.depth;
  if (!hasClass(*calc.parser.input, kLetter)) {
    double left = primary(calc);
    if (stopped(calc)) return 0.0;
    return expressionTail(calc, base, left);
  }
  int length = readName(calc);
  if (stopped(calc)) return 0.0;
  const unsigned char* s = calc.parser.input;
  int opLength;
  unsigned char op;
  if (s[0] == '=' && s[1] != '=') {
    op = '=';
    opLength = 1;
  } else if ((s[0] == '+' || s[0] == '-' || s[0] == '*' || s[0] == '/') && s[1] == '=') {
    op = s[0];
    opLength = 2;
  } else {
    // Not assigned to: the name is the first operand's primary.
    double left = namedPrimary(calc, base, length);
    if (stopped(calc)) return 0.0;
    return expressionTail(calc, base, left);
  }
  if (!shiftToken(calc, opLength)) return 0.0;
  return assignmentTail(calc, base, length, op);
}

// expression -> name "=" expression, for a statement made of a name, spaces, "=" and spaces, as
// every line of a plotted text begins: the name and the two tokens with their white space
// counted at once. When the value is a plain number, digits with an optional fraction followed
// by "," or ";" or the end of the text, as in the x and parameter lines, the whole statement is
// read here in one pass: the number read, the variable looked up and assigned, the parse left
// where the general rules would leave it. Within a statement standing at `base` nothing of this
// can reach a limit of the stacks but a long fraction or name, which is left to the general
// rules, as are names of kKeyLength characters or more and the last characters of the text.
// Yields false, having changed nothing the parse depends on, for a statement of any other
// beginning.
[[gnu::always_inline]] inline bool assignmentStatement(Calculator& calc, int base) {
  // A name shorter than a key is looked up by its key alone, read straight from the text; the
  // characters go onto the character stack only when the general rules take over.
  const unsigned char* const name = calc.parser.input;
  if (!wordFits(calc, name)) return false;
  int length = 1;
  while (hasClass(name[length], kNameCharacter)) {
    if (++length == kKeyLength) return false;
  }
  const unsigned char* s = skipSpaces(name + length);
  if (s[0] != '=' || s[1] == '=') return false;
  const unsigned char* const equals = s;
  const unsigned char* const value = skipSpaces(s + 1);
  s = value;
  if (isDigit(*s)) {
    double number = integerValue(s);
    bool plain = true;
    if (*s == '.') {
      const unsigned char* const first = ++s;
      const FractionDigits fraction = scanFraction(calc, first);
      s = fraction.end;
      // The name, "=", the integer part and "." stand above `base`, then a digit per entry.
      if (s - first > kStackEntries - (base + 4)) [[unlikely]] {
        plain = false;
      } else {
        number += fractionValue(first, fraction.last);
      }
    }
    if (plain && (*s == ',' || *s == ';' || *s == 0)) {
      calc.parser.input = s;
      double* place = findOrInsert(calc.symbols, reinterpret_cast<const char*>(name), length);
      if (place == nullptr) [[unlikely]]
        place = &spareVariable(calc);
      *place = number;
      return true;
    }
  } else if (startsWhiteSpace(value)) {
    return false;  // a digit never begins white space, so only here can more of it follow
  }
  // The name goes onto the character stack as the name reader would have left it; a stack
  // without room for it is left to that reader, which reports it.
  CharacterStack& stack = calc.names;
  if (kCharacterCapacity - stack.cursor < length) [[unlikely]]
    return false;
  std::memcpy(stack.chars + stack.cursor, name, static_cast<std::size_t>(length));
  stack.cursor += length;
  // The name with its white space is one entry, "=" with its white space another; the white
  // space after "=" saved an entry when it was empty.
  holdEntries(calc, base, kAssignDepth);
  calc.parser.saved = value == equals + 1 ? 1 : 0;
  calc.parser.input = value;
  assignmentTail(calc, base, length, '=');
  return true;
}

// expressions -> [expression] | expressions ("," | ";") [expression]
inline void statement(Calculator& calc) {
  const int base = calc.parser.depth;
  if (hasClass(*calc.parser.input, kLetter) && assignmentStatement(calc, base)) {
    holdEntries(calc, base, kReduced);
    return;
  }
  if (startsExpression(*calc.parser.input)) {
    expression(calc);
  } else {
    emptyElement(calc);
  }
  holdEntries(calc, base, kReduced);
}

}  // namespace

// input string -> expressions eof
void parseText(Calculator& calc, const char* text, int length) {
  calc.parser.input = reinterpret_cast<const unsigned char*>(text);
  calc.parser.end = calc.parser.input + length + 1;
  calc.parser.line = 1;
  calc.parser.endColumn = length + 1;
  calc.parser.depth = 0;
  calc.parser.saved = 0;
  calc.error.status = ParseStatus::Running;
  whiteSpace(calc);  // the text's leading white space, which stays an entry of its own
  if (stopped(calc)) return;
  holdEntries(calc, 0, kLeadingDepth);
  for (;;) {
    // After the leading white space, or after the statement list and its separator.
    statement(calc);
    if (stopped(calc)) return;
    holdEntries(calc, 0, kListDepth);
    const unsigned char c = *calc.parser.input;
    if (c == ',' || c == ';') {
      if (!shiftToken(calc, 1)) return;
    } else {
      if (c != 0) {
        syntaxError(calc, false);
      } else if (calc.parser.depth == kStackEntries) [[unlikely]] {
        overflow(calc);  // eof finds every entry in use
      } else {
        // Read to its end. Nothing of the parse but its outcome is needed any more, and the
        // text may be gone as soon as the caller has it back: the position is the end's.
        calc.error.status = ParseStatus::Accepted;
        calc.parser.input = nullptr;
      }
      return;
    }
  }
}

}  // namespace curvix
