// curvix-render: what the plot window shows after a click, drawn without a display into a PNG
// image, an SVG drawing or a PDF page, on the default sheets (or a sheet file's) with the rows
// given on the command line changed; optionally the read-out after one mouse move, and a trace of
// every drawing operation on standard output.
#include <unistd.h>

#include <QGuiApplication>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "curvix_version.h"
#include "plotdata/param_sheet.h"
#include "render/device.h"
#include "render/plot_driver.h"
#include "render/plot_progress.h"
#include "render/plot_surface.h"
#include "tools/render_fonts.h"
#include "tools/render_options.h"
#include "tools/render_window.h"
#include "tools/terminal_progress.h"

namespace {

constexpr const char kUsage[] =
    "Usage: curvix-render [--size WxH] [--sheets FILE] [--fdata NAME=VALUE]...\n"
    "                     [--gdata NAME=VALUE]... [--mouse X,Y] [--trace] [--format png|svg|pdf]\n"
    "                     OUT\n"
    "Draws what the plot window shows after a click into OUT, without a display: a PNG image,\n"
    "an SVG drawing or a one-page PDF, by OUT's extension (.png, .svg, .pdf, in any case).\n"
    "  --size WxH          client area in pixels, each side 1 to 16384 (default 640x480);\n"
    "                      SVG and PDF are drawn at 96 dpi, one pixel to one unit\n"
    "  --sheets FILE       starts from the sheets of the sheet file FILE (as Data > Open\n"
    "                      sheets... reads it), before any --fdata and --gdata\n"
    "  --fdata NAME=VALUE  sets a row of the fdata sheet: a b c d e nf y1 y2 y3 y4 y5\n"
    "  --gdata NAME=VALUE  sets a row of the gdata sheet: x0 x1 y0 y1 n t1 tt1 t2 tt2 tsize\n"
    "                      xlab ylab title\n"
    "                      NAME is the row's name without its padding; the row's line becomes\n"
    "                      its padded name, \" = \" and VALUE, as if typed in a data window\n"
    "  --mouse X,Y         then draws the read-out after one mouse move to client position X,Y\n"
    "  --trace             also prints every drawing operation on standard output, one a line,\n"
    "                      in the format of platform/recording_target.h\n"
    "  --format FORMAT     png, svg or pdf, whatever OUT's extension; needed when OUT is \"-\",\n"
    "                      which writes the picture to standard output (without --trace)\n"
    "  --version           prints the program's name and version\n"
    "  -h, --help          prints this text\n"
    "Options take their value as the next argument or after \"=\"; \"--\" ends the options.\n"
    "Rows are changed in the order given, starting from the built-in defaults, or from FILE's\n"
    "sheets. A plot that takes longer than half a second shows its progress on standard error\n"
    "when that is a terminal; Ctrl+C stops it. The output is written only when everything\n"
    "succeeded, whole or not at all, and the trace is printed only then.\n"
    "Exit status: 0 on success, 2 for bad usage, a bad value, a sheet file that cannot be read\n"
    "or an output that cannot be written, 130 when interrupted.\n";

// The exit status of an interrupted run, as a shell reports a command ended by SIGINT.
constexpr int kInterruptedStatus = 130;

[[noreturn]] void fail(const std::string& message, bool withUsage) {
  std::fprintf(stderr, "curvix-render: %s\n", message.c_str());
  if (withUsage) std::fprintf(stderr, "\n%s", kUsage);
  std::exit(2);
}

[[noreturn]] void interrupted() {
  std::fputs("curvix-render: interrupted; nothing was written\n", stderr);
  std::exit(kInterruptedStatus);
}

void onInterrupt(int) {
  TerminalProgress::interrupt();
}

// The picture goes to standard output whole, or the run fails.
bool writeStandardOutput(const QByteArray& bytes) {
  return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) ==
             std::size_t(bytes.size()) &&
         std::fflush(stdout) == 0;
}

// Standard error is for this tool's own one-line errors. Qt's remarks on running without a
// desktop (no runtime folder, no window manager) are no fault of the plot, so only its critical
// and fatal messages get through.
void qtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "curvix-render: %s\n", message.toLocal8Bit().constData());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::printf("curvix-render %s\n", kCurvixVersion);
    return 0;
  }
  RenderOptions options;
  const ParseResult parsed = parseRenderOptions(argc, argv, options);
  switch (parsed.outcome) {
    case ParseOutcome::Help:
      std::fputs(kUsage, stdout);
      return 0;
    case ParseOutcome::UsageError:
      fail(parsed.message, true);
    case ParseOutcome::InputError:
      fail(parsed.message, false);
    case ParseOutcome::Run:
      break;
  }
  if (std::string error; !applySheetsAndRows(options, error)) fail(error, false);

  // Fonts need an application object, and that needs a platform; without a display the
  // offscreen one serves. Qt sees none of our arguments, so none of them is taken for its own.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Where nothing could make the system's font configuration choose other faces, fontconfig
  // starts from a small one of its own rules instead (tools/render_fonts.h).
  useSmallFontSetup(fdataSheet(), gdataSheet());
  qInstallMessageHandler(qtMessage);
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QGuiApplication app(qtArgc, qtArgv);
  // Qt takes the locale from the environment; tick labels and read-outs keep the decimal point.
  std::setlocale(LC_NUMERIC, "C");

  HeadlessWindow window(options.format, options.width, options.height, options.trace);
  if (!window.usable()) {
    fail("cannot make an image of " + std::to_string(options.width) + "x" +
             std::to_string(options.height) + " pixels",
         false);
  }
  TerminalProgress progress(isatty(STDERR_FILENO) == 1);
  setPlotProgress(&progress);
  std::signal(SIGINT, onInterrupt);
  {
    PlotSurface surface(&window.window());
    plotGraphs(surface, 0, 0);
    if (options.mouse && !TerminalProgress::interrupted()) {
      plotState().mouseX = options.mouseX;
      plotState().mouseY = options.mouseY;
      plotGraphs(surface, 1, 0);
    }
    finishDrawing(surface);
  }
  setPlotProgress(nullptr);
  if (TerminalProgress::interrupted()) interrupted();

  QByteArray bytes;
  QString error;
  const bool made = window.finish(bytes, error);
  if (TerminalProgress::interrupted()) interrupted();
  if (options.output == "-") {
    if (!made || !writeStandardOutput(bytes)) {
      fail("cannot write to standard output" + (made ? "" : ": " + error.toStdString()), false);
    }
    return 0;
  }
  if (!made || !writeFileAtomically(QString::fromLocal8Bit(options.output.c_str()), bytes, error)) {
    fail("cannot write \"" + options.output + "\": " + error.toStdString(), false);
  }
  if (const RecordingTarget* recorder = window.recorder()) {
    const std::string trace = recorder->trace();
    std::fwrite(trace.data(), 1, trace.size(), stdout);
  }
  return std::fflush(stdout) == 0 ? 0 : 2;
}
