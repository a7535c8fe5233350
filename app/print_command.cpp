#include "app/print_command.h"

#include <cstring>
#include <memory>

#include "render/device.h"

namespace curvix {

namespace {

// The printer entry is cut at its first comma (name, driver, port) and to 99 characters.
constexpr int kPrinterNameSize = 100;

// The default printer entry up to its first comma; false when there is none.
bool defaultPrinter(Printers* printers, char (&name)[kPrinterNameSize]) {
  if (!printers || !printers->defaultPrinterName(name, kPrinterNameSize)) return false;
  name[kPrinterNameSize - 1] = '\0';
  if (char* comma = std::strchr(name, ',')) *comma = '\0';
  return true;
}

}  // namespace

PrintEnd printPlot(PlotSurface& surface, Window& window, Printers* printers, PlotRequest request) {
  char name[kPrinterNameSize] = {};
  // Looked up before anything is taken or drawn, so that the note is the whole answer.
  if (!defaultPrinter(printers, name)) {
    window.showNote("No default printer is set up", "Note");
    return PrintEnd::NoteOnly;
  }
  request.medium = Medium::Printer;
  request.page = nullptr;
  if (!window.askYesNo(name, "Shall we print to ")) {
    // Declined: the plot, laid out as on paper, goes onto the window.
    plotGraphs(surface, request);
    return PrintEnd::Plotted;
  }
  request.colour = window.askYesNo("Colour ?", "Notice") ? Colour::Full : Colour::BlackAndWhite;
  std::unique_ptr<PrintJob> job = printers->startJob(name);
  if (!job) {
    // The window is cleared as for any plot, and the note is then the whole answer.
    clearWindow(surface);
    window.showNote("The printer could not be opened; nothing was printed", "Note");
    return PrintEnd::NoteOnly;
  }
  request.page = job.get();
  plotGraphs(surface, request);
  const bool printed = job->finish();
  job.reset();
  if (printed) {
    window.showNote("Printing is Finished", "Note");
  } else {
    window.showNote("The printer could not finish the page; it may not have been printed", "Note");
  }
  return PrintEnd::Plotted;
}

}  // namespace curvix
