// The sixteen built-in functions a formula may call, in a table sorted like the symbol table and
// found by a hash of their names, and the power operation behind "**" and a number's exponent.
#pragma once

#include "calc/calculator.h"

namespace curvix {

// Takes the first of the call's arguments (the others follow), as many as the entry's arity.
using BuiltinHandler = double (*)(const double* arguments);

struct BuiltinEntry {
  const char* name;
  int arity;  // the number of arguments a call must have
  BuiltinHandler handler;
};

constexpr int kBuiltinCount = 16;
extern const BuiltinEntry builtinTable[kBuiltinCount];

// The value of a call whose name of `nameLength` characters was just read and whose
// `argumentCount` arguments were pushed; 0.0 with a report for an unknown name or a wrong count.
double callBuiltin(Calculator& calc, int nameLength, int argumentCount);

double power(double base, double exponent);

}  // namespace curvix
