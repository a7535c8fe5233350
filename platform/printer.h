// The default printer and a one-page print job on it.
#pragma once

#include "platform/draw_target.h"

class PrintJob {
 public:
  virtual ~PrintJob() = default;
  virtual DrawTarget& target() = 0;
  virtual Size pageSize() = 0;  // HORZRES, VERTRES in printer dots
  // Ends the page and the document; false when the job could not be completed.
  virtual bool finish() = 0;
};

class Printers {
 public:
  virtual ~Printers() = default;
  // Copies the default printer's name into buffer; false when there is no default printer.
  virtual bool defaultPrinterName(char* buffer, int size) = 0;
  // Opens a document with one page on the named printer; null when it cannot be opened.
  virtual PrintJob* startJob(const char* printerName) = 0;
};

// The process-wide printer access the program installs at start-up; null means none.
Printers* printers();
void setPrinters(Printers* access);
