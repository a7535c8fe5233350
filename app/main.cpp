// curvix: the function plotter's desktop program. It takes no arguments but --version and
// --help; the parameter sheets start at their defaults and nothing is kept between runs.
#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "app/main_window.h"
#include "curvix_version.h"
#include "platform/qt_printers.h"

namespace {

constexpr const char kUsage[] =
    "Usage: curvix\n"
    "The function plotter's window; see curvix(1).\n"
    "  --version   print the program's name and version\n"
    "  -h, --help  print this text\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before Qt starts, so that neither needs a display.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("curvix %s\n", kCurvixVersion);
    return 0;
  }
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  QApplication app(argc, argv);
  // Qt takes the locale from the environment; tick labels and read-outs keep the decimal point.
  std::setlocale(LC_NUMERIC, "C");
  // The program ends when the main window is destroyed, not when its last window closes.
  app.setQuitOnLastWindowClosed(false);
  QtPrinters printerAccess;
  setPrinters(&printerAccess);
  int code = 0;
  {
    MainWindow window;
    window.show();
    code = app.exec();
  }
  setPrinters(nullptr);
  return code;
}
