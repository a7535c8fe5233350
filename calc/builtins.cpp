#include "calc/builtins.h"

#include <cmath>
#include <cstdint>

#include "calc/runtime.h"
#include "calc/symbol_table.h"

namespace curvix {

namespace {

// No function checks its domain: out-of-range arguments give the library's NaNs and infinities.
double callAcos(const double* a) {
  return std::acos(a[0]);
}
double callAsin(const double* a) {
  return std::asin(a[0]);
}
double callAtan(const double* a) {
  return std::atan(a[0]);
}
double callAtan2(const double* a) {
  return std::atan2(a[0], a[1]);
}
double callCos(const double* a) {
  return std::cos(a[0]);
}
double callCosh(const double* a) {
  return std::cosh(a[0]);
}
double callExp(const double* a) {
  return std::exp(a[0]);
}
double callFabs(const double* a) {
  return std::fabs(a[0]);
}
double callFmod(const double* a) {
  return std::fmod(a[0], a[1]);
}
double callLog(const double* a) {
  return std::log(a[0]);
}
double callLog10(const double* a) {
  return std::log10(a[0]);
}
double callSin(const double* a) {
  return std::sin(a[0]);
}
double callSinh(const double* a) {
  return std::sinh(a[0]);
}
double callSqrt(const double* a) {
  return std::sqrt(a[0]);
}
double callTan(const double* a) {
  return std::tan(a[0]);
}
double callTanh(const double* a) {
  return std::tanh(a[0]);
}

}  // namespace

// One row per function: its name, the number of arguments a call must pass, and the function.
// Sorted byte-wise by name, as the symbol table is.
constexpr BuiltinEntry builtinTable[kBuiltinCount] = {
    {"acos", 1, callAcos}, {"asin", 1, callAsin}, {"atan", 1, callAtan},   {"atan2", 2, callAtan2},
    {"cos", 1, callCos},   {"cosh", 1, callCosh}, {"exp", 1, callExp},     {"fabs", 1, callFabs},
    {"fmod", 2, callFmod}, {"log", 1, callLog},   {"log10", 1, callLog10}, {"sin", 1, callSin},
    {"sinh", 1, callSinh}, {"sqrt", 1, callSqrt}, {"tan", 1, callTan},     {"tanh", 1, callTanh},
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

double callBuiltin(Calculator& calc, int nameLength, int argumentCount) {
  const std::uint64_t key = nameKey(endName(calc, nameLength), nameLength);
  // The arguments are consumed whether or not the function exists and takes that many.
  const double* arguments = popArguments(calc, argumentCount);
  const int entry = kBuiltinSlots.entries[builtinSlot(key)];
  if (entry != 0 && kBuiltinKeys.keys[entry - 1] == key) {
    const BuiltinEntry& builtin = builtinTable[entry - 1];
    if (argumentCount == builtin.arity) [[likely]] {
      return builtin.handler(arguments);
    }
    setError(calc, "Wrong Number of Arguments");
    return 0.0;
  }
  setError(calc, "Unknown Function");
  return 0.0;
}

double power(double base, double exponent) {
  return std::pow(base, exponent);
}

}  // namespace curvix
