#include "calc/symbol_table.h"

#include <cstring>

namespace curvix {

namespace {

// Inserts `name` at `lo`, where the search ended.
double* insertVariable(SymbolTable& table, int lo, const char* name, int length,
                       std::uint64_t key) {
  // The fullness test comes after the search: an existing name is found also in a full table.
  if (table.count == kSymbolCapacity) return nullptr;
  std::size_t size = static_cast<std::size_t>(length);
  if (size >= kNameStoreSize) size = kNameStoreSize - 1;
  char* slot = table.names[table.count];
  std::memcpy(slot, name, size);
  slot[size] = '\0';
  std::memmove(&table.entries[lo + 1], &table.entries[lo],
               sizeof(SymbolEntry) * static_cast<std::size_t>(table.count - lo));
  table.entries[lo] = SymbolEntry{key, slot, 0.0};
  ++table.count;
  return &table.entries[lo].value;
}

}  // namespace

double* searchVariable(SymbolTable& table, const char* name, int length, std::uint64_t key,
                       int slot) {
  int lo = 0;
  int hi = table.count - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    const SymbolEntry& entry = table.entries[mid];
    int order;
    if (key != entry.key) {
      order = key < entry.key ? -1 : 1;
    } else if (length < kKeyLength) {
      table.recent[slot] = static_cast<unsigned char>(mid);
      return &table.entries[mid].value;
    } else {
      // Both names are at least kKeyLength long and share that much.
      order = compareNames(name + kKeyLength, entry.name + kKeyLength);
      if (order == 0) return &table.entries[mid].value;
    }
    if (order < 0) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  double* place = insertVariable(table, lo, name, length, key);
  if (place != nullptr) table.recent[slot] = static_cast<unsigned char>(lo);
  return place;
}

void clearTable(SymbolTable& table) {
  table.count = 0;
}

}  // namespace curvix
