// The calculator's variables: up to 100 named doubles kept sorted by name, byte by byte as
// unsigned values, so that a lookup is a binary search and the read-out comes out in order.
// Names live in a fixed store, so creating a variable never allocates.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace curvix {

// A plotted text uses seven variables; the table's size is part of the language's limits
// ("Symbol Table Full" past it).
constexpr int kSymbolCapacity = 100;
// The longest name the character stack can hold, plus its NUL.
constexpr int kNameStoreSize = 1001;
// A name key holds this many leading characters.
constexpr int kKeyLength = 8;
// Slots of the recent-lookup guesses; a power of two, comfortably more than the names of a
// plotted text.
constexpr int kRecentBits = 6;
constexpr int kRecentSlots = 1 << kRecentBits;
static_assert(kSymbolCapacity <= 255, "an entry's index fits a recent-lookup slot");

// The bytes a name of each length below kKeyLength keeps of its key word; every longer name
// keeps all eight.
struct KeyMasks {
  std::uint64_t masks[kKeyLength + 1];
  constexpr KeyMasks() : masks() {
    for (int length = 0; length <= kKeyLength; ++length) {
      masks[length] = length == 0            ? 0
                      : length == kKeyLength ? ~std::uint64_t{0}
                                             : ~(~std::uint64_t{0} >> (8 * length));
    }
  }
};
constexpr KeyMasks kKeyMasks;

// The first eight characters of a name as one number whose order is the names' byte-wise
// order: the first character in the top byte, missing characters as zeros (a name holds no
// NUL, so a shorter name sorts before every longer one it begins). Formula names are short, so
// most comparisons end on the key alone. Reads kKeyLength bytes at `name` whatever `length`.
inline std::uint64_t nameKey(const char* name, int length) {
  std::uint64_t word;
  std::memcpy(&word, name, sizeof word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word & kKeyMasks.masks[length < kKeyLength ? length : kKeyLength];
}

struct SymbolEntry {
  std::uint64_t key;  // nameKey of `name`
  const char* name;   // points into SymbolTable::names
  double value;
};

struct SymbolTable {
  SymbolEntry entries[kSymbolCapacity];
  int count = 0;
  // One name slot per possible entry. Entries are only ever removed all at once, so the slot of
  // the n-th variable created since the last clear is slot n.
  char names[kSymbolCapacity][kNameStoreSize];
  // Handed out when the table is full; outlives every clear.
  double spareVariable = 0.0;
  // Where a short name was last found, by a hash of its key: a text written again and again
  // looks up the same names, so most lookups end on this guess. A guess is only trusted once
  // the entry's key is compared, so an insertion that moves entries, or a clear, only costs a
  // search.
  unsigned char recent[kRecentSlots] = {};
};

// Byte-wise as unsigned values, like strcmp; written out so that the short names of a formula
// compare without a library call.
inline int compareNames(const char* a, const char* b) {
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  while (*x == *y && *x != 0) {
    ++x;
    ++y;
  }
  return static_cast<int>(*x) - static_cast<int>(*y);
}

inline int recentSlot(std::uint64_t key) {
  // The characters sit in the key's top bytes; the rotation brings them under the multiplier's
  // low bits, whose product's top bits mix all of them.
  return static_cast<int>((std::rotr(key, 32) * 0x9e3779b97f4a7c15u) >> (64 - kRecentBits));
}

// The binary search of findOrInsert, for when the recent-lookup guess in `slot` missed.
double* searchVariable(SymbolTable& table, const char* name, int length, std::uint64_t key,
                       int slot);

// Finds `name` of `length` characters (with kKeyLength bytes readable at it, NUL-terminated
// unless shorter than that: a short name is known by its key, and copied by its length);
// inserts it with 0.0 when absent and there is room. Yields the place of its value, or null
// when the name is new and the table is full (the caller reports that).
inline double* findOrInsert(SymbolTable& table, const char* name, int length) {
  const std::uint64_t key = nameKey(name, length);
  const int slot = recentSlot(key);
  // Keys of names shorter than a key are unique, so a matching key is the name's entry.
  const int guess = table.recent[slot];
  if (length < kKeyLength && guess < table.count && table.entries[guess].key == key) {
    return &table.entries[guess].value;
  }
  return searchVariable(table, name, length, key, slot);
}

// Forgets every entry; the spare variable stays.
void clearTable(SymbolTable& table);

}  // namespace curvix
