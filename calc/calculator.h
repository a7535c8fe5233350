// The one calculator of the process: a symbol table of named doubles, the stacks the parser
// works on while it reads a text, and the error state of the last evaluation. Formula texts are
// evaluated while they are parsed; nothing is compiled or cached.
#pragma once

#include <cstdint>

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

// Evaluates one statement text (NUL-terminated). Yields 0 when the text was accepted and
// evaluated to its end, 1 otherwise. Variables persist from one text to the next.
int evaluateText(const char* text);
// The same for a text whose `length` (the characters before its NUL) the caller knows.
int evaluateText(const char* text, int length);

// Empties the symbol table; the stacks, the spare variable and the error state stay.
void clearVariables();

// Read-out of the symbol table, in its sorted order (index 0 to variableCount() - 1).
int variableCount();
const char* variableName(int index);
double variableValue(int index);

const ErrorState& errorState();
