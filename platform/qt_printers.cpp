/*
 * Turns a printer name into a one-page job: startJob opens printer and painter together, the
 * caller draws through target(), and finish() closes the page and reports the outcome.
 */
#include "platform/qt_printers.h"

#include <QPrinterInfo>
#include <cstring>

namespace curvix {

QtPrintJob::QtPrintJob(const char* printerName) : printer_(QPrinter::HighResolution) {
  printer_.setPrinterName(QString::fromUtf8(printerName));
  // The plot decides between colour and black and white itself; the printer must not grey it.
  printer_.setColorMode(QPrinter::Color);
  printer_.setDocName(QString());
  // Qt ignores a name it doesn't know, so comparing names keeps the page off another printer.
  if (printer_.isValid() && printer_.outputFormat() == QPrinter::NativeFormat &&
      printer_.printerName() == QString::fromUtf8(printerName)) {
    started_ = painter_.begin(&printer_);
  }
  // Built even when begin() did not run, so target() is never null.
  target_ =
      std::make_unique<QtPainterTarget>(&painter_, printer_.logicalDpiX(), printer_.logicalDpiY());
}

QtPrintJob::~QtPrintJob() {
  // A job dropped without finishing is abandoned, not printed.
  if (started_ && !finished_) {
    // Must precede end(), which would otherwise complete the job.
    printer_.abort();
    painter_.end();
  }
}

Size QtPrintJob::pageSize() {
  return Size{printer_.width(), printer_.height()};
}

bool QtPrintJob::finish() {
  if (!started_ || finished_) return false;
  // Set before end(), so even a failed job is neither ended twice nor aborted by the destructor.
  finished_ = true;
  const bool ended = painter_.end();
  return ended && printer_.printerState() != QPrinter::Error &&
         printer_.printerState() != QPrinter::Aborted;
}

bool QtPrinters::defaultPrinterName(char* buffer, int size) {
  if (size <= 0) return false;
  const QByteArray name = QPrinterInfo::defaultPrinterName().toUtf8();
  if (name.isEmpty()) return false;
  // With size 8, a 12-byte name keeps 7 bytes plus the terminator.
  const int length = int(qMin<qsizetype>(name.size(), size - 1));
  std::memcpy(buffer, name.constData(), length);
  buffer[length] = '\0';
  return true;
}

std::unique_ptr<PrintJob> QtPrinters::startJob(const char* printerName) {
  auto job = std::make_unique<QtPrintJob>(printerName);
  if (!job->started()) return nullptr;
  return job;
}

}  // namespace curvix
