#include "calc/symbol_table.h"

#include <cstring>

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

void clearTable(SymbolTable& table) {
  table.count = 0;
}
