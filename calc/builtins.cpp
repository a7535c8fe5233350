#include "calc/builtins.h"

#include <cmath>

#include "calc/runtime.h"
#include "calc/symbol_table.h"

namespace {

// No function checks its domain: out-of-range arguments give the library's NaNs and infinities.
bool countIs(int count, int expected) {
  if (count == expected) return true;
  setError("Wrong Number of Arguments");
  return false;
}

double callAcos(int n, const double* a) {
  return countIs(n, 1) ? std::acos(a[0]) : 0.0;
}
double callAsin(int n, const double* a) {
  return countIs(n, 1) ? std::asin(a[0]) : 0.0;
}
double callAtan(int n, const double* a) {
  return countIs(n, 1) ? std::atan(a[0]) : 0.0;
}
double callAtan2(int n, const double* a) {
  return countIs(n, 2) ? std::atan2(a[0], a[1]) : 0.0;
}
double callCos(int n, const double* a) {
  return countIs(n, 1) ? std::cos(a[0]) : 0.0;
}
double callCosh(int n, const double* a) {
  return countIs(n, 1) ? std::cosh(a[0]) : 0.0;
}
double callExp(int n, const double* a) {
  return countIs(n, 1) ? std::exp(a[0]) : 0.0;
}
double callFabs(int n, const double* a) {
  return countIs(n, 1) ? std::fabs(a[0]) : 0.0;
}
double callFmod(int n, const double* a) {
  return countIs(n, 2) ? std::fmod(a[0], a[1]) : 0.0;
}
double callLog(int n, const double* a) {
  return countIs(n, 1) ? std::log(a[0]) : 0.0;
}
double callLog10(int n, const double* a) {
  return countIs(n, 1) ? std::log10(a[0]) : 0.0;
}
double callSin(int n, const double* a) {
  return countIs(n, 1) ? std::sin(a[0]) : 0.0;
}
double callSinh(int n, const double* a) {
  return countIs(n, 1) ? std::sinh(a[0]) : 0.0;
}
double callSqrt(int n, const double* a) {
  return countIs(n, 1) ? std::sqrt(a[0]) : 0.0;
}
double callTan(int n, const double* a) {
  return countIs(n, 1) ? std::tan(a[0]) : 0.0;
}
double callTanh(int n, const double* a) {
  return countIs(n, 1) ? std::tanh(a[0]) : 0.0;
}

}  // namespace

// Sorted byte-wise by name: callBuiltin's binary search depends on it.
const BuiltinEntry builtinTable[kBuiltinCount] = {
    {"acos", callAcos}, {"asin", callAsin}, {"atan", callAtan},   {"atan2", callAtan2},
    {"cos", callCos},   {"cosh", callCosh}, {"exp", callExp},     {"fabs", callFabs},
    {"fmod", callFmod}, {"log", callLog},   {"log10", callLog10}, {"sin", callSin},
    {"sinh", callSinh}, {"sqrt", callSqrt}, {"tan", callTan},     {"tanh", callTanh},
};

double callBuiltin(int nameLength, int argumentCount) {
  const char* name = endName(nameLength);
  // The arguments are consumed whether or not the function exists.
  const double* arguments = popArguments(argumentCount);
  int lo = 0;
  int hi = kBuiltinCount - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int order = compareNames(name, builtinTable[mid].name);
    if (order == 0) return builtinTable[mid].handler(argumentCount, arguments);
    if (order < 0) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  setError("Unknown Function");
  return 0.0;
}

double power(double base, double exponent) {
  return std::pow(base, exponent);
}
