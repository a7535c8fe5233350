// Printing over Qt's print support: the default printer is the one Qt reports (on Linux CUPS's
// default destination), and a job is one page at the printer's full resolution, drawn by a
// QPainter on the QPrinter.
#pragma once

#include <QPainter>
#include <QPrinter>
#include <memory>

#include "platform/printer.h"
#include "platform/qt_image_target.h"

namespace curvix {

class QtPrintJob : public PrintJob {
 public:
  explicit QtPrintJob(const char* printerName);
  ~QtPrintJob() override;

  // False when the printer could not be opened; such a job draws nothing.
  bool started() const { return started_; }

  DrawTarget& target() override { return *target_; }
  Size pageSize() override;
  bool finish() override;

 private:
  QPrinter printer_;
  QPainter painter_;
  std::unique_ptr<QtPainterTarget> target_;
  bool started_ = false;
  bool finished_ = false;
};

class QtPrinters : public Printers {
 public:
  bool defaultPrinterName(char* buffer, int size) override;
  std::unique_ptr<PrintJob> startJob(const char* printerName) override;
};

}  // namespace curvix
