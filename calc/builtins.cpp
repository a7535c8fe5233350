#include "calc/builtins.h"

#include <cmath>
#include <cstdint>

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

// Sorted byte-wise by name, as the symbol table is.
constexpr BuiltinEntry builtinTable[kBuiltinCount] = {
    {"acos", callAcos}, {"asin", callAsin}, {"atan", callAtan},   {"atan2", callAtan2},
    {"cos", callCos},   {"cosh", callCosh}, {"exp", callExp},     {"fabs", callFabs},
    {"fmod", callFmod}, {"log", callLog},   {"log10", callLog10}, {"sin", callSin},
    {"sinh", callSinh}, {"sqrt", callSqrt}, {"tan", callTan},     {"tanh", callTanh},
};

namespace {

// nameKey of every built-in name, in the table's order (and so ascending). Every name is shorter
// than a key, so equal keys mean equal names.
struct BuiltinKeys {
  std::uint64_t keys[kBuiltinCount];
  constexpr BuiltinKeys() : keys() {
    for (int i = 0; i < kBuiltinCount; ++i) {
      const char* name = builtinTable[i].name;
      std::uint64_t key = 0;
      for (int k = 0; k < kKeyLength; ++k) {
        key = key << 8 | static_cast<unsigned char>(*name);
        if (*name != 0) ++name;
      }
      keys[i] = key;
    }
  }
};
constexpr BuiltinKeys kBuiltinKeys;
// Ascending, and each with a zero last byte (a name shorter than a key).
static_assert([] {
  for (int i = 0; i < kBuiltinCount; ++i) {
    if ((kBuiltinKeys.keys[i] & 0xff) != 0) return false;
    if (i > 0 && kBuiltinKeys.keys[i - 1] >= kBuiltinKeys.keys[i]) return false;
  }
  return true;
}());

// The built-in names by a multiplicative hash of their keys into 32 slots, collision-free for
// these sixteen names (checked below): a call finds its one candidate at once, and a matching
// key means the same name.
constexpr std::uint64_t kBuiltinHash = 0x2adf559a11cbc289u;
constexpr int kBuiltinSlotBits = 5;
constexpr int builtinSlot(std::uint64_t key) {
  return static_cast<int>((key * kBuiltinHash) >> (64 - kBuiltinSlotBits));
}
struct BuiltinSlots {
  // Index + 1 of the entry in each slot; 0 for none.
  std::uint8_t entries[1 << kBuiltinSlotBits];
  bool collisionFree = true;
  constexpr BuiltinSlots() : entries() {
    for (int i = 0; i < kBuiltinCount; ++i) {
      std::uint8_t& slot = entries[builtinSlot(kBuiltinKeys.keys[i])];
      if (slot != 0) collisionFree = false;
      slot = static_cast<std::uint8_t>(i + 1);
    }
  }
};
constexpr BuiltinSlots kBuiltinSlots;
static_assert(kBuiltinSlots.collisionFree, "every built-in name has a slot of its own");

}  // namespace

double callBuiltin(int nameLength, int argumentCount) {
  const std::uint64_t key = nameKey(endName(nameLength), nameLength);
  // The arguments are consumed whether or not the function exists.
  const double* arguments = popArguments(argumentCount);
  const int entry = kBuiltinSlots.entries[builtinSlot(key)];
  if (entry != 0 && kBuiltinKeys.keys[entry - 1] == key) {
    return builtinTable[entry - 1].handler(argumentCount, arguments);
  }
  setError("Unknown Function");
  return 0.0;
}

double power(double base, double exponent) {
  return std::pow(base, exponent);
}
