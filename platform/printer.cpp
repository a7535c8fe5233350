/*
 * Holds one process-wide Printers pointer, null until set, never deleted here.
 */
#include "platform/printer.h"

namespace {
Printers* installedPrinters = nullptr;
}

Printers* printers() {
  return installedPrinters;
}
void setPrinters(Printers* access) {
  installedPrinters = access;
}
