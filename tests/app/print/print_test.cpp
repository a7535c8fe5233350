// Prints the plot through the program's own Plot > Print path onto a real CUPS queue whose
// cups-pdf backend writes the page as a PDF, then checks that PDF's pixels.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "platform/printer.h"
#include "platform/qt_printers.h"
#include "tests/app/gui_fixture.h"

namespace curvix {

namespace {

// What the CUPS fixture wrote: status, reason, server, pdf, queue.
std::map<QString, QString> readStatus() {
  std::map<QString, QString> status;
  QFile file(QStringLiteral(CURVIX_CUPS_FOLDER "/status"));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return status;
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    const qsizetype at = line.indexOf('=');
    if (at > 0) status[line.left(at)] = line.mid(at + 1);
  }
  return status;
}

// Runs a program to its end, at most `seconds`; its standard output, or none when it failed.
std::optional<QString> run(const QString& program, const QStringList& arguments, int seconds = 30) {
  QProcess process;
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start(program, arguments);
  if (!process.waitForFinished(seconds * 1000)) {
    process.kill();
    process.waitForFinished(2000);
    return std::nullopt;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
  return QString::fromUtf8(process.readAllStandardOutput());
}

std::set<QString> pdfsIn(const QString& folder) {
  std::set<QString> names;
  for (const QString& name : QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
    names.insert(QDir(folder).filePath(name));
  }
  return names;
}

// The first PDF that was not there before and that pdfinfo can read, within the time limit.
QString waitForNewPdf(const QString& folder, const std::set<QString>& before, int seconds) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < seconds * 1000) {
    for (const QString& pdf : pdfsIn(folder)) {
      if (before.count(pdf) == 0 && run(QStringLiteral("pdfinfo"), {pdf}, 10)) {
        return pdf;
      }
    }
    QThread::msleep(200);
  }
  return QString();
}

constexpr int kRenderDpi = 150;

// The page's printable area in pixels of the rendered page, where the plot's percentages apply.
QRectF printableArea(const QString& queue) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(queue);
  const QRectF page = printer.pageRect(QPrinter::Inch);
  return QRectF(page.x() * kRenderDpi, page.y() * kRenderDpi, page.width() * kRenderDpi,
                page.height() * kRenderDpi);
}

// A panel of the plot given in percentages of the printable area, heights from the bottom.
QRect panelOnPage(const QRectF& area, double left, double right, double bottom, double top) {
  return QRectF(QPointF(area.left() + area.width() * left / 100,
                        area.top() + area.height() * (100 - top) / 100),
                QPointF(area.left() + area.width() * right / 100,
                        area.top() + area.height() * (100 - bottom) / 100))
      .toRect();
}

bool isDark(QRgb p) {
  return qRed(p) < 120 && qGreen(p) < 120 && qBlue(p) < 120;
}
bool isMagenta(QRgb p) {
  return qRed(p) > 180 && qGreen(p) < 120 && qBlue(p) > 180;
}
bool isGreenFrame(QRgb p) {
  return qGreen(p) > 100 && qRed(p) < 100 && qBlue(p) < 100;
}

// The rows between top and bottom in which a pixel within `slack` of column x matches `ink`: a
// frame line along the column covers nearly all of them.
template <typename Ink>
int rowsWithInk(const QImage& image, int x, int top, int bottom, int slack, Ink ink) {
  int rows = 0;
  for (int y = qMax(0, top); y <= qMin(image.height() - 1, bottom); ++y) {
    for (int column = qMax(0, x - slack); column <= qMin(image.width() - 1, x + slack); ++column) {
      if (ink(image.pixel(column, y))) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}

// The mean row of the pixels matching `ink` in the columns around x, between the rows top and
// bottom; -1 if there are none.
template <typename Ink>
double meanRowAt(const QImage& image, int top, int bottom, int x, Ink ink) {
  double sum = 0;
  int count = 0;
  for (int column = x - 1; column <= x + 1; ++column) {
    for (int y = top; y <= bottom; ++y) {
      if (ink(image.pixel(column, y))) {
        sum += y;
        ++count;
      }
    }
  }
  return count ? sum / count : -1;
}

class PrintTest : public GuiTest {
 protected:
  void SetUp() override {
    status = readStatus();
    if (status.empty()) {
      GTEST_SKIP() << "the CUPS fixture did not run (scripts/cups-test-server start "
                   << CURVIX_CUPS_FOLDER << ")";
    }
    if (status["status"] != "ready") GTEST_SKIP() << status["reason"].toStdString();
    if (!QFileInfo::exists(status["server"])) {
      GTEST_SKIP() << "the private CUPS server is no longer running (its socket "
                   << status["server"].toStdString() << " is gone)";
    }
    // Before the print support first asks CUPS anything.
    setenv("CUPS_SERVER", status["server"].toLocal8Bit().constData(), 1);
    unsetenv("LPDEST");
    unsetenv("PRINTER");
    GuiTest::SetUp();
    main->usePrinters(&access);
  }
  void TearDown() override {
    if (main) GuiTest::TearDown();
  }

  // Prints with the answers Yes to the printer and `colour` to the colour question; the new PDF.
  QString printOnce(bool colour) {
    const std::set<QString> before = pdfsIn(status["pdf"]);
    answers = {QMessageBox::Yes, colour ? QMessageBox::Yes : QMessageBox::No, QMessageBox::Ok};
    choose(MenuCommand::Print);
    const QString queue = status["queue"];
    EXPECT_EQ(boxes, QStringList({"Shall we print to |" + queue, QStringLiteral("Notice|Colour ?"),
                                  QStringLiteral("Note|Printing is Finished")}));
    return waitForNewPdf(status["pdf"], before, 90);
  }

  static QImage renderedPage(const QString& pdf) {
    QTemporaryDir folder;
    const QString stem = folder.filePath(QStringLiteral("page"));
    const QStringList arguments = {"-r", QString::number(kRenderDpi), "-png", "-singlefile", pdf,
                                   stem};
    if (!folder.isValid() || !run(QStringLiteral("pdftoppm"), arguments, 60)) return QImage();
    return QImage(stem + ".png").convertToFormat(QImage::Format_RGB32);
  }

  static int pageCount(const QString& pdf) {
    const QString info = run(QStringLiteral("pdfinfo"), {pdf}).value_or(QString());
    for (const QString& line : info.split('\n')) {
      if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    }
    return -1;
  }

  // The frame of the graph panel along its left and top edges, and graph 1 (sin x) where it
  // belongs: at x = pi/2 the curve is at y = 1, a quarter down the panel (y runs -2..2).
  template <typename FrameInk, typename CurveInk>
  void checkPlot(const QImage& page, FrameInk frameInk, CurveInk curveInk) {
    const QRectF area = printableArea(status["queue"]);
    const QRect graph = panelOnPage(area, 10, 75, 35, 81);
    const int slack = 4;
    EXPECT_GT(rowsWithInk(page, graph.left(), graph.top(), graph.bottom(), slack, frameInk),
              graph.height() * 9 / 10)
        << "left edge of the graph panel at x " << graph.left();
    const QImage turned = page.transformed(QTransform().rotate(90));
    // Rotated by 90 degrees, row y of the page is column (height - 1 - y) of the turned image.
    EXPECT_GT(rowsWithInk(turned, page.height() - 1 - graph.top(), graph.left(), graph.right(),
                          slack, frameInk),
              graph.width() * 9 / 10)
        << "top edge of the graph panel at y " << graph.top();

    const int x = graph.left() + static_cast<int>(graph.width() * (M_PI / 2) / 10);
    // Above the x axis, which runs through the middle of the panel.
    const double row =
        meanRowAt(page, graph.top() + 4, graph.top() + graph.height() * 45 / 100, x, curveInk);
    ASSERT_GE(row, 0) << "no curve at x " << x;
    EXPECT_NEAR(row, graph.top() + graph.height() * 0.25, graph.height() * 0.03);
  }

  QtPrinters access;
  std::map<QString, QString> status;
};

TEST_F(PrintTest, DefaultPrinterIsTheCupsDefaultDestination) {
  char name[100] = {};
  ASSERT_TRUE(access.defaultPrinterName(name, sizeof name));
  EXPECT_EQ(QString::fromUtf8(name), status["queue"]);
}

TEST_F(PrintTest, ColourPrintIsOnePageWithTheFrameAndTheCurveInColour) {
  const QString pdf = printOnce(true);
  ASSERT_FALSE(pdf.isEmpty()) << "no PDF from cups-pdf within 90 s";
  EXPECT_EQ(pageCount(pdf), 1);
  const QImage page = renderedPage(pdf);
  ASSERT_FALSE(page.isNull());
  checkPlot(page, isGreenFrame, isMagenta);
  EXPECT_GT(countColoured(page, page.rect()), 1000);
}

TEST_F(PrintTest, BlackAndWhitePrintHasNoColour) {
  const QString pdf = printOnce(false);
  ASSERT_FALSE(pdf.isEmpty()) << "no PDF from cups-pdf within 90 s";
  EXPECT_EQ(pageCount(pdf), 1);
  const QImage page = renderedPage(pdf);
  ASSERT_FALSE(page.isNull());
  checkPlot(page, isDark, isDark);
  EXPECT_EQ(countColoured(page, page.rect(), 30), 0);
}

}  // namespace

}  // namespace curvix
