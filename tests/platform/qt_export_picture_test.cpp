// Export pictures read back: the format of a file name, SVG drawn in vector output parsed as XML
// (lines as polylines through the pixel centres, cut to the clip; rectangles as rectangles; texts
// as texts, cut to whole characters), the PDF's page, and the atomic write.
#include "platform/qt_export_picture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cstring>
#include <string>
#include <vector>

#include "tests/font_request.h"
#include "tests/gui_application.h"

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
