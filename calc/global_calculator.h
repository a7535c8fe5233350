// A process-wide calculator for the code that does not own one yet: render/, app/, their tests
// and benchmark. Everything else owns its calculators and passes them; these forwarding
// functions go away once the plotter's main owns its calculator and passes it down.
#pragma once

#include "calc/calculator.h"

// The calculator the plots evaluate on.
Calculator& globalCalculator();
// The calculator of the data window's line checks, kept apart so that a check never changes
// what the plots evaluate.
Calculator& lineCheckCalculator();

// The functions of calculator.h on globalCalculator().
int evaluateText(const char* text);
int evaluateText(const char* text, int length);
void clearVariables();
int variableCount();
const char* variableName(int index);
double variableValue(int index);
const ErrorState& errorState();
