// The parser of the formula language. It reads a text once, character by character, and runs
// each grammar rule's action the moment the rule is recognized, so the text is evaluated while
// it is parsed. Its stack budget is fixed; the first syntax error ends the parse.
#pragma once

#include "calc/calculator.h"

namespace curvix {

// Parses and evaluates `text`, `length` characters and a NUL, leaving the outcome in the
// calculator's status. An accepted parse lets go of the text; after any other, endParse()
// (parser_state.h) does, so that nothing looks at the text once the caller has its result.
void parseText(Calculator& calc, const char* text, int length);

// The position of the first character not yet consumed, counted from 1; after a parse, where it
// stopped.
int parserLine(const Calculator& calc);
int parserColumn(const Calculator& calc);

}  // namespace curvix
