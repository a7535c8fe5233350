#include "calc/parser.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "calc/builtins.h"
#include "calc/runtime.h"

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
// it, so the bookkeeping is local to each rule.

namespace {

// Indices 0 to 36. The limits on nesting of the language follow from this size and from the
// accounting above.
constexpr int kStackEntries = 37;

// The white-space characters other than newline: space, tab, vertical tab, form feed, carriage
// return.
constexpr bool isBlank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}
constexpr bool isDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}
constexpr bool isLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// The character classes the parser asks about most, as bits of one table lookup.
constexpr unsigned char kNameCharacter = 1;    // letter or digit
constexpr unsigned char kLetter = 2;           // begins a name
constexpr unsigned char kExpressionStart = 4;  // begins an expression
constexpr unsigned char kMaybeWhiteSpace = 8;  // blank, newline, or the "/" of a comment opener

struct CharacterClasses {
  unsigned char bits[256];
  constexpr CharacterClasses() : bits() {
    for (int c = 0; c < 256; ++c) {
      unsigned char b = 0;
      if (isLetter(c) || isDigit(c)) b |= kNameCharacter;
      if (isLetter(c)) b |= kLetter;
      if (isLetter(c) || isDigit(c) || c == '.' || c == '(' || c == '-' || c == '+' || c == '!') {
        b |= kExpressionStart;
      }
      if (isBlank(c) || c == '\n' || c == '/') b |= kMaybeWhiteSpace;
      bits[c] = b;
    }
  }
};
constexpr CharacterClasses kClasses;

inline bool hasClass(unsigned char c, unsigned char bit) {
  return (kClasses.bits[c] & bit) != 0;
}

// The characters that can begin an expression; anywhere else a statement or an argument list is
// empty.
inline bool startsExpression(unsigned char c) {
  return hasClass(c, kExpressionStart);
}

struct ParserState {
  const unsigned char* input = nullptr;  // the first character not yet consumed
  int line = 0;
  // Where the current line begins. The column is counted from here only when a report needs it,
  // which keeps the per-character work of the parse to moving `input`.
  const unsigned char* lineStart = nullptr;
  int depth = 0;  // stack entries in use
  int saved = 0;  // empty elements recognized since the last consumed character
  // The length of a name read at the start of an expression that is not assigned to; the
  // operand parse picks it up as its primary.
  int pendingName = 0;
  char messageBuffer[32] = {};
};

ParserState ps;

inline bool stopped() {
  return theCalculator.error.status != ParseStatus::Running;
}

// Consumes one character of white space or a comment, keeping the line.
inline void consume() {
  if (*ps.input++ == '\n') {
    ++ps.line;
    ps.lineStart = ps.input;
  }
}

// Consumes a character known not to be a newline.
inline void consumePlain() {
  ++ps.input;
}

// The column of `input` on its line: tab stops every 8 columns; form feed and carriage return
// take no room, every other character (the vertical tab too) one.
int currentColumn() {
  int column = 1;
  for (const unsigned char* s = ps.lineStart; s != ps.input; ++s) {
    if (*s == '\t') {
      column += 8 - (column - 1) % 8;
    } else if (*s != '\f' && *s != '\r') {
      ++column;
    }
  }
  return column;
}

void overflow() {
  theCalculator.error.status = ParseStatus::ParserStackOverflow;
  std::fprintf(stderr, "\nParser stack overflow, line %d, column %d\n", ps.line, currentColumn());
}

// Makes room for the token at the input; the caller consumes it.
inline bool shift() {
  if (ps.depth == kStackEntries) {
    overflow();
    return false;
  }
  ++ps.depth;
  ps.saved = 0;
  return true;
}

// Recognizes an absent optional part; the caller sets the depth it leaves.
inline bool emptyElement() {
  ++ps.saved;
  if (ps.depth + ps.saved > kStackEntries - 1) {
    overflow();
    return false;
  }
  return true;
}

// Reports the character at the input. Only right after a "." that begins a number and after the
// sign of an exponent is a digit the one thing that fits; after the "e" itself a sign fits too.
void syntaxError(bool onlyDigitFits) {
  unsigned char c = *ps.input;
  theCalculator.error.status = ParseStatus::SyntaxError;
  char* buffer = ps.messageBuffer;
  const auto size = sizeof ps.messageBuffer;
  if (onlyDigitFits) {
    std::snprintf(buffer, size, "Missing %s", "digit");
  } else if (c == 0) {
    std::snprintf(buffer, size, "Unexpected %s", "eof");
  } else if (isDigit(c)) {
    std::snprintf(buffer, size, "Unexpected %s", "digit");
  } else if (c >= 32 && c <= 126 && c != '\\') {
    std::snprintf(buffer, size, "Unexpected '%c'", c);
  } else {
    std::snprintf(buffer, size, "Unexepected input");
  }
  setError(buffer);
}

inline bool startsWhiteSpace(const unsigned char* s) {
  return isBlank(s[0]) || s[0] == '\n' || (s[0] == '/' && (s[1] == '*' || s[1] == '/'));
}

// The rest of a run of white space that is not just spaces.
void restOfWhiteSpace() {
  for (;;) {
    unsigned char c = *ps.input;
    if (isBlank(c) || c == '\n') {
      consume();
    } else if (c == '/' && ps.input[1] == '*') {
      consumePlain();
      consumePlain();
      while (!(ps.input[0] == '*' && ps.input[1] == '/')) {
        if (*ps.input == 0) {
          syntaxError(false);
          return;
        }
        consume();
      }
      consumePlain();
      consumePlain();
    } else if (c == '/' && ps.input[1] == '/') {
      consumePlain();
      consumePlain();
      for (;;) {
        c = *ps.input;
        if (c == 0) {
          syntaxError(false);
          return;
        }
        consume();
        if (c == '\n') break;
      }
    } else {
      return;
    }
  }
}

// white space -> { blank | newline | "/*" ... "*/" | "//" ... newline }
// Read after every token and at the start of the text. Comments do not nest, and a text may not
// end inside one: a line comment needs its newline.
[[gnu::noinline]] void presentWhiteSpace() {
  if (ps.depth == kStackEntries) {
    overflow();
    return;
  }
  ps.saved = 0;
  // Spaces are the common case: no newline, no comment to look for.
  const unsigned char* s = ps.input;
  while (*s == ' ') ++s;
  ps.input = s;
  if (startsWhiteSpace(s)) restOfWhiteSpace();
}

inline void whiteSpace() {
  // Most tokens are followed by a printable character that begins no comment.
  if (!hasClass(*ps.input, kMaybeWhiteSpace) || !startsWhiteSpace(ps.input)) {
    emptyElement();
  } else {
    presentWhiteSpace();
  }
}

// Consumes a one- or two-character token with its white space.
bool shiftToken(int length) {
  if (!shift()) return false;
  consumePlain();
  if (length == 2) consumePlain();
  whiteSpace();
  return !stopped();
}

// name -> letter | name (letter | digit)
// Every character goes to the character stack as it is read. Leaves the name and its white
// space as one entry and yields the length, or 0 when the parse stopped.
int readName() {
  if (!shift()) return 0;
  CharacterStack& stack = theCalculator.names;
  const unsigned char* start = ps.input;
  const unsigned char* end = start;
  char* out = stack.chars + stack.cursor;
  char* const limit = stack.chars + kCharacterCapacity;
  do {
    if (out == limit) {
      // The character is consumed, then dropped with the report.
      stack.cursor = kCharacterCapacity;
      ps.input = end + 1;
      pushNameChar(static_cast<char>(*end));
      return 0;
    }
    *out++ = static_cast<char>(*end++);
  } while (hasClass(*end, kNameCharacter));
  stack.cursor = static_cast<int>(out - stack.chars);
  ps.input = end;
  whiteSpace();
  return stopped() ? 0 : static_cast<int>(end - start);
}

// fraction part -> digit | digit fraction part
// Every digit waits on the stack until the number ends; then the value builds from the last
// digit backwards, (F + d) * 0.1 each, which is why «0.3» is 3 * 0.1 and not the nearest double.
double readFraction() {
  const unsigned char* first = ps.input;
  const unsigned char* end = first + 1;
  while (isDigit(*end)) ++end;
  int digits = static_cast<int>(end - first);
  int room = kStackEntries - ps.depth;
  if (digits > room) {
    // The digit that finds every entry in use is not consumed.
    ps.input += room;
    ps.depth = kStackEntries;
    overflow();
    return 0.0;
  }
  ps.depth += digits;
  ps.saved = 0;
  ps.input = end;
  double fraction = 0.0;
  for (const unsigned char* s = end; s != first;) {
    --s;
    fraction = (fraction + (*s - '0')) * 0.1;
  }
  return fraction;
}

// real -> simple real [("e" | "E") ["+" | "-"] exponent]
// simple real -> integer part ["."] | integer part "." fraction part | "." fraction part
// The integer part is L * 10 + code - 48 from left to right, in doubles.
double readNumber() {
  const int base = ps.depth;
  double value;
  if (isDigit(*ps.input)) {
    if (!shift()) return 0.0;
    double integer = *ps.input - '0';
    consumePlain();
    while (isDigit(*ps.input)) {
      // Left to right as written, so the code is added before 48 is taken off: in doubles
      // that rounds differently from adding the digit's value.
      integer = integer * 10.0 + *ps.input - 48;
      consumePlain();
    }
    value = integer;
    if (*ps.input == '.') {
      if (!shift()) return 0.0;
      consumePlain();
      if (isDigit(*ps.input)) value += readFraction();
    } else if (!emptyElement()) {
      return 0.0;
    }
  } else {
    if (!shift()) return 0.0;
    consumePlain();
    if (!isDigit(*ps.input)) {
      syntaxError(true);
      return 0.0;
    }
    value = readFraction();
  }
  if (stopped()) return 0.0;
  ps.depth = base + 1;

  // An e or E right after a number always begins its exponent.
  if (*ps.input == 'e' || *ps.input == 'E') {
    if (!shift()) return 0.0;
    consumePlain();
    bool negative = false;
    if (*ps.input == '+' || *ps.input == '-') {
      negative = *ps.input == '-';
      if (!shift()) return 0.0;
      consumePlain();
      if (!isDigit(*ps.input)) {
        syntaxError(true);
        return 0.0;
      }
    } else {
      if (!emptyElement()) return 0.0;
      ps.depth = base + 3;
      if (!isDigit(*ps.input)) {
        syntaxError(false);
        return 0.0;
      }
    }
    if (!shift()) return 0.0;
    // The exponent is a 32-bit int: its digits are taken modulo 2^32 and read as two's
    // complement, and "-" negates modulo 2^32 too. So 1e4294967297 is 1e1, 1e2147483648 is
    // 1e-2147483648 (0.0), and an exponent past the double range still gives inf or 0.
    std::uint32_t exponent = 0;
    do {
      exponent = exponent * 10u + static_cast<std::uint32_t>(*ps.input - '0');
      consumePlain();
    } while (isDigit(*ps.input));
    if (negative) exponent = 0u - exponent;
    value *= power(10.0, static_cast<std::int32_t>(exponent));
    ps.depth = base + 1;
  }
  whiteSpace();
  return value;
}

double expression();
double primary();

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
double call(int base, int nameLength) {
  if (!shiftToken(1)) return 0.0;
  int count = 0;
  if (startsExpression(*ps.input)) {
    for (;;) {
      double argument = expression();
      if (stopped()) return 0.0;
      pushArgument(argument);
      if (stopped()) return 0.0;
      ++count;
      ps.depth = base + 3;
      if (*ps.input != ',') break;
      if (!shiftToken(1)) return 0.0;
    }
  } else {
    if (!emptyElement()) return 0.0;
    ps.depth = base + 3;
  }
  if (*ps.input != ')') {
    syntaxError(false);
    return 0.0;
  }
  if (!shiftToken(1)) return 0.0;
  double value = callBuiltin(nameLength, count);
  ps.depth = base + 1;
  return value;
}

// primary -> real | name | name "(" arguments ")" | "(" expression ")"
//          | "-" primary | "+" primary | "!" primary
double primary() {
  const int base = ps.depth;
  int nameLength = ps.pendingName;
  if (nameLength > 0) {
    ps.pendingName = 0;
    ps.depth = base + 1;
  } else {
    unsigned char c = *ps.input;
    if (isDigit(c) || c == '.') return readNumber();
    if (!hasClass(c, kLetter)) {
      double operand;
      switch (c) {
        case '(':
          if (!shiftToken(1)) return 0.0;
          operand = expression();
          if (stopped()) return 0.0;
          if (*ps.input != ')') {
            syntaxError(false);
            return 0.0;
          }
          if (!shiftToken(1)) return 0.0;
          ps.depth = base + 1;
          return operand;
        case '-':
        case '+':
        case '!':
          if (!shiftToken(1)) return 0.0;
          operand = primary();
          if (stopped()) return 0.0;
          ps.depth = base + 1;
          if (c == '-') return -operand;  // 0.0 gives -0.0
          if (c == '+') return operand;
          return truth(!isTrue(operand));
        default:
          syntaxError(false);
          return 0.0;
      }
    }
    nameLength = readName();
    if (stopped()) return 0.0;
  }
  if (*ps.input == '(') return call(base, nameLength);
  return lookupVariable(nameLength);
}

// factor -> primary | primary "**" factor
double factor();

// The "**" and right operand of a factor whose primary `left` stands at `base` + 1.
[[gnu::noinline]] double powerTail(int base, double left) {
  if (!shiftToken(2)) return 0.0;
  double right = factor();
  if (stopped()) return 0.0;
  ps.depth = base + 1;
  return power(left, right);
}

inline double factor() {
  const int base = ps.depth;
  double left = primary();
  if (stopped()) return 0.0;
  if (ps.input[0] == '*' && ps.input[1] == '*') return powerTail(base, left);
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

// The binary operator after an operand. Only these two-character operators can follow an
// operand, so "+=" here is "+" followed by "=", and «4 /= 2» fails at the "=".
BinaryToken peekBinary() {
  const unsigned char* s = ps.input;
  switch (s[0]) {
    case '|':
      if (s[1] == '|') return {1, 2, Binary::Or};
      break;
    case '&':
      if (s[1] == '&') return {2, 2, Binary::And};
      break;
    case '=':
      if (s[1] == '=') return {3, 2, Binary::Equal};
      break;
    case '!':
      if (s[1] == '=') return {3, 2, Binary::NotEqual};
      break;
    case '<':
      if (s[1] == '=') return {4, 2, Binary::LessEqual};
      return {4, 1, Binary::Less};
    case '>':
      if (s[1] == '=') return {4, 2, Binary::GreaterEqual};
      return {4, 1, Binary::Greater};
    case '+':
      return {5, 1, Binary::Add};
    case '-':
      return {5, 1, Binary::Subtract};
    case '*':
      return {6, 1, Binary::Multiply};
    case '/':
      return {6, 1, Binary::Divide};
    default:
      break;
  }
  return {0, 0, Binary::Or};
}

double applyBinary(Binary op, double left, double right) {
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
      return left / checkDivisor(right);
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
double binary(int minLevel) {
  const int base = ps.depth;
  double left = factor();
  if (stopped()) return 0.0;
  for (;;) {
    BinaryToken token = peekBinary();
    if (token.level < minLevel) return left;
    if (!shiftToken(token.length)) return 0.0;
    double right = binary(token.level + 1);
    if (stopped()) return 0.0;
    left = applyBinary(token.op, left, right);
    ps.depth = base + 1;
    if (stopped()) return 0.0;
  }
}

// conditional expression -> logical or expression
//                         | logical or expression "?" expression ":" conditional expression
// All three operands are evaluated; the first only chooses the result.
double conditional();

// The "?" and the two operands after it, for a first operand standing at `base` + 1.
[[gnu::noinline]] double conditionalTail(int base, double condition) {
  if (!shiftToken(1)) return 0.0;
  double middle = expression();
  if (stopped()) return 0.0;
  if (*ps.input != ':') {
    syntaxError(false);
    return 0.0;
  }
  if (!shiftToken(1)) return 0.0;
  double last = conditional();
  if (stopped()) return 0.0;
  ps.depth = base + 1;
  return isTrue(condition) ? middle : last;
}

inline double conditional() {
  const int base = ps.depth;
  double condition = binary(1);
  if (stopped() || *ps.input != '?') return condition;
  return conditionalTail(base, condition);
}

// expression -> conditional expression | name ("=" | "+=" | "-=" | "*=" | "/=") expression
// The variable is looked up only once the right side is evaluated, so a new one is created
// then. "/=" divides without the divisor check.
double expression() {
  const int base = ps.depth;
  if (!hasClass(*ps.input, kLetter)) return conditional();
  int length = readName();
  if (stopped()) return 0.0;
  const unsigned char* s = ps.input;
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
    ps.pendingName = length;
    ps.depth = base;
    return conditional();
  }
  if (!shiftToken(opLength)) return 0.0;
  double right = expression();
  if (stopped()) return 0.0;
  double& place = lookupVariable(length);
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
  ps.depth = base + 1;
  return place;
}

// expressions -> [expression] | expressions ("," | ";") [expression]
void statement() {
  const int base = ps.depth;
  if (startsExpression(*ps.input)) {
    expression();
  } else {
    emptyElement();
  }
  ps.depth = base + 1;
}

}  // namespace

// input string -> expressions eof
void parseText(const char* text) {
  ps.input = reinterpret_cast<const unsigned char*>(text);
  ps.line = 1;
  ps.lineStart = ps.input;
  ps.depth = 0;
  ps.saved = 0;
  ps.pendingName = 0;
  theCalculator.error.status = ParseStatus::Running;
  whiteSpace();
  if (stopped()) return;
  ps.depth = 1;
  statement();
  while (!stopped()) {
    unsigned char c = *ps.input;
    if (c == ',' || c == ';') {
      if (!shiftToken(1)) return;
      statement();
      ps.depth = 2;
    } else if (c == 0) {
      if (shift()) theCalculator.error.status = ParseStatus::Accepted;
    } else {
      syntaxError(false);
    }
  }
}

int parserLine() {
  return ps.line;
}

int parserColumn() {
  return currentColumn();
}
