// The sixteen built-in functions a formula may call, in a table sorted like the symbol table and
// found by a hash of their names, and the power operation behind "**" and a number's exponent.
#pragma once

// Takes the number of arguments written in the call and the first of them (the others follow).
using BuiltinHandler = double (*)(int count, const double* arguments);

struct BuiltinEntry {
  const char* name;
  BuiltinHandler handler;
};

constexpr int kBuiltinCount = 16;
extern const BuiltinEntry builtinTable[kBuiltinCount];

// The value of a call whose name of `nameLength` characters was just read and whose
// `argumentCount` arguments were pushed; 0.0 with a report for an unknown name or a wrong count.
double callBuiltin(int nameLength, int argumentCount);

double power(double base, double exponent);
