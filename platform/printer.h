// The default printer and a one-page print job on it: what printing a plot needs of the
// platform, kept apart from the toolkit that carries it.
#pragma once

#include <memory>

#include "platform/draw_target.h"

namespace curvix {

// One document of one page, opened when the job is made. Drawing on target() goes onto the page.
class PrintJob {
 public:
  virtual ~PrintJob() = default;  // a job destroyed without finish() is abandoned
  virtual DrawTarget& target() = 0;
  virtual Size pageSize() = 0;  // HORZRES, VERTRES in printer dots
  // Ends the page and the document; false when the job could not be completed.
  virtual bool finish() = 0;
};

class Printers {
 public:
  virtual ~Printers() = default;
  // Copies the default printer's name into buffer (at most size - 1 characters and a
  // terminating zero); false when there is no default printer.
  virtual bool defaultPrinterName(char* buffer, int size) = 0;
  // Opens a document with one page on the named printer; null when it cannot be opened.
  virtual std::unique_ptr<PrintJob> startJob(const char* printerName) = 0;
};

}  // namespace curvix
