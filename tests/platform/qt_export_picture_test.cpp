// Export pictures read back: the format of a file name, SVG drawn in vector output parsed as XML
// (lines as polylines through the pixel centres, cut to the clip, without repeated points;
// rectangles as rectangles; texts as texts, cut to whole characters, their faces followed by a
// generic family), SVG and PDF rasterised the same as the plain drawing's, the PDF's page, and
// the atomic write.
#include "platform/qt_export_picture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/font_request.h"
#include "tests/gui_application.h"
#include "tests/vector_pictures.h"

namespace curvix {

namespace {

TEST(ExportFormatNames, NamesExtensionsAndTypedPaths) {
  struct NameCase {
    const char* text;
    bool known;
    ExportFormat format;
  };
  const NameCase names[] = {
      {"png", true, ExportFormat::Png}, {"SVG", true, ExportFormat::Svg},
      {"Pdf", true, ExportFormat::Pdf}, {"jpg", false, ExportFormat::Png},
      {"pn", false, ExportFormat::Png}, {"pngg", false, ExportFormat::Png},
      {"", false, ExportFormat::Png},
  };
  for (const NameCase& c : names) {
    SCOPED_TRACE(c.text);
    ExportFormat format = ExportFormat::Png;
    EXPECT_EQ(exportFormatFromName(c.text, format), c.known);
    if (c.known) {
      EXPECT_EQ(format, c.format);
    }
  }

  struct PathCase {
    const char* typed;
    ExportFormat filter;
    const char* path;
    ExportFormat format;
  };
  const PathCase paths[] = {
      {"/tmp/plot.svg", ExportFormat::Png, "/tmp/plot.svg", ExportFormat::Svg},
      {"/tmp/plot.PDF", ExportFormat::Svg, "/tmp/plot.PDF", ExportFormat::Pdf},
      {"/tmp/plot", ExportFormat::Pdf, "/tmp/plot.pdf", ExportFormat::Pdf},
      {"/tmp/plot.v2", ExportFormat::Svg, "/tmp/plot.v2.svg", ExportFormat::Svg},
      {"/tmp/a.png/plot", ExportFormat::Svg, "/tmp/a.png/plot.svg", ExportFormat::Svg},
      {"/tmp/plot.", ExportFormat::Png, "/tmp/plot..png", ExportFormat::Png},
  };
  for (const PathCase& c : paths) {
    SCOPED_TRACE(c.typed);
    ExportFormat format = ExportFormat::Png;
    EXPECT_EQ(exportPathFor(c.typed, c.filter, format), c.path);
    EXPECT_EQ(format, c.format);
  }
}

class ExportPicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ensureGuiApplication(); }

  struct Element {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;
    std::string attribute(const char* key) const {
      for (const auto& [k, v] : attributes) {
        if (k == key) return v;
      }
      return "";
    }
  };

  // The drawing elements of an SVG document, in order.
  static std::vector<Element> elements(const QByteArray& svg) {
    std::vector<Element> out;
    QXmlStreamReader reader(svg);
    while (!reader.atEnd()) {
      reader.readNext();
      if (!reader.isStartElement()) continue;
      const std::string name = reader.name().toString().toStdString();
      if (name != "rect" && name != "polyline" && name != "text" && name != "path") continue;
      Element e{name, {}, {}};
      for (const QXmlStreamAttribute& a : reader.attributes())
        e.attributes.emplace_back(a.name().toString().toStdString(),
                                  a.value().toString().toStdString());
      if (name == "text") e.text = reader.readElementText().toStdString();
      out.push_back(e);
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return out;
  }
};

TEST_F(ExportPicture, SvgKeepsShapesAndCutsThemToTheClip) {
  QtExportPicture picture(ExportFormat::Svg, 100, 80, 96);
  ASSERT_TRUE(picture.usable());
  DrawTarget& t = picture.target();
  t.selectFont(timesFont(-13));
  t.selectPen(Pen{0, Rgb{160, 0, 0}, 1});
  t.selectBrush(Brush{0, Rgb{255, 255, 0}});
  t.rectangle(5, 5, 25, 15);
  const Rect clip{10, 10, 50, 40};
  t.setClip(&clip);
  t.moveTo(0, 20);
  t.lineTo(90, 20);  // cut at both sides
  t.moveTo(12, 30);
  t.lineTo(20, 35);  // joined to the next: one polyline
  t.lineTo(30, 30);
  t.setTextColour(Rgb{0, 0, 255});
  t.textOut(12, 12, "abcdefghijklmnopqrstuvwxyz", 26);
  t.textOut(12, 45, "below", 5);  // outside the clip
  t.fillRect(Rect{0, 0, 100, 100}, Brush{1, Rgb{0, 160, 0}});
  QByteArray svg;
  QString error;
  ASSERT_TRUE(picture.finish(svg, error)) << error.toStdString();

  EXPECT_NE(svg.indexOf("viewBox=\"0 0 100 80\""), -1);
  const std::vector<Element> drawn = elements(svg);
  std::vector<std::string> names;
  for (const Element& e : drawn) names.push_back(e.name);
  // The text's background is a rectangle before it; the last fill is cut to the clip.
  const std::vector<std::string> expected = {"rect", "polyline", "polyline",
                                             "rect", "text",     "rect"};
  ASSERT_EQ(names, expected);
  EXPECT_EQ(drawn[0].attribute("x"), "5.5");
  EXPECT_EQ(drawn[0].attribute("y"), "5.5");
  EXPECT_EQ(drawn[0].attribute("width"), "19");
  EXPECT_EQ(drawn[0].attribute("height"), "9");
  EXPECT_EQ(drawn[1].attribute("points"), "10,20.5 50,20.5 ");
  EXPECT_EQ(drawn[2].attribute("points"), "12.5,30.5 20.5,35.5 30.5,30.5 ");
  const std::string& text = drawn[4].text;
  EXPECT_GT(text.size(), 2u);
  EXPECT_LT(text.size(), 26u);
  EXPECT_EQ(text, std::string("abcdefghijklmnopqrstuvwxyz").substr(0, text.size()));
  EXPECT_EQ(drawn[4].attribute("x"), "12");
  // Cut at the clip's right edge: background x + width <= 50.
  EXPECT_EQ(drawn[3].attribute("x"), "12");
  EXPECT_LE(12 + std::stoi(drawn[3].attribute("width")), 50);
  EXPECT_GT(12 + std::stoi(drawn[3].attribute("width")), 40);
  EXPECT_EQ(drawn[5].attribute("x"), "10");
  EXPECT_EQ(drawn[5].attribute("y"), "10");
  EXPECT_EQ(drawn[5].attribute("width"), "40");
  EXPECT_EQ(drawn[5].attribute("height"), "30");
}

// Lines of both pen kinds: a dense curve whose steps mostly stay on the pixel they are on and
// that leaves and enters the clip rectangle, lone pixels drawn as runs of repeats (a wide pen's
// round caps make them dots), and runs that begin and end with repeats.
void drawDenseLines(DrawTarget& t) {
  const Rect clip{20, 20, 280, 180};
  for (const int width : {1, 3}) {
    t.selectPen(Pen{0, Rgb{200, 0, std::uint8_t(60 * width)}, width});
    t.setClip(&clip);
    t.moveTo(0, 100);
    for (int i = 0; i <= 20000; ++i) {
      const double x = i * 300.0 / 20000;
      t.lineTo(int(x), int(100 + 110 * std::sin(x / (10.0 * width))));
    }
    t.setClip(nullptr);
    const int dot = 30 + 20 * width;
    t.moveTo(dot, 190);
    t.lineTo(dot, 190);
    t.lineTo(dot, 190);
    t.moveTo(dot, 195);
    t.lineTo(dot, 195);
    t.lineTo(dot, 195);
    t.lineTo(dot + 15, 197);
    t.lineTo(dot + 15, 197);
    t.lineTo(dot + 30, 193);
  }
}

TEST_F(ExportPicture, RepeatedPointsAreLeftOutAndThePictureStaysTheSame) {
  for (const ExportFormat format : {ExportFormat::Svg, ExportFormat::Pdf}) {
    SCOPED_TRACE(exportFormatName(format));
    QByteArray fast, plain;
    for (QByteArray* bytes : {&fast, &plain}) {
      QtExportPicture picture(format, 300, 200, 96);
      ASSERT_TRUE(picture.usable());
      picture.setPlainDrawing(bytes == &plain);
      drawDenseLines(picture.target());
      QString error;
      ASSERT_TRUE(picture.finish(*bytes, error)) << error.toStdString();
    }
    const QImage fastImage = rasterised(fast, format), plainImage = rasterised(plain, format);
    ASSERT_FALSE(plainImage.isNull()) << "rsvg-convert (librsvg2-bin) and pdftoppm "
                                         "(poppler-utils) are needed";
    ASSERT_FALSE(fastImage.isNull());
    EXPECT_TRUE(fastImage == plainImage);
    // Qt's PDF writer leaves repeated points out of its paths itself: the files are alike.
    if (format != ExportFormat::Svg) continue;
    EXPECT_LT(fast.size() * 3, plain.size());

    // The same polylines, each without its repeats; the plain drawing keeps every point.
    const std::vector<std::vector<QPointF>> fastLines = polylines(fast);
    const std::vector<std::vector<QPointF>> plainLines = polylines(plain);
    EXPECT_EQ(repeatedPoints(fastLines), 0);
    EXPECT_GT(repeatedPoints(plainLines), 10000);
    ASSERT_EQ(fastLines.size(), plainLines.size());
    for (std::size_t i = 0; i < fastLines.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(fastLines[i], withoutRepeats(plainLines[i]));
    }
  }
}

// Each face named is followed by its kind, so that a viewer without it takes one of the same kind;
// where the face is installed the picture does not change.
TEST_F(ExportPicture, SvgFacesAreFollowedByTheirGenericFamilies) {
  QtExportPicture picture(ExportFormat::Svg, 200, 60, 96);
  ASSERT_TRUE(picture.usable());
  DrawTarget& t = picture.target();
  t.selectFont(timesFont(-13));
  t.textOut(5, 5, "y1 = sin(a*x)", 13);
  t.selectFixedFont();
  t.textOut(5, 30, "x = 0.50000", 11);
  QByteArray svg;
  QString error;
  ASSERT_TRUE(picture.finish(svg, error)) << error.toStdString();

  const std::string serif = "'Times New Roman', serif";
  const std::string fixedFace =
      QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toStdString();
  const std::string fixed = "'" + fixedFace + "', monospace";
  std::vector<std::string> texts;
  for (const Element& e : elements(svg)) {
    if (e.name == "text") texts.push_back(e.attribute("font-family"));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{serif, fixed}));
  const QString families = QString::fromUtf8(svg);
  QRegularExpressionMatchIterator named =
      QRegularExpression("font-family=\"([^\"]*)\"").globalMatch(families);
  int count = 0;
  while (named.hasNext()) {
    const std::string family = named.next().captured(1).toStdString();
    EXPECT_TRUE(family == serif || family == fixed) << family;
    ++count;
  }
  EXPECT_GT(count, 2);

  // The faces alone, as the generator names them.
  QByteArray bare = svg;
  bare.replace(serif.c_str(), "Times New Roman");
  bare.replace(fixed.c_str(), fixedFace.c_str());
  ASSERT_NE(bare, svg);
  const QImage shown = rasterised(svg, ExportFormat::Svg);
  ASSERT_FALSE(shown.isNull()) << "rsvg-convert (librsvg2-bin) is needed";
  EXPECT_TRUE(shown == rasterised(bare, ExportFormat::Svg));
}

TEST_F(ExportPicture, PdfIsOnePageOfTheClientSize) {
  QtExportPicture picture(ExportFormat::Pdf, 640, 480, 96);
  ASSERT_TRUE(picture.usable());
  picture.target().fillRect(Rect{0, 0, 640, 480}, Brush{0, Rgb{255, 255, 0}});
  QByteArray pdf;
  QString error;
  ASSERT_TRUE(picture.finish(pdf, error)) << error.toStdString();
  EXPECT_TRUE(pdf.startsWith("%PDF-"));
  // 640 x 480 pixels at 96 dpi: 480 x 360 points.
  const QRegularExpression mediaBox("/MediaBox \\[0 0 480(\\.0*)? 360(\\.0*)?\\]");
  EXPECT_TRUE(mediaBox.match(QString::fromLatin1(pdf)).hasMatch());
  EXPECT_EQ(pdf.count("/Type /Page") - pdf.count("/Type /Pages"), 1);
}

TEST_F(ExportPicture, WritingIsAtomic) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("plot.svg");
  QFile earlier(path);
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
  earlier.write(QByteArray(100000, 'z'));
  earlier.close();

  QString error;
  EXPECT_TRUE(writeFileAtomically(path, "new", error));
  QFile now(path);
  ASSERT_TRUE(now.open(QIODevice::ReadOnly));
  EXPECT_EQ(now.readAll(), "new");

  EXPECT_FALSE(writeFileAtomically(dir.filePath("missing/plot.svg"), "x", error));
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_FALSE(QFile::exists(dir.filePath("missing")));

  // The check before a write gives the same reason, without the path, and writes nothing.
  QString checked;
  EXPECT_TRUE(checkFileWritable(path, checked));
  EXPECT_FALSE(checkFileWritable(dir.filePath("missing/plot.svg"), checked));
  EXPECT_EQ(checked, error);
  EXPECT_FALSE(checkFileWritable(dir.path(), checked));
  EXPECT_EQ(checked, "Is a directory");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList{"plot.svg"});
}

}  // namespace

}  // namespace curvix
