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
    "                     [--gdata NAME=VALUE]... [--mouse X,Y] [--exact] [--trace]\n"
    "                     [--format png|svg|pdf] [--scale K] OUT\n"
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
    "                      NAME is the row's name, blanks around it allowed (\"y1 = x\", as in\n"
    "                      a sheet file); the row's line becomes its padded name, \" = \" and\n"
    "                      VALUE, as if typed in a data window; the value of nf, x0, x1, y0, y1,\n"
    "                      n, t1, tt1, t2, tt2 and tsize must be its number alone, a whole one\n"
    "                      but for x0, x1, y0 and y1; n, from here or from FILE, may be at\n"
    "                      most 1000000000\n"
    "  --mouse X,Y         then draws the read-out after one mouse move to client position X,Y\n"
    "  --exact             draws exact curves, as Plot > Exact curves does: column by column,\n"
    "                      missing nothing in view and joining nothing across a pole or a jump\n"
    "                      (the choice curvix keeps for its menu is not read)\n"
    "  --trace             also prints every drawing operation on standard output, one a line,\n"
    "                      as it is drawn, in the format of platform/recording_target.h\n"
    "  --format FORMAT     png, svg or pdf, whatever OUT's extension; needed when OUT is \"-\",\n"
    "                      which writes the picture to standard output (without --trace)\n"
    "  --version           prints the program's name and version\n"
    "  -h, --help          prints this text\n"
    "Options take their value as the next argument or after \"=\"; \"--\" ends the options.\n"
    "Rows are changed in the order given, starting from the built-in defaults, or from FILE's\n"
    "sheets. A plot that takes longer than half a second shows its progress on standard error\n"
    "when that is a terminal; Ctrl+C (or SIGTERM, SIGHUP) stops it. The output is written only\n"
    "when everything succeeded, the whole trace included, whole or not at all: an existing file\n"
    "is replaced, keeping its permission bits, and a symbolic link is followed; a FIFO, a device\n"
    "or /dev/stdout is written directly.\n"
    "Exit status: 0 on success, 2 for bad usage, a bad value, a sheet file that cannot be read\n"
    "or an output that cannot be written (OUT, or standard output for the picture, the trace\n"
    "or this text), 130, 143 or 129 when stopped by SIGINT (Ctrl+C), SIGTERM or SIGHUP before\n"
    "the output was in place.\n";

// The signals that stop a run, what the run's last line calls each, and the status a shell gives
// a command that one of them ended, 128 and its number, which the run ends with instead.
struct StopSignal {
  int signal;
  const char* said;
};
constexpr StopSignal kStopSignals[] = {
    {SIGINT, "interrupted"},
    {SIGTERM, "terminated"},
    {SIGHUP, "hung up"},
};

// The first stop signal that arrived, 0 while none did; set by the handler, which takes no
// arguments of ours.
volatile std::sig_atomic_t stoppedBy = 0;

[[noreturn]] void fail(const std::string& message, bool withUsage) {
  std::fprintf(stderr, "curvix-render: %s\n", message.c_str());
  if (withUsage) std::fprintf(stderr, "\n%s", kUsage);
  std::exit(2);
}

// `left` says what the stop left of the output.
[[noreturn]] void interrupted(const char* left = "nothing was written") {
  const int signal = stoppedBy;
  for (const StopSignal& stop : kStopSignals) {
    if (stop.signal != signal) continue;
    std::fprintf(stderr, "curvix-render: %s; %s\n", stop.said, left);
    std::exit(128 + signal);
  }
  std::abort();
}

// The progress of the plots being drawn, for the interrupt handler, which takes no arguments.
std::atomic<PlotProgress*> progressToStop{nullptr};

void onStopSignal(int signal) {
  if (stoppedBy == 0) stoppedBy = signal;
  TerminalProgress::interrupt();
  if (PlotProgress* progress = progressToStop.load()) progress->requestStop();
}

// Without SA_RESTART, so that a write waiting on a reader (the trace into a full pipe) gives up
// and the run gets to its check.
void stopOnSignals() {
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (const StopSignal& stop : kStopSignals) sigaction(stop.signal, &action, nullptr);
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
  // A reader that went away (`curvix-render --trace OUT | head`) makes a write fail with EPIPE,
  // which is reported as any lost output is, instead of ending the run without a word.
  std::signal(SIGPIPE, SIG_IGN);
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
  stopOnSignals();
  {
    PlotSurface surface(&window.window());
    PlotState state;
    PlotRequest request{.fdata = sheets->fdata,
                        .gdata = sheets->gdata,
                        .calculator = *calculator,
                        .state = state,
                        .progress = &progress,
                        .curves = options.exact ? CurveMode::Exact : CurveMode::Sampled};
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
    if (!writeStandardOutput(bytes.constData(), std::size_t(bytes.size()))) {
      if (TerminalProgress::interrupted()) interrupted("standard output got part of the picture");
      outputLost("to ");
    }
    return outputStatus();
  }
  // The writer holds the stop signals until the new file is in place (platform/atomic_file.h):
  // one that arrives before leaves the old file and ends the run here; once the file is in place
  // the run is complete.
  if (!made || !writeFileAtomically(output, bytes, error)) {
    if (TerminalProgress::interrupted()) interrupted();
    cannotWrite(options.output, error);
  }
  return 0;
}
