// The calculator: a symbol table of named doubles, the stacks the parser works on while it reads
// a text, the parser's place in it and the error state of the last evaluation. Formula texts are
// evaluated while they are parsed; nothing is compiled or cached. Callers own their calculators
// and pass them; one is about 105 KB, so it lives in static storage or on the heap.
#pragma once

#include <cstdint>

#include "calc/stacks.h"
#include "calc/symbol_table.h"

namespace curvix {

enum class ParseStatus : std::uint8_t {
  Running = 0,
  Accepted = 1,
  SyntaxError = 2,
  ParserStackOverflow = 4,
  SemanticError = 5,
};

// Where the parser ran out of stack entries. The calculator prints nothing: a program that
// shows an overflow the way the calculator's programs always have writes kOverflowLineFormat
// with this line and column to standard error.
struct OverflowPlace {
  int line = 0;
  int column = 0;
};

// printf format of the overflow line; the two numbers are OverflowPlace's line and column.
inline constexpr char kOverflowLineFormat[] = "\nParser stack overflow, line %d, column %d\n";

struct ErrorState {
  ParseStatus status = ParseStatus::Running;
  // The most recent report made through setError; null until the first report of the run.
  const char* message = nullptr;
  int line = 0;
  int column = 0;
  // The place of the latest overflow: the current text's while `status` is ParserStackOverflow.
  // An overflow is not a report, so it leaves the message and its position as they were.
  OverflowPlace overflow;
};

// Whether the latest text ended in a parser stack overflow, whose line a program may print.
inline bool overflowLineDue(const ErrorState& error) {
  return error.status == ParseStatus::ParserStackOverflow;
}

// The parser's place in the text it reads. Only the parser reads or changes it; it is part of
// the calculator so that a calculator is one object its owner can hold.
struct ParserState {
  const unsigned char* input = nullptr;  // the first character not yet consumed
  // Just past the text's NUL. Eight characters from a position at least eight before it are
  // the text's, so a run of digits can be scanned a word at a time up to there.
  const unsigned char* end = nullptr;
  int line = 0;
  // The column of the text's end (its NUL, the character before `end`) as the current line counts
  // it, were every character from `input` on plain: the column of `input` is this less the
  // characters between them. Newlines, tabs, form feeds and carriage returns, which only white
  // space consumes, adjust it, so the per-character work of the parse stays moving `input`.
  // Once a parse is over, `input` is null (the text may be gone) and this is the column where
  // the parse stopped; before the first parse, the first column.
  int endColumn = 1;
  int depth = 0;                // stack entries in use
  int saved = 0;                // empty elements recognized since the last consumed character
  char messageBuffer[32] = {};  // the text of the latest syntax error's message
};

struct Calculator {
  // The parse in progress, or where the last one stopped.
  ParserState parser;
  // The outcome of the latest text and the latest report.
  ErrorState error;
  // The characters of the names still to be used and the arguments of the calls still being
  // read; both empty at the start of every text.
  CharacterStack names;
  ArgumentStack arguments;
  // The variables, which persist from one text to the next.
  SymbolTable symbols;
  // Called as each overflow is recorded, for a program that shows every one the moment it
  // happens (curvix-render, as the calculator's line always went out); null for none.
  void (*onOverflow)(const ErrorState& error) = nullptr;
};

// Evaluates one statement text (NUL-terminated; null reads as the empty text) on `calculator`.
// Yields 0 when the text was accepted and evaluated to its end, 1 otherwise. Variables persist
// from one text to the next.
int evaluateText(Calculator& calculator, const char* text);
// The same for a text whose `length` (the characters before its NUL) the caller knows.
int evaluateText(Calculator& calculator, const char* text, int length);

// Empties the symbol table; the stacks, the spare variable and the error state stay.
void clearVariables(Calculator& calculator);

// Read-out of the symbol table, in its sorted order (index 0 to variableCount() - 1). Inline:
// the sampler reads the last value after every sample.
inline int variableCount(const Calculator& calculator) {
  return calculator.symbols.count;
}
inline const char* variableName(const Calculator& calculator, int index) {
  return calculator.symbols.entries[index].name;
}
inline double variableValue(const Calculator& calculator, int index) {
  return calculator.symbols.entries[index].value;
}

inline const ErrorState& errorState(const Calculator& calculator) {
  return calculator.error;
}

}  // namespace curvix
