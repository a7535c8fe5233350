// Plot > Export read back: the PNG holds the plot window's pixels, the SVG (parsed as XML, its
// curve without repeated points) and the PDF (its pages, and its page rendered by pdftoppm) hold
// the frame, the axis and the curve in their places; the shell is left as it was, names get
// their extension, and a file that cannot be written gives a box naming it and leaves nothing.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <string>
#include <vector>

#include "platform/qt_export_dialog.h"
#include "plotdata/param_sheet.h"
#include "render/plot_driver.h"
#include "tests/app/gui_fixture.h"
#include "tests/vector_pictures.h"

namespace curvix {

namespace {

constexpr Rgb kGraphPanel{253, 254, 218};   // brush 6
constexpr Rgb kLegendPanel{255, 230, 200};  // brush 3
constexpr Rgb kFrame{0, 160, 0};            // pen 2
constexpr Rgb kGraph1{255, 0, 255};         // pen 13
constexpr int kPlotWidth = 400, kPlotHeight = 300;

// 400 x 300 with nf 1: the graph panel 10..75 across and 20..81 up is 40..300 and 57..240; the
// world -2..2 on 183 pixels puts y = 0 at trunc(240 - 2 * 45.75 + 0.5) = 149.
constexpr int kLeft = 40, kRight = 300, kTop = 57, kBottom = 240, kAxisY = 149;

class ExportTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    ASSERT_TRUE(dir.isValid());
  }
  void TearDown() override {
    setExportDialogHook({});
    GuiTest::TearDown();
  }

  PopupWindow* openPlot() { return openPlotOf(kPlotWidth, kPlotHeight); }
  // Plot > Export with the name typed, the filter and the scale chosen in the dialog.
  void exportAs(const QString& typed, ExportFormat filter, int scale = 1) {
    setExportDialogHook([=](QString& path, ExportFormat& chosen, int& chosenScale) {
      path = typed;
      chosen = filter;
      chosenScale = scale;
      return true;
    });
    choose(MenuCommand::Export);
  }
  QByteArray contents(const QString& name) {
    QFile file(dir.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir;
};

TEST_F(ExportTest, PngHoldsThePixelsOfAClickWithoutTheReadout) {
  PopupWindow* plot = openPlot();
  click(plot, plot->rect().center());
  const QImage shown = plot->image().copy();
  moveMouse(plot, QPoint(150, 150));  // the read-out, which the export leaves out
  ASSERT_NE(plot->image(), shown);

  const PlotSurface* surface = shell->currentSurface.get();
  const WindowHandle plotHandle = shell->plotWindow;
  const PlotState before = shell->plot;
  const Point mouseBefore = shell->mouse;
  exportAs(dir.filePath("plot.png"), ExportFormat::Png);

  QImage written;
  ASSERT_TRUE(written.loadFromData(contents("plot.png"), "PNG"));
  EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), shown);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
  // The shell is as it was: the read-out still works on the window's plot.
  EXPECT_EQ(shell->currentSurface.get(), surface);
  EXPECT_EQ(shell->plotWindow, plotHandle);
  EXPECT_EQ(shell->plot.plotted, before.plotted);
  EXPECT_EQ(shell->mouse, mouseBefore);
  EXPECT_FALSE(shell->plotting);

  // Nor does an export start the read-out where the window has no plot.
  plot->resize(kPlotWidth, kPlotHeight + 10);
  QApplication::processEvents();
  ASSERT_EQ(shell->plot.plotted, 0);
  exportAs(dir.filePath("again.png"), ExportFormat::Png);
  EXPECT_EQ(shell->plot.plotted, 0);
  ASSERT_TRUE(written.loadFromData(contents("again.png"), "PNG"));
  EXPECT_EQ(written.size(), QSize(kPlotWidth, kPlotHeight + 10));
}

TEST_F(ExportTest, WithoutAPlotWindowThePictureIs640By480) {
  exportAs(dir.filePath("none.png"), ExportFormat::Png);
  QImage written;
  ASSERT_TRUE(written.loadFromData(contents("none.png"), "PNG"));
  EXPECT_EQ(written.size(), QSize(640, 480));
  EXPECT_GT(countColour(written, percentArea(written, 10, 75, 20, 81), kGraph1), 100);

  PopupWindow* plot = openPlot();
  plot->close();
  QApplication::processEvents();
  exportAs(dir.filePath("closed.png"), ExportFormat::Png);
  ASSERT_TRUE(written.loadFromData(contents("closed.png"), "PNG"));
  EXPECT_EQ(written.size(), QSize(640, 480));
}

// A drawing element of an SVG with the stroke and fill of the group around it.
struct SvgShape {
  QString name, stroke, fill, text;
  QXmlStreamAttributes attributes;
  double number(const char* key) const { return attributes.value(key).toDouble(); }
  std::vector<QPointF> points() const {
    std::vector<QPointF> out;
    for (const QString& pair :
         attributes.value("points").toString().split(' ', Qt::SkipEmptyParts)) {
      const QStringList xy = pair.split(',');
      out.emplace_back(xy[0].toDouble(), xy[1].toDouble());
    }
    return out;
  }
};

std::vector<SvgShape> svgShapes(const QByteArray& svg) {
  std::vector<SvgShape> shapes;
  std::vector<std::pair<QString, QString>> groups;  // stroke, fill
  QXmlStreamReader reader(svg);
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isEndElement() && reader.name() == QStringLiteral("g")) groups.pop_back();
    if (!reader.isStartElement()) continue;
    const QXmlStreamAttributes a = reader.attributes();
    if (reader.name() == QStringLiteral("g")) {
      groups.emplace_back(a.value("stroke").toString(), a.value("fill").toString());
      continue;
    }
    SvgShape shape{reader.name().toString(), groups.empty() ? "" : groups.back().first,
                   groups.empty() ? "" : groups.back().second, "", a};
    if (shape.name == "text") shape.text = reader.readElementText();
    shapes.push_back(shape);
  }
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  return shapes;
}

TEST_F(ExportTest, SvgHoldsFrameAxisCurveAndTextsInTheirPlaces) {
  PopupWindow* plot = openPlot();
  click(plot, plot->rect().center());
  exportAs(dir.filePath("plot.svg"), ExportFormat::Svg);
  const QByteArray svg = contents("plot.svg");
  ASSERT_FALSE(svg.isEmpty());
  EXPECT_NE(svg.indexOf("viewBox=\"0 0 400 300\""), -1);
  const std::vector<SvgShape> shapes = svgShapes(svg);

  bool frame = false, axis = false, curve = false;
  QStringList texts;
  for (const SvgShape& s : shapes) {
    if (s.name == "rect" && s.stroke == "#00a000" && s.number("x") == kLeft + 0.5 &&
        s.number("y") == kTop + 0.5 && s.number("width") == kRight - kLeft - 1 &&
        s.number("height") == kBottom - kTop - 1 && s.fill == "#fdfeda") {
      frame = true;
    }
    if (s.name == "polyline" && s.stroke == "#00a000") {
      const std::vector<QPointF> p = s.points();
      if (p.size() == 2 && p[0] == QPointF(kLeft + 0.5, kAxisY + 0.5) && p[1].y() == kAxisY + 0.5 &&
          p[1].x() >= kRight - 1) {
        axis = true;
      }
    }
    if (s.name == "polyline" && s.stroke == "#ff00ff") {
      const std::vector<QPointF> p = s.points();
      // The default curve in one polyline: its 501 samples, less those that land on the pixel
      // of the one before, and at least one in each column of the panel.
      EXPECT_EQ(repeatedPoints({p}), 0);
      EXPECT_LT(p.size(), 501u);
      EXPECT_GE(p.size(), std::size_t(kRight - kLeft));
      ASSERT_FALSE(p.empty());
      EXPECT_EQ(p.front(), QPointF(kLeft + 0.5, kAxisY + 0.5));  // sin 0
      for (const QPointF& at : p) {
        EXPECT_TRUE(at.x() >= kLeft && at.x() <= kRight && at.y() >= kTop && at.y() <= kBottom)
            << at.x() << "," << at.y();
      }
      curve = true;
    }
    if (s.name == "text") texts << s.text;
  }
  EXPECT_TRUE(frame);
  EXPECT_TRUE(axis);
  EXPECT_TRUE(curve);
  for (const char* text : {"y1   = sin(a*x)", "a    = 1", "e    = 1", "10", "-2"})
    EXPECT_TRUE(texts.contains(text)) << text << " in " << texts.join("|").toStdString();
}

// pdftoppm without antialiasing gives the colours of the plot exactly.
TEST_F(ExportTest, PdfIsOnePageWithFrameAndCurveInTheirPlaces) {
  PopupWindow* plot = openPlot();
  click(plot, plot->rect().center());
  exportAs(dir.filePath("plot.pdf"), ExportFormat::Pdf);
  ASSERT_TRUE(contents("plot.pdf").startsWith("%PDF-"));

  QProcess info;
  info.start("pdfinfo", {dir.filePath("plot.pdf")});
  ASSERT_TRUE(info.waitForFinished(30000)) << "pdfinfo (poppler-utils) is needed";
  const QString details = QString::fromLatin1(info.readAllStandardOutput());
  EXPECT_TRUE(details.contains(QRegularExpression("Pages:\\s+1\\n"))) << details.toStdString();
  EXPECT_TRUE(details.contains(QRegularExpression("Page size:\\s+300 x 225 pts")))
      << details.toStdString();

  QProcess render;
  render.start("pdftoppm", {"-r", "96", "-aa", "no", "-aaVector", "no", "-png", "-singlefile",
                            dir.filePath("plot.pdf"), dir.filePath("page")});
  ASSERT_TRUE(render.waitForFinished(30000));
  QImage page;
  ASSERT_TRUE(page.load(dir.filePath("page.png")));
  page = page.convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(page.size(), QSize(kPlotWidth, kPlotHeight));
  // The frame's left and top edges, the axis, the curve inside the panel.
  EXPECT_GT(countColour(page, QRect(kLeft, kTop + 2, 1, kBottom - kTop - 4), kFrame),
            (kBottom - kTop) * 9 / 10);
  EXPECT_GT(countColour(page, QRect(kLeft + 2, kTop, kRight - kLeft - 4, 1), kFrame),
            (kRight - kLeft) * 9 / 10);
  EXPECT_GT(countColour(page, QRect(kLeft + 2, kAxisY - 1, kRight - kLeft - 4, 3), kFrame),
            (kRight - kLeft) * 8 / 10);
  const QRect inside(kLeft + 1, kTop + 1, kRight - kLeft - 2, kBottom - kTop - 2);
  EXPECT_GT(countColour(page, inside, kGraph1), 300);
  EXPECT_GT(countColour(page, inside, kGraphPanel), inside.width() * inside.height() / 2);
  EXPECT_GT(countColour(page, percentArea(page, 10, 75, 83, 90), kLegendPanel), 500);
}

TEST_F(ExportTest, ANameWithoutAKnownExtensionGetsTheFilters) {
  exportAs(dir.filePath("plot"), ExportFormat::Svg);
  EXPECT_TRUE(contents("plot.svg").contains("<svg"));
  exportAs(dir.filePath("upper.PDF"), ExportFormat::Png);
  EXPECT_TRUE(contents("upper.PDF").startsWith("%PDF-"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"plot.svg", "upper.PDF"}));
}

TEST_F(ExportTest, AnUnwritableFileGivesABoxNamingItAndWritesNothing) {
  const QString path = dir.filePath("missing/plot.png");
  exportAs(path, ExportFormat::Png);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith("Export|The plot could not be exported to \"" + path + "\": "))
      << boxes[0].toStdString();
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

  // A cancelled dialog does nothing at all.
  boxes.clear();
  setExportDialogHook([](QString&, ExportFormat&, int&) { return false; });
  choose(MenuCommand::Export);
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

}  // namespace

namespace {

// The real dialog, answered through its own widgets: a name typed without an extension gets the
// extension of the filter chosen in the list of types.
TEST_F(ExportTest, TheDialogOffersTheThreeFormatsAndAddsTheChosenExtension) {
  // An earlier test's main window ended the message loop, which makes every dialog's own loop
  // return at once until a loop has run and ended again.
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();

  QStringList offered;
  QTimer::singleShot(0, [&] {
    QFileDialog* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
    }
    ASSERT_NE(dialog, nullptr);
    offered = dialog->nameFilters();
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(types, nullptr);
    ASSERT_NE(name, nullptr);
    types->setCurrentIndex(2);
    emit types->activated(2);
    dialog->setDirectory(dir.path());
    name->setText("chosen");
    QMetaObject::invokeMethod(dialog, "accept");
  });
  choose(MenuCommand::Export);
  EXPECT_EQ(offered,
            (QStringList{"PNG image (*.png)", "SVG drawing (*.svg)", "PDF document (*.pdf)"}));
  EXPECT_TRUE(contents("chosen.pdf").startsWith("%PDF-"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"chosen.pdf"});
}

}  // namespace

namespace {

TEST_F(ExportTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
  const QString path = dir.filePath("plot.png");
  QFile earlier(path);
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
  earlier.write("earlier");
  earlier.close();

  answers = {QMessageBox::No};
  exportAs(dir.filePath("plot"), ExportFormat::Png);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0], "Export|\"" + path + "\" already exists. Replace it?");
  EXPECT_EQ(contents("plot.png"), "earlier");

  answers = {QMessageBox::Yes};
  exportAs(path, ExportFormat::Svg);
  EXPECT_EQ(boxes.size(), 2);
  EXPECT_TRUE(contents("plot.png").startsWith("\x89PNG"));
}

}  // namespace

namespace {

// The sheets saved and drawn from the file by curvix-render at the plot window's size, scaled.
QImage renderedAtScale(const QString& sheets, const QString& png, QSize size, int scale) {
  QProcess render;
  render.start(QStringLiteral(CURVIX_RENDER_PATH),
               {"--size", QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), "--sheets",
                sheets, "--scale", QString::number(scale), png});
  if (!render.waitForFinished(60000) || render.exitCode() != 0) return QImage();
  return QImage(png).convertToFormat(QImage::Format_RGB32);
}

// A scale of K draws the picture as curvix-render --scale K draws it: K times the pixels and the
// dots per inch, so the lines and texts are drawn at that size rather than enlarged.
TEST_F(ExportTest, AScaledPngIsWhatCurvixRenderDrawsAtThatScale) {
  PopupWindow* plot = openPlot();
  click(plot, plot->rect().center());
  const QString sheets = dir.filePath("plot.curvix");
  shell->sheetFile = sheets.toStdString();
  choose(MenuCommand::SaveSheets);

  for (const int scale : {2, 3}) {
    SCOPED_TRACE(scale);
    const QString name = QStringLiteral("scaled%1.png").arg(scale);
    exportAs(dir.filePath(name), ExportFormat::Png, scale);
    QImage written;
    ASSERT_TRUE(written.loadFromData(contents(name), "PNG"));
    EXPECT_EQ(written.size(), QSize(kPlotWidth * scale, kPlotHeight * scale));
    const QImage rendered =
        renderedAtScale(sheets, dir.filePath(QStringLiteral("rendered.png")), plot->size(), scale);
    ASSERT_FALSE(rendered.isNull());
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), rendered);
  }
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
}

// A vector picture at scale 2 is the same drawing on twice the pixels.
TEST_F(ExportTest, AScaledSvgHasTwiceTheSize) {
  openPlot();
  exportAs(dir.filePath("plain.svg"), ExportFormat::Svg);
  exportAs(dir.filePath("scaled.svg"), ExportFormat::Svg, 2);
  QXmlStreamReader plain(contents("plain.svg")), scaled(contents("scaled.svg"));
  ASSERT_TRUE(plain.readNextStartElement());
  ASSERT_TRUE(scaled.readNextStartElement());
  EXPECT_EQ(plain.attributes().value("viewBox").toString(),
            QStringLiteral("0 0 %1 %2").arg(kPlotWidth).arg(kPlotHeight));
  EXPECT_EQ(scaled.attributes().value("viewBox").toString(),
            QStringLiteral("0 0 %1 %2").arg(kPlotWidth * 2).arg(kPlotHeight * 2));
}

// The real dialog's Scale box: 1 to the largest scale, 1 unless changed, and its value is the
// picture's.
TEST_F(ExportTest, TheDialogsScaleChoiceScalesThePicture) {
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();

  openPlot();
  int lowest = 0, highest = 0, initial = 0;
  QTimer::singleShot(0, [&] {
    QFileDialog* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
    }
    ASSERT_NE(dialog, nullptr);
    auto* scale = dialog->findChild<QSpinBox*>("exportScale");
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(scale, nullptr);
    ASSERT_NE(name, nullptr);
    lowest = scale->minimum();
    highest = scale->maximum();
    initial = scale->value();
    scale->setValue(2);
    dialog->setDirectory(dir.path());
    name->setText("scaled.png");
    QMetaObject::invokeMethod(dialog, "accept");
  });
  choose(MenuCommand::Export);
  EXPECT_EQ(lowest, 1);
  EXPECT_EQ(highest, 8);
  EXPECT_EQ(initial, 1);
  QImage written;
  ASSERT_TRUE(written.loadFromData(contents("scaled.png"), "PNG"));
  EXPECT_EQ(written.size(), QSize(kPlotWidth * 2, kPlotHeight * 2));
}

}  // namespace

}  // namespace curvix
