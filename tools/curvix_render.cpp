// curvix-render: what the plot window shows after a click, drawn without a display into a PNG
// image, an SVG drawing or a PDF page, on the default sheets (or a sheet file's) with the rows
// given on the command line changed; optionally the read-out after one mouse move, and a trace of
// every drawing operation on standard output.
#include <unistd.h>

#include <QGuiApplication>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "calc/calculator.h"
#include "curvix_version.h"
#include "plotdata/param_sheet.h"
#include "render/device.h"
#include "render/plot_driver.h"
#include "render/plot_progress.h"
#include "render/plot_surface.h"
#include "tools/render_fonts.h"
#include "tools/render_options.h"
#include "tools/render_window.h"
#include "tools/standard_streams.h"
#include "tools/terminal_progress.h"

namespace curvix {

namespace {

constexpr const char kUsage[] =
    "Usage: curvix-render [--size WxH] [--sheets FILE] [--fdata NAME=VALUE]...\n"
    "                     [--gdata NAME=VALUE]... [--mouse X,Y] [--trace] [--format png|svg|pdf]\n"
    "                     [--scale K] OUT\n"
    "Draws what the plot window shows after a click into OUT, without a display: a PNG image,\n"
    "an SVG drawing or a one-page PDF, by OUT's extension (.png, .svg, .pdf, in any case).\n"
    "  --size WxH          client area in pixels, each side 1 to 16384 (default 640x480);\n"
    "                      SVG and PDF are drawn at 96 dpi, one pixel to one unit\n"
    "  --scale K           draws at K times the size in pixels and K times 96 dpi, as a screen\n"
    "                      of device pixel ratio K shows the plot, K from 1 to 8 (default 1);\n"
    "                      --mouse is given at the unscaled size\n"
    "  --sheets FILE       starts from the sheets of the sheet file FILE (as Data > Open\n"
    "                      sheets... reads it), before any --fdata and --gdata\n"
    "  --fdata NAME=VALUE  sets a row of the fdata sheet: a b c d e nf y1 y2 y3 y4 y5\n"
    "  --gdata NAME=VALUE  sets a row of the gdata sheet: x0 x1 y0 y1 n t1 tt1 t2 tt2 tsize\n"
    "                      xlab ylab title\n"
    "                      NAME is the row's name without its padding; the row's line becomes\n"
    "                      its padded name, \" = \" and VALUE, as if typed in a data window\n"
    "  --mouse X,Y         then draws the read-out after one mouse move to client position X,Y\n"
    "  --trace             also prints every drawing operation on standard output, one a line,\n"
    "                      as it is drawn, in the format of platform/recording_target.h\n"
    "  --format FORMAT     png, svg or pdf, whatever OUT's extension; needed when OUT is \"-\",\n"
    "                      which writes the picture to standard output (without --trace)\n"
    "  --version           prints the program's name and version\n"
    "  -h, --help          prints this text\n"
    "Options take their value as the next argument or after \"=\"; \"--\" ends the options.\n"
    "Rows are changed in the order given, starting from the built-in defaults, or from FILE's\n"
    "sheets. A plot that takes longer than half a second shows its progress on standard error\n"
    "when that is a terminal; Ctrl+C stops it. The output is written only when everything\n"
    "succeeded, the whole trace included, whole or not at all: an existing file is replaced,\n"
    "keeping its permission bits, and a symbolic link is followed; a FIFO, a device or\n"
    "/dev/stdout is written directly.\n"
    "Exit status: 0 on success, 2 for bad usage, a bad value, a sheet file that cannot be read\n"
    "or an output that cannot be written (OUT, or standard output for the picture, the trace\n"
    "or this text), 130 when interrupted.\n";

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

// The progress of the plots being drawn, for the interrupt handler, which takes no arguments.
std::atomic<PlotProgress*> progressToStop{nullptr};

void onInterrupt(int) {
  TerminalProgress::interrupt();
  if (PlotProgress* progress = progressToStop.load()) progress->requestStop();
}

[[noreturn]] void cannotWrite(const std::string& output, const QString& reason) {
  fail("cannot write \"" + output + "\": " + reason.toStdString(), false);
}

// Output that standard output did not take, with errno's reason; `what` is "to " or names it.
[[noreturn]] void outputLost(const char* what) {
  fail(std::string("cannot write ") + what + "standard output: " + std::strerror(errno), false);
}

// The exit status once everything is written: what standard output still holds must go out too.
int outputStatus() {
  if (!flushStandardOutput()) outputLost("to ");
  return 0;
}

// Stops the plot as Ctrl+C does once the trace cannot be written: the run has failed by then.
class RenderProgress : public TerminalProgress {
 public:
  RenderProgress(bool show, const RecordingTarget* recorder)
      : TerminalProgress(show), recorder_(recorder) {}
  bool proceed(std::int64_t done, std::int64_t total) override {
    return TerminalProgress::proceed(done, total) &&
           (recorder_ == nullptr || recorder_->streamError() == 0);
  }

 private:
  const RecordingTarget* recorder_;
};

// Standard error is for this tool's own one-line errors. Qt's remarks on running without a
// desktop (no runtime folder, no window manager) are no fault of the plot, so only its critical
// and fatal messages get through.
void qtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "curvix-render: %s\n", message.toLocal8Bit().constData());
  }
}

}  // namespace

}  // namespace curvix

using namespace curvix;

int main(int argc, char** argv) {
  holdClosedStandardStreams();
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::printf("curvix-render %s\n", kCurvixVersion);
    return outputStatus();
  }
  // The run's sheets and calculator (about 105 KB: not on the stack).
  const auto sheets = std::make_unique<Sheets>();
  const auto calculator = std::make_unique<Calculator>();
  // A formula too deeply nested for the parser says so on standard error at each sample, as it
  // always has here; the windowed plotter shows nothing.
  calculator->onOverflow = [](const ErrorState& error) {
    std::fprintf(stderr, kOverflowLineFormat, error.overflow.line, error.overflow.column);
  };
  RenderOptions options;
  const ParseResult parsed = parseRenderOptions(argc, argv, *sheets, options);
  switch (parsed.outcome) {
    case ParseOutcome::Help:
      std::fputs(kUsage, stdout);
      return outputStatus();
    case ParseOutcome::UsageError:
      fail(parsed.message, true);
    case ParseOutcome::InputError:
      fail(parsed.message, false);
    case ParseOutcome::Run:
      break;
  }
  if (std::string error; !applySheetsAndRows(*sheets, options, error)) fail(error, false);
  const QString output = QString::fromLocal8Bit(options.output.c_str());
  const bool toStandardOutput = options.output == "-";
  // Known before anything is drawn, so that no trace goes out for a picture that cannot be kept.
  if (QString error; !toStandardOutput && !checkFileWritable(output, error)) {
    cannotWrite(options.output, error);
  }

  // Fonts need an application object, and that needs a platform; without a display the
  // offscreen one serves. Qt sees none of our arguments, so none of them is taken for its own.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Where nothing could make the system's font configuration choose other faces, fontconfig
  // starts from a small one of its own rules instead (tools/render_fonts.h).
  useSmallFontSetup(sheets->fdata, sheets->gdata);
  qInstallMessageHandler(qtMessage);
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QGuiApplication app(qtArgc, qtArgv);
  // Qt takes the locale from the environment; tick labels and read-outs keep the decimal point.
  std::setlocale(LC_NUMERIC, "C");

  const int width = options.width * options.scale, height = options.height * options.scale;
  HeadlessWindow window(options.format, width, height, options.trace,
                        kScreenDotsPerInch * options.scale);
  if (!window.usable()) {
    fail("cannot make an image of " + std::to_string(width) + "x" + std::to_string(height) +
             " pixels",
         false);
  }
  // The trace goes out as it is drawn, so that its length costs no memory.
  RecordingTarget* recorder = window.recorder();
  if (recorder) recorder->streamTo(stdout);
  RenderProgress progress(isatty(STDERR_FILENO) == 1, recorder);
  progressToStop.store(&progress);
  std::signal(SIGINT, onInterrupt);
  {
    PlotSurface surface(&window.window());
    PlotState state;
    PlotRequest request{.fdata = sheets->fdata,
                        .gdata = sheets->gdata,
                        .calculator = *calculator,
                        .state = state,
                        .progress = &progress};
    plotGraphs(surface, request);
    if (options.mouse && !TerminalProgress::interrupted()) {
      request.mode = PlotMode::Readout;
      request.mouse = Point{options.mouseX * options.scale, options.mouseY * options.scale};
      plotGraphs(surface, request);
    }
    finishDrawing(surface);
  }
  progressToStop.store(nullptr);
  if (TerminalProgress::interrupted()) interrupted();
  // The picture is kept only when the whole trace went out.
  if (recorder) {
    errno = recorder->streamError();
    if (errno != 0 || !flushStandardOutput()) outputLost("the trace to ");
  }

  QByteArray bytes;
  QString error;
  const bool made = window.finish(bytes, error);
  if (TerminalProgress::interrupted()) interrupted();
  if (toStandardOutput) {
    if (!made) fail("cannot write to standard output: " + error.toStdString(), false);
    if (!writeStandardOutput(bytes.constData(), std::size_t(bytes.size()))) outputLost("to ");
    return outputStatus();
  }
  if (!made || !writeFileAtomically(output, bytes, error)) cannotWrite(options.output, error);
  return 0;
}
