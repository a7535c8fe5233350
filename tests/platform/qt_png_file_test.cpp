// The PNG writer: every image, palette or RGB, decodes (by Qt's own reader) to exactly the pixels
// it was made from; the palette is taken up to 256 colours, with the fewest bits that hold them.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/png_encoder.h"
#include "platform/qt_image_target.h"
#include "platform/qt_png_file.h"
#include "tests/font_request.h"
#include "tests/gui_application.h"

namespace curvix {

namespace {

class PngFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ensureGuiApplication(); }

  static std::string encode(const QImage& image) {
    std::string bytes;
    const PngImage pixels{reinterpret_cast<const std::uint32_t*>(image.constBits()),
                          image.width(),
                          image.height(),
                          image.bytesPerLine() / 4,
                          3780,
                          3780};
    encodePng(pixels, bytes);
    return bytes;
  }

  // Decodes and compares pixel by pixel; the header's bit depth and colour type are returned.
  static void expectSamePixels(const QImage& image, const std::string& bytes, int& depth,
                               int& colourType) {
    ASSERT_GT(bytes.size(), 33u);
    depth = (unsigned char)bytes[24];
    colourType = (unsigned char)bytes[25];
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                     int(bytes.size()), "PNG"));
    decoded = decoded.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(decoded.size(), image.size());
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        ASSERT_EQ(decoded.pixel(x, y) & 0xffffff, image.pixel(x, y) & 0xffffff)
            << "at " << x << "," << y;
      }
    }
    EXPECT_EQ(decoded.dotsPerMeterX(), 3780);
    EXPECT_EQ(decoded.dotsPerMeterY(), 3780);
  }

  // White with colours - 1 other colours scattered, one pixel each, as text scatters its shades.
  // Pixel i * 37 of the image takes colour i; on a 300 x 61 image these places are distinct, so
  // exactly `colours` colours appear.
  static QImage withColours(int width, int height, int colours) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    for (int i = 1; i < colours; ++i) {
      const int at = int((long(i) * 37) % (long(width) * height));
      image.setPixel(at % width, at / width, qRgb(i & 0xff, (i * 7) & 0xff, i >> 8));
    }
    return image;
  }
};

TEST_F(PngFile, PaletteDepthByColourCountAndExactPixels) {
  struct Case {
    int colours, depth, colourType;
  };
  constexpr Case kCases[] = {
      {1, 1, 3},  {2, 1, 3},  {3, 2, 3},   {4, 2, 3},   {5, 4, 3},
      {16, 4, 3}, {17, 8, 3}, {256, 8, 3}, {257, 8, 2}, {3000, 8, 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.colours);
    // Odd widths leave part of the last byte of a packed row unused.
    for (int width : {1, 7, 37, 300}) {
      const QImage image = withColours(width, 61, c.colours);
      int depth = 0, type = 0;
      expectSamePixels(image, encode(image), depth, type);
      // A narrow image cannot hold every colour; its palette is what it holds.
      if (width == 300) {
        EXPECT_EQ(depth, c.depth);
        EXPECT_EQ(type, c.colourType);
      }
    }
  }
}

TEST_F(PngFile, AlphaByteIsIgnored) {
  QImage image(9, 3, QImage::Format_RGB32);
  auto* words = reinterpret_cast<std::uint32_t*>(image.bits());
  for (int i = 0; i < 9; ++i) words[i] = 0x00102030u * (i % 3);  // alpha 0, three colours
  for (int i = 9; i < 27; ++i) words[i] = 0x7f000000u | (0x010101u * i);
  std::string bytes;
  const PngImage pixels{words, 9, 3, image.bytesPerLine() / 4, 0, 0};
  encodePng(pixels, bytes);
  QImage decoded;
  ASSERT_TRUE(
      decoded.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()), "PNG"));
  decoded = decoded.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 9; ++x)
      EXPECT_EQ(decoded.pixel(x, y) & 0xffffff, words[y * 9 + x] & 0xffffff) << x << "," << y;
  EXPECT_EQ(bytes.find("pHYs"), std::string::npos);  // no resolution asked for
}

// A real plot: panels, lines and antialiased text, whose shades exceed any palette.
TEST_F(PngFile, PlotWithTextDecodesExactly) {
  QtImageTarget target(240, 120);
  target.selectFont(timesFont(-13));
  target.fillRect(Rect{10, 10, 230, 110}, Brush{6, Rgb{253, 254, 218}});
  target.selectPen(Pen{13, Rgb{255, 0, 255}, 1});
  target.moveTo(10, 100);
  target.lineTo(230, 15);
  target.setTextColour(Rgb{0, 0, 160});
  target.setBkColour(Rgb{255, 230, 200});
  target.textOut(20, 20, "y1   = sin(a*x) 0123456789", 26);
  const QImage& image = target.image();
  int depth = 0, type = 0;
  expectSamePixels(image, encode(image), depth, type);
  EXPECT_EQ(depth, 8);
}

TEST_F(PngFile, NoiseFallsBackToRgb) {
  QImage image(123, 45, QImage::Format_RGB32);
  std::mt19937 random(7);
  for (int y = 0; y < 45; ++y)
    for (int x = 0; x < 123; ++x) image.setPixel(x, y, 0xff000000u | (random() & 0xffffff));
  int depth = 0, type = 0;
  expectSamePixels(image, encode(image), depth, type);
  EXPECT_EQ(type, 2);
}

// Generated images: random sizes, a random number of colours, drawn as runs, copies of the row
// above and scattered pixels, so that every depth and both kinds of match meet at odd places.
TEST_F(PngFile, GeneratedImagesDecodeExactly) {
  std::mt19937 random(2024);
  for (int n = 0; n < 300; ++n) {
    const int width = 1 + int(random() % 300), height = 1 + int(random() % 40);
    const int colours = 1 << (random() % 10);  // 1 to 512
    std::vector<QRgb> palette(colours);
    for (QRgb& c : palette) c = 0xff000000u | (random() & 0xffffff);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
      const bool copy = y > 0 && random() % 3 == 0;
      QRgb colour = palette[random() % colours];
      for (int x = 0; x < width; ++x) {
        if (random() % 8 == 0) colour = palette[random() % colours];
        image.setPixel(x, y, copy && random() % 16 ? image.pixel(x, y - 1) : colour);
      }
    }
    SCOPED_TRACE(std::to_string(n) + ": " + std::to_string(width) + "x" + std::to_string(height) +
                 ", " + std::to_string(colours) + " colours");
    int depth = 0, type = 0;
    expectSamePixels(image, encode(image), depth, type);
    if (HasFatalFailure()) return;
  }
}

// pngFile takes any format, converting it to RGB32 first, and makes the same file for the same
// pixels; an image being painted on is encoded as it stands.
TEST_F(PngFile, QtImagesOfAnyFormat) {
  const QImage image = withColours(50, 40, 9);
  const QByteArray bytes = pngFile(image);
  EXPECT_EQ(std::string(bytes.constData(), std::size_t(bytes.size())), encode(image));
  EXPECT_EQ(pngFile(image.convertToFormat(QImage::Format_ARGB32)), bytes);
  EXPECT_EQ(pngFile(image.convertToFormat(QImage::Format_RGB888)), bytes);
  EXPECT_TRUE(pngFile(QImage()).isEmpty());

  QtImageTarget target(30, 20);
  target.fillRect(Rect{3, 4, 20, 15}, Brush{3, Rgb{160, 0, 0}});
  int depth = 0, type = 0;
  const QByteArray painted = pngFile(target.image());
  expectSamePixels(target.image(), std::string(painted.constData(), std::size_t(painted.size())),
                   depth, type);
  EXPECT_EQ(depth, 1);
}

}  // namespace

}  // namespace curvix
