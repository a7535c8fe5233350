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

struct ErrorState {
  ParseStatus status = ParseStatus::Running;
  // The most recent report made through setError; null until the first report of the run.
  const char* message = nullptr;
  int line = 0;
  int column = 0;
};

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
