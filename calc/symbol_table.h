// The calculator's variables: up to 100 named doubles kept sorted by name, byte by byte as
// unsigned values, so that a lookup is a binary search and the read-out comes out in order.
// Names live in a fixed store, so creating a variable never allocates.
#pragma once

// A plotted text uses seven variables; the table's size is part of the language's limits
// ("Symbol Table Full" past it).
constexpr int kSymbolCapacity = 100;
// The longest name the character stack can hold, plus its NUL.
constexpr int kNameStoreSize = 1001;

struct SymbolEntry {
  const char* name;  // points into SymbolTable::names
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

// The insertion half of findOrInsert: `lo` is where the search ended.
double* insertVariable(SymbolTable& table, int lo, const char* name);

// Binary search for `name`; inserts it with 0.0 when absent and there is room. Yields the place
// of its value, or null when the name is new and the table is full (the caller reports that).
inline double* findOrInsert(SymbolTable& table, const char* name) {
  int lo = 0;
  int hi = table.count - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int order = compareNames(name, table.entries[mid].name);
    if (order == 0) return &table.entries[mid].value;
    if (order < 0) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  return insertVariable(table, lo, name);
}

// Forgets every entry; the spare variable stays.
void clearTable(SymbolTable& table);
