// The token-level reading the parser is built on, working on the parser state a calculator holds
// (calculator.h): character classes, the position, the two stack checks, white space, names and
// numbers. Internal to calc/: the grammar rules in parser.cpp and the token readers in tokens.cpp
// share it.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "calc/runtime.h"

namespace curvix {

// Indices 0 to 36. The limits on nesting of the language follow from this size and from the
// accounting described at the top of parser.cpp.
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
    for (int i = 0; i < 256; ++i) {
      const auto c = static_cast<unsigned char>(i);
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

inline bool stopped(const Calculator& calc) {
  return calc.error.status != ParseStatus::Running;
}

// Whether the eight characters from `s` on are all the text's (its NUL included).
inline bool wordFits(const Calculator& calc, const unsigned char* s) {
  return calc.parser.end - s >= 8;
}

// The eight characters from `s` on as one word, the first in the lowest byte.
static_assert(std::endian::native == std::endian::little, "a word's first byte is its lowest");
inline std::uint64_t wordAt(const unsigned char* s) {
  std::uint64_t word;
  std::memcpy(&word, s, sizeof word);
  return word;
}

constexpr std::uint64_t kEachByte = 0x0101010101010101u;

// Spaces and nothing else, from `s` on; a character is read only once the one before it has
// proved to be a space, never past the text's end. The runs of a plotted text are short (up to
// four), where two at a time costs less than a word at a time.
inline const unsigned char* skipSpaces(const unsigned char* s) {
  while (s[0] == ' ' && s[1] == ' ') s += 2;
  return s + (s[0] == ' ');
}

// The column of the first character not yet consumed, while a parse runs.
inline int currentColumn(const Calculator& calc) {
  return calc.parser.endColumn - static_cast<int>(calc.parser.end - calc.parser.input) + 1;
}

// Lets go of the text of a parse that stopped before the text's end, keeping the column where
// it stopped (an accepted parse let go of its text as it accepted, at the end's column); yields
// whether the text was accepted.
inline bool endParse(Calculator& calc) {
  if (calc.error.status == ParseStatus::Accepted) [[likely]] {
    return true;
  }
  calc.parser.endColumn = currentColumn(calc);
  calc.parser.input = nullptr;
  return false;
}

// The columns a character other than a newline takes when it stands at `column`: a tab moves to
// the next stop of every 8 columns, a form feed or carriage return takes no room.
constexpr int columnWidth(unsigned char c, int column) {
  if (c == '\t') return 8 - (column - 1) % 8;
  return c == '\f' || c == '\r' ? 0 : 1;
}

// Consumes one character of white space or a comment, keeping the line and column.
inline void consume(Calculator& calc) {
  const unsigned char c = *calc.parser.input;
  if (c == '\t' || c == '\f' || c == '\r') {
    calc.parser.endColumn += columnWidth(c, currentColumn(calc)) - 1;
  }
  ++calc.parser.input;
  if (c == '\n') {
    ++calc.parser.line;
    // The new line begins at `input`, in column 1.
    calc.parser.endColumn = static_cast<int>(calc.parser.end - calc.parser.input);
  }
}

// Consumes a character known not to be a newline.
inline void consumePlain(Calculator& calc) {
  ++calc.parser.input;
}

// Ends the parse with a stack overflow at the character not yet consumed.
void overflow(Calculator& calc);

// Makes room for the token at the input; the caller consumes it.
inline bool shift(Calculator& calc) {
  if (calc.parser.depth == kStackEntries) [[unlikely]] {
    overflow(calc);
    return false;
  }
  ++calc.parser.depth;
  assert(calc.parser.depth <= kStackEntries);
  calc.parser.saved = 0;
  return true;
}

// Recognizes an absent optional part; the caller sets the depth it leaves.
inline bool emptyElement(Calculator& calc) {
  ++calc.parser.saved;
  if (calc.parser.depth + calc.parser.saved > kStackEntries - 1) [[unlikely]] {
    overflow(calc);
    return false;
  }
  return true;
}

// Where the parser sets the depth instead of counting shifts, a construct that began at `base`
// holds this many entries:
constexpr int kReduced = 1;        // recognized: its rule's right side became one entry
constexpr int kCallDepth = 3;      // a call's name, its "(" and its argument list so far
constexpr int kAssignDepth = 2;    // an assigned name and its operator, before the right side
constexpr int kExponentDepth = 3;  // a number's simple real, its "e" and its sign, empty or not
constexpr int kLeadingDepth = 1;   // the text's leading white space, empty or not
constexpr int kListDepth = 2;      // the leading white space and the statement list

inline void holdEntries(Calculator& calc, int base, int entries) {
  calc.parser.depth = base + entries;
  assert(calc.parser.depth <= kStackEntries);
}

// Ends the parse with a syntax error at the character not yet consumed. Only right after a "."
// that begins a number and after the sign of an exponent is a digit the one thing that fits.
void syntaxError(Calculator& calc, bool onlyDigitFits);

// Whether white space begins at `s`: a blank, a newline or a comment opener.
inline bool startsWhiteSpace(const unsigned char* s) {
  return hasClass(s[0], kMaybeWhiteSpace) && (s[0] != '/' || s[1] == '*' || s[1] == '/');
}

// The rest of a run of white space, from a character that begins white space other than a
// space: tabs, newlines and comments, which most texts never have.
void restOfWhiteSpace(Calculator& calc);

// white space -> { blank | newline | "/*" ... "*/" | "//" ... newline }
// The white space after a token, empty or not, and at the start of the text; false when the
// parse stopped in it. Most tokens are followed by a printable character that begins no
// comment, which the class table tells in one lookup; next come plain spaces.
inline bool whiteSpace(Calculator& calc) {
  const unsigned char* s = calc.parser.input;
  if (!hasClass(*s, kMaybeWhiteSpace) || !startsWhiteSpace(s)) return emptyElement(calc);
  // While it is read, white space is an entry of its own.
  if (calc.parser.depth == kStackEntries) [[unlikely]] {
    overflow(calc);
    return false;
  }
  calc.parser.saved = 0;
  s = skipSpaces(s);
  calc.parser.input = s;
  if (!startsWhiteSpace(s)) return true;
  restOfWhiteSpace(calc);
  return !stopped(calc);
}

// Consumes a one- or two-character token with its white space.
inline bool shiftToken(Calculator& calc, int length) {
  if (!shift(calc)) return false;
  calc.parser.input += length;
  return whiteSpace(calc);
}

// name -> letter | name (letter | digit)
// Reads a name with its white space, each character pushed as it is read, and leaves them as
// one entry; yields its length, or 0 when the parse stopped.
inline int readName(Calculator& calc) {
  if (!shift(calc)) return 0;
  CharacterStack& stack = calc.names;
  const unsigned char* const start = calc.parser.input;
  char* const out = stack.chars + stack.cursor;
  const int room = kCharacterCapacity - stack.cursor;
  int length = 0;
  do {
    if (length == room) [[unlikely]] {
      // The character that finds the stack full is consumed, then dropped with the report.
      stack.cursor = kCharacterCapacity;
      calc.parser.input = start + length + 1;
      pushNameChar(calc, static_cast<char>(start[length]));
      return 0;
    }
    out[length] = static_cast<char>(start[length]);
    ++length;
  } while (hasClass(start[length], kNameCharacter));
  stack.cursor += length;
  calc.parser.input = start + length;
  return whiteSpace(calc) ? length : 0;
}

// A byte other than zero for each character of `word` that is not a digit: its high half is
// not 3, or adding 6 carries it out of 3 (":" to "?"). Exact up to the first such byte; a carry
// may mark bytes above it.
inline std::uint64_t nonDigits(std::uint64_t word) {
  const std::uint64_t high = kEachByte * 0xf0;
  const std::uint64_t three = kEachByte * 0x30;
  return ((word & high) ^ three) | (((word + kEachByte * 6) & high) ^ three);
}

// The digits of a fraction part from a digit on: `end` is the first character after them,
// `last` the one after the last digit other than 0 (the first digit when all are 0s).
struct FractionDigits {
  const unsigned char* end;
  const unsigned char* last;
};

// A plotted x has fourteen decimals, mostly trailing 0s: a word at a time finds both ends.
inline FractionDigits scanFraction(const Calculator& calc, const unsigned char* s) {
  const unsigned char* last = s;
  while (wordFits(calc, s)) {
    const std::uint64_t word = wordAt(s);
    const std::uint64_t stops = nonDigits(word);
    const int digits = stops != 0 ? std::countr_zero(stops) / 8 : 8;
    // The digits' values, in the bytes of the digits only.
    std::uint64_t values = word ^ (kEachByte * '0');
    if (digits < 8) values &= (std::uint64_t{1} << (8 * digits)) - 1;
    if (values != 0) last = s + (63 - std::countl_zero(values)) / 8 + 1;
    s += digits;
    if (digits < 8) return {s, last};
  }
  for (; isDigit(*s); ++s) {
    if (*s != '0') last = s + 1;
  }
  return {s, last};
}

// The value of the fraction digits from `first` to `last`, with only 0s after `last`: built
// from the last digit backwards, (F + d) * 0.1 each, which is why «0.3» is 3 * 0.1 and not the
// nearest double. Trailing 0s leave the value at +0.0, so the building starts at `last`.
inline double fractionValue(const unsigned char* first, const unsigned char* last) {
  double fraction = 0.0;
  while (last != first) fraction = (fraction + (*--last - '0')) * 0.1;
  return fraction;
}

// fraction part -> digit | digit fraction part
// The digits from the input on, each an entry until the number ends.
double readFraction(Calculator& calc);

// integer part -> digit | integer part digit
// The value of the digits from `s` (a digit) on, L * 10 + code - 48 from left to right in
// doubles; `s` is left after them. The code is added before 48 is taken off: in doubles that
// rounds differently from adding the digit's value.
inline double integerValue(const unsigned char*& s) {
  double integer = *s - '0';
  while (isDigit(*++s)) integer = integer * 10.0 + *s - 48;
  return integer;
}

double readExponent(Calculator& calc, int base, double value);

// real -> simple real [("e" | "E") ["+" | "-"] exponent]
// simple real -> integer part ["."] | integer part "." fraction part | "." fraction part
// Reads a number with its white space.
[[gnu::always_inline]] inline double readNumber(Calculator& calc) {
  const int base = calc.parser.depth;
  double value;
  if (!shift(calc)) return 0.0;
  const unsigned char* s = calc.parser.input;
  if (isDigit(*s)) {
    value = integerValue(s);
    calc.parser.input = s;
    if (*s == '.') {
      if (!shift(calc)) return 0.0;
      consumePlain(calc);
      if (isDigit(*calc.parser.input)) value += readFraction(calc);
    } else if (!emptyElement(calc)) {  // the absent "."
      return 0.0;
    }
  } else {
    consumePlain(calc);  // the "."
    if (!isDigit(*calc.parser.input)) [[unlikely]] {
      syntaxError(calc, true);
      return 0.0;
    }
    value = readFraction(calc);
  }
  if (stopped(calc)) return 0.0;
  holdEntries(calc, base, kReduced);
  // An e or E right after a number always begins its exponent.
  if (*calc.parser.input == 'e' || *calc.parser.input == 'E') [[unlikely]] {
    return readExponent(calc, base, value);
  }
  whiteSpace(calc);
  return value;
}

}  // namespace curvix
