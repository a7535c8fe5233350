// The state the parser keeps while it reads one text, and the token-level reading it is built
// on: character classes, the position, the two stack checks, white space, names and numbers.
// Internal to calc/: the grammar rules in parser.cpp and the token readers in tokens.cpp share it.
#pragma once

#include "calc/runtime.h"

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
  char messageBuffer[32] = {};
};

// The one parse in progress.
extern ParserState theParser;

inline bool stopped() {
  return theCalculator.error.status != ParseStatus::Running;
}

// Consumes one character of white space or a comment, keeping the line.
inline void consume() {
  if (*theParser.input++ == '\n') {
    ++theParser.line;
    theParser.lineStart = theParser.input;
  }
}

// Consumes a character known not to be a newline.
inline void consumePlain() {
  ++theParser.input;
}

// The column of the first character not yet consumed.
int currentColumn();

// Ends the parse with the overflow line on the standard error stream.
void overflow();

// Makes room for the token at the input; the caller consumes it.
inline bool shift() {
  if (theParser.depth == kStackEntries) {
    overflow();
    return false;
  }
  ++theParser.depth;
  theParser.saved = 0;
  return true;
}

// Recognizes an absent optional part; the caller sets the depth it leaves.
inline bool emptyElement() {
  ++theParser.saved;
  if (theParser.depth + theParser.saved > kStackEntries - 1) {
    overflow();
    return false;
  }
  return true;
}

// Ends the parse with a syntax error at the character not yet consumed. Only right after a "."
// that begins a number and after the sign of an exponent is a digit the one thing that fits.
void syntaxError(bool onlyDigitFits);

// Whether white space begins at `s`: a blank, a newline or a comment opener.
inline bool startsWhiteSpace(const unsigned char* s) {
  return hasClass(s[0], kMaybeWhiteSpace) && (s[0] != '/' || s[1] == '*' || s[1] == '/');
}

// Reads the white space that begins at the input.
void presentWhiteSpace();

// The rest of a run of white space, from a character that begins white space other than a
// space.
void restOfWhiteSpace();

// The white space after a token, empty or not. Most tokens are followed by a printable
// character that begins no comment, which the class table tells in one lookup; next come
// plain spaces, read here without a call.
inline void whiteSpace() {
  const unsigned char* s = theParser.input;
  if (!hasClass(*s, kMaybeWhiteSpace)) {
    emptyElement();
  } else if (*s == ' ' && theParser.depth != kStackEntries) {
    theParser.saved = 0;
    do ++s;
    while (*s == ' ');
    theParser.input = s;
    if (startsWhiteSpace(s)) restOfWhiteSpace();
  } else if (startsWhiteSpace(s)) {
    presentWhiteSpace();
  } else {
    emptyElement();
  }
}

// The text's leading white space, which stays an entry of its own.
inline void leadingWhiteSpace() {
  whiteSpace();
}

// Consumes a one- or two-character token with its white space.
inline bool shiftToken(int length) {
  if (!shift()) return false;
  theParser.input += length;
  whiteSpace();
  return !stopped();
}

// readName for a name that finds the parser stack or the character stack full: it stops where
// the pushes one by one would.
int readNameAtLimit();

// name -> letter | name (letter | digit)
// Reads a name with its white space, each character pushed as it is read, and leaves them as
// one entry; yields its length, or 0 when the parse stopped.
inline int readName() {
  CharacterStack& stack = theCalculator.names;
  const unsigned char* start = theParser.input;
  if (theParser.depth == kStackEntries) return readNameAtLimit();
  // Copied while it is scanned, as far as the character stack has room.
  const int room = kCharacterCapacity - stack.cursor;
  char* const out = stack.chars + stack.cursor;
  int length = 0;
  do {
    if (length == room) return readNameAtLimit();
    out[length] = static_cast<char>(start[length]);
    ++length;
  } while (hasClass(start[length], kNameCharacter));
  ++theParser.depth;
  theParser.saved = 0;
  stack.cursor += length;
  theParser.input = start + length;
  whiteSpace();
  return stopped() ? 0 : length;
}

// Reads a number of any form with its white space.
double readAnyNumber();

// Reads a number with its white space. A plain integer, the common case, is read here; any
// other form is read again from its start by readAnyNumber, this reading having changed nothing.
inline double readNumber() {
  const unsigned char* s = theParser.input;
  if (isDigit(*s) && theParser.depth != kStackEntries) {
    // As readAnyNumber computes it.
    double integer = *s - '0';
    while (isDigit(*++s)) integer = integer * 10.0 + *s - 48;
    if (*s != '.' && *s != 'e' && *s != 'E') {
      ++theParser.depth;
      theParser.saved = 0;
      theParser.input = s;
      if (!emptyElement()) return 0.0;  // the absent "."
      whiteSpace();
      return integer;
    }
  }
  return readAnyNumber();
}
