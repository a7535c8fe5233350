// curvix: the function plotter's desktop program. It takes no arguments; the parameter sheets
// start at their defaults and nothing is kept between runs.
#include <QApplication>
#include <clocale>

#include "app/main_window.h"
#include "platform/qt_printers.h"

int main(int argc, char** argv) {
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
