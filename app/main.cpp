// curvix: the function plotter's desktop program. Without an argument the parameter sheets
// start at their defaults; `curvix FILE` starts with the sheets of the sheet file FILE.
#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_window.h"
#include "app/program_identity.h"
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

// The options that the application object takes for Qt, with one dash or two, on some
// platform or other (xcb takes -display, -name, -visual, -geometry, -title and -icon); the
// command line is read before the application object is made, which needs a display, and these
// are left to it. Where Qt does not take one of them after all, what it leaves is read again.
//   Value::None          a switch ("-reverse")
//   Value::Next          the next argument is the option's value ("-platform offscreen")
//   Value::NextOrInline  that, or the value after "=" in the same argument ("-style=fusion")
enum class Value { None, Next, NextOrInline };
struct QtOption {
  const char* name;
  Value value;
};
constexpr QtOption kQtOptions[] = {
    {"platform", Value::Next},
    {"platformpluginpath", Value::Next},
    {"platformtheme", Value::Next},
    {"plugin", Value::Next},
    {"qwindowgeometry", Value::Next},
    {"qwindowicon", Value::Next},
    {"qwindowtitle", Value::Next},
    {"session", Value::Next},
    {"display", Value::Next},
    {"name", Value::Next},
    {"visual", Value::Next},
    {"geometry", Value::Next},
    {"title", Value::Next},
    {"icon", Value::Next},
    {"qmljsdebugger", Value::NextOrInline},
    {"style", Value::NextOrInline},
    {"stylesheet", Value::NextOrInline},
    {"reverse", Value::None},
    {"widgetcount", Value::None},
    {"testability", Value::None},
    {"qdevel", Value::None},
    {"nograb", Value::None},
    {"dograb", Value::None},
};

// The option of kQtOptions that `argument` is, or null.
const QtOption* qtOption(std::string_view argument) {
  if (argument.size() < 2 || argument[0] != '-') return nullptr;
  argument.remove_prefix(argument[1] == '-' ? 2 : 1);
  for (const QtOption& option : kQtOptions) {
    if (argument == option.name) return &option;
    const std::size_t length = std::strlen(option.name);
    if (option.value == Value::NextOrInline && argument.size() > length &&
        argument[length] == '=' && argument.substr(0, length) == option.name) {
      return &option;
    }
  }
  return nullptr;
}

// What the program takes from its command line besides Qt's options: FILE at most. Nothing when
// that is all, else the message that refuses the line.
std::optional<std::string> commandLineFault(const std::vector<std::string>& left) {
  if (left.size() > 1) return "more than one FILE given";
  if (left.size() == 1 && !left[0].empty() && left[0][0] == '-') {
    return "unknown option \"" + left[0] + "\"";
  }
  return std::nullopt;
}

// The arguments that are none of Qt's options or their values.
std::vector<std::string> withoutQtOptions(int argc, char** argv) {
  std::vector<std::string> left;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const QtOption* option = qtOption(argument);
    if (!option) {
      left.emplace_back(argument);
      continue;
    }
    const bool inlined = argument.find('=') != std::string_view::npos;
    if (option->value != Value::None && !inlined && i + 1 < argc) ++i;
  }
  return left;
}

// The exit status of a command line the program cannot use, after its message and the usage.
int refused(const std::string& what) {
  std::fprintf(stderr, "curvix: %s\n\n%s", what.c_str(), kUsage);
  return 2;
}

// Qt's messages while the application object is made are held back: when no display can be
// opened, Qt explains in several lines and aborts, and the program says so in one line and exits
// 1 instead. Once the object is made, they go out as they would have. The handler takes no
// arguments, hence the program's own holder.
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};
std::vector<HeldMessage> heldMessages;

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fputs("curvix: cannot open the display; set DISPLAY or run under a desktop session\n",
               stderr);
    std::_Exit(1);
  }
  heldMessages.push_back(HeldMessage{type, QByteArray(context.category), text});
}

void releaseMessages(QtMessageHandler previous) {
  qInstallMessageHandler(previous);
  for (const HeldMessage& message : heldMessages) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
    previous(message.type, context, message.text);
  }
  heldMessages.clear();
}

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
  if (const auto fault = commandLineFault(withoutQtOptions(argc, argv))) return refused(*fault);
  const QtMessageHandler previous = qInstallMessageHandler(holdMessage);
  QApplication app(argc, argv);
  releaseMessages(previous);
  // What is left once Qt has taken its own options on this platform.
  const QStringList arguments = QCoreApplication::arguments().mid(1);
  std::vector<std::string> left;
  for (const QString& argument : arguments) left.push_back(argument.toStdString());
  if (const auto fault = commandLineFault(left)) return refused(*fault);
  setProgramIdentity();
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
