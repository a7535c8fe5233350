// curvix: the function plotter's desktop program. Without an argument the parameter sheets
// start at their defaults; `curvix FILE` starts with the sheets of the sheet file FILE.
#include <QApplication>
#include <QStringList>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/sheet_commands.h"
#include "curvix_version.h"
#include "platform/qt_printers.h"
#include "plotdata/param_sheet.h"

namespace curvix {

namespace {

constexpr const char kUsage[] =
    "Usage: curvix [FILE]\n"
    "The function plotter. With FILE, it starts with the sheets that the sheet file FILE\n"
    "holds; a FILE that does not exist yet is the file that Data > Save sheets writes.\n"
    "See curvix(1).\n"
    "  --version   prints the program's name and version\n"
    "  -h, --help  prints this text\n";

}  // namespace

}  // namespace curvix

using namespace curvix;

int main(int argc, char** argv) {
  // Answered before the application object, which needs a display that neither needs.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("curvix %s\n", kCurvixVersion);
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  QApplication app(argc, argv);
  // What is left once Qt has taken its own options.
  const QStringList arguments = QCoreApplication::arguments().mid(1);
  if (arguments.size() > 1 || (arguments.size() == 1 && arguments[0].startsWith('-'))) {
    const std::string what = arguments.size() > 1
                                 ? "more than one FILE given"
                                 : "unknown option \"" + arguments[0].toStdString() + "\"";
    std::fprintf(stderr, "curvix: %s\n\n%s", what.c_str(), kUsage);
    return 2;
  }
  // Qt takes the locale from the environment; tick labels and read-outs keep the decimal point.
  std::setlocale(LC_NUMERIC, "C");
  // The program ends when the main window is destroyed, not when its last window closes.
  app.setQuitOnLastWindowClosed(false);
  QtPrinters printerAccess;
  int code = 0;
  {
    // The run's sheets and calculators, which every window works on.
    const auto workspace = std::make_unique<Workspace>();
    ShellState shell(*workspace);
    MainWindow window(shell);
    window.usePrinters(&printerAccess);
    window.show();
    if (!arguments.isEmpty()) {
      openSheetsAtStart(shell, arguments[0].toLocal8Bit().constData());
    }
    code = app.exec();
  }
  return code;
}
