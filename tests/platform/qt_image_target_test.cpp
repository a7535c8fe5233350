/*
 * Checks a drawing target that paints into a QImage, by drawing small shapes and reading the
 * pixels back. The fixture turns the image into rows of characters, a count of one colour or a
 * single pixel, and compares colours exactly, so an edge one pixel off fails. Most shapes are
 * checked against a picture written out in the test; text, whose glyph shapes depend on the font,
 * is checked by its cell and metrics instead. Every test makes its own targets, since pen, brush,
 * font, clip and current point carry over from one call to the next.
 */
#include "platform/qt_image_target.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <climits>
#include <cstring>
#include <string>

#include "tests/font_request.h"
#include "tests/gui_application.h"

namespace curvix {

namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{160, 0, 0};
constexpr Rgb kYellow{255, 255, 0};

class ImageTarget : public ::testing::Test {
 protected:
  // Qt needs a QGuiApplication before fonts can be used, so it is set up before the first test of
  // the suite.
  static void SetUpTestSuite() { ensureGuiApplication(); }

  // Alpha is dropped: two pixels are equal here when red, green and blue are.
  static Rgb at(const QtImageTarget& target, int x, int y) {
    const QRgb p = target.image().pixel(x, y);
    return Rgb{std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p))};
  }

  // The image as rows of '#' (the colour) and '.' (anything else), for exact pixel comparisons.
  static std::string picture(const QtImageTarget& target, Rgb colour) {
    // Each row ends in a newline, so a failed comparison shows the two pictures line by line.
    std::string out;
    for (int y = 0; y < target.image().height(); ++y) {
      for (int x = 0; x < target.image().width(); ++x)
        out += at(target, x, y) == colour ? '#' : '.';
      out += '\n';
    }
    return out;
  }

  static int count(const QtImageTarget& target, Rgb colour) {
    // The comparison adds 1 for an exact match and 0 otherwise; a blended edge pixel is not
    // counted.
    int n = 0;
    for (int y = 0; y < target.image().height(); ++y)
      for (int x = 0; x < target.image().width(); ++x) n += at(target, x, y) == colour;
    return n;
  }
};

TEST_F(ImageTarget, StartsWhiteAtTheAskedSizeAndResolution) {
  QtImageTarget target(40, 30, 600);
  EXPECT_EQ(target.image().size(), QSize(40, 30));
  EXPECT_EQ(target.image().format(), QImage::Format_RGB32);
  EXPECT_EQ(target.dotsPerInchX(), 600);
  EXPECT_EQ(target.dotsPerInchY(), 600);
  EXPECT_EQ(count(target, kWhite), 40 * 30);
  EXPECT_EQ(QtImageTarget(4, 4).dotsPerInchX(), 96);
}

TEST_F(ImageTarget, FillRectCoversLeftAndTopEdgesOnly) {
  QtImageTarget target(8, 6);
  // Right and bottom are excluded: columns 2 to 5 and rows 1 to 3 are painted.
  target.fillRect(Rect{2, 1, 6, 4}, Brush{3, kRed});
  target.fillRect(Rect{7, 5, 7, 6}, Brush{3, kRed});  // empty: right equals left
  EXPECT_EQ(picture(target, kRed),
            "........\n"
            "..####..\n"
            "..####..\n"
            "..####..\n"
            "........\n"
            "........\n");
}

TEST_F(ImageTarget, RectangleOutlinesTheBorderPixelsAndFillsInside) {
  QtImageTarget target(8, 7);
  target.selectPen(Pen{0, kBlack, 1});
  target.selectBrush(Brush{3, kRed});
  // The border runs on columns 1 and 6 and rows 1 and 5, as right 7 and bottom 6 are excluded. The
  // brush gets what lies between, columns 2 to 5 and rows 2 to 4.
  target.rectangle(1, 1, 7, 6);
  EXPECT_EQ(picture(target, kBlack),
            "........\n"
            ".######.\n"
            ".#....#.\n"
            ".#....#.\n"
            ".#....#.\n"
            ".######.\n"
            "........\n");
  EXPECT_EQ(picture(target, kRed),
            "........\n"
            "........\n"
            "..####..\n"
            "..####..\n"
            "..####..\n"
            "........\n"
            "........\n");
}

TEST_F(ImageTarget, WidePenIsCentredOnTheBorderPixels) {
  QtImageTarget target(12, 11);
  target.selectPen(Pen{0, kBlack, 3});
  target.selectBrush(Brush{3, kRed});
  // The border pixels are columns 2 and 9 and rows 2 and 8. A pen of 3 adds one pixel on either
  // side, so the left edge covers columns 1 to 3 and the right edge 8 to 10.
  target.rectangle(2, 2, 10, 9);
  EXPECT_EQ(picture(target, kBlack),
            "............\n"
            ".##########.\n"
            ".##########.\n"
            ".##########.\n"
            ".###....###.\n"
            ".###....###.\n"
            ".###....###.\n"
            ".##########.\n"
            ".##########.\n"
            ".##########.\n"
            "............\n");
  // What the wide border leaves free: columns 4 to 7 by rows 4 to 6.
  EXPECT_EQ(count(target, kRed), 12);
}

TEST_F(ImageTarget, LineToLeavesItsLastPointUnpainted) {
  QtImageTarget target(10, 8);
  target.selectPen(Pen{0, kBlack, 1});
  target.moveTo(1, 1);
  target.lineTo(6, 1);  // rightwards
  target.moveTo(8, 6);
  target.lineTo(8, 2);  // upwards: the start is painted, the end is not
  target.moveTo(1, 3);
  // At x = 2 the exact y is 3.5 and row 3 is painted; at x = 4 it is 4.5 and row 4 is painted. The
  // end (5,5) stays empty.
  target.lineTo(5, 5);  // slope 1/2: a tie at every odd step stays up
  target.moveTo(3, 7);
  target.lineTo(3, 7);  // no length: nothing
  EXPECT_EQ(picture(target, kBlack),
            "..........\n"
            ".#####....\n"
            "..........\n"
            ".##.....#.\n"
            "...##...#.\n"
            "........#.\n"
            "........#.\n"
            "..........\n");
}

// A polyline's joints are painted exactly once, by the segment that starts there.
TEST_F(ImageTarget, PolylineHasNoGapAtAValley) {
  QtImageTarget target(7, 6);
  target.selectPen(Pen{0, kBlack, 1});
  target.moveTo(1, 1);
  target.lineTo(3, 4);
  target.lineTo(5, 1);
  // This segment paints (5,1), which the one before left out as its end. Its own end (5,0) stays
  // empty.
  target.lineTo(5, 0);
  EXPECT_EQ(picture(target, kBlack),
            ".......\n"
            ".#...#.\n"
            "..#.#..\n"
            "..#.#..\n"
            "...#...\n"
            ".......\n");
}

TEST_F(ImageTarget, TextIsDrawnOpaqueInItsCell) {
  QtImageTarget target(80, 40);
  target.selectFont(timesFont(-13, 0));
  target.setBkColour(kYellow);
  target.setTextColour(kBlack);
  const Size extent = target.textExtent("Hix", 3);
  ASSERT_GT(extent.width, 10);
  EXPECT_EQ(extent.height, target.textMetrics().height);
  target.textOut(5, 7, "Hix", 3);
  int ink = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 80; ++x) {
      const bool inCell = x >= 5 && x < 5 + extent.width && y >= 7 && y < 7 + extent.height;
      // A glyph may overhang its advance by a pixel, as on any platform.
      const bool nearCell = x >= 3 && x < 7 + extent.width && y >= 5 && y < 9 + extent.height;
      const Rgb p = at(target, x, y);
      if (!nearCell) {
        ASSERT_EQ(p, kWhite) << x << "," << y;
      } else if (inCell) {
        // The yellow background fills the whole cell, and neither yellow, black nor a blend of
        // them is white, so a white pixel here is one that was missed.
        ASSERT_NE(p, kWhite) << x << "," << y;
        // Smoothed glyph edges are blends, so any dark pixel counts as ink, not just pure black.
        ink += p.red < 128 && p.green < 128 && p.blue < 128;
      }
    }
  }
  EXPECT_GT(ink, 10);
}

TEST_F(ImageTarget, ClipRestrictsEveryOperationUntilSwitchedOff) {
  QtImageTarget target(8, 6);
  // Leaves columns 2 to 4 of rows 1 and 2. The fill reddens both rows, then the line paints row 2
  // black, so red remains in row 1 alone.
  const Rect clip{2, 1, 5, 3};
  target.setClip(&clip);
  target.fillRect(Rect{0, 0, 8, 6}, Brush{3, kRed});
  target.selectPen(Pen{0, kBlack, 1});
  target.moveTo(0, 2);
  target.lineTo(8, 2);
  EXPECT_EQ(picture(target, kRed),
            "........\n"
            "..###...\n"
            "........\n"
            "........\n"
            "........\n"
            "........\n");
  EXPECT_EQ(picture(target, kBlack),
            "........\n"
            "........\n"
            "..###...\n"
            "........\n"
            "........\n"
            "........\n");
  target.setClip(nullptr);
  target.fillRect(Rect{0, 0, 8, 6}, Brush{3, kRed});
  EXPECT_EQ(count(target, kRed), 48);
}

// Far-away coordinates neither crash nor hang, and a cut line keeps its direction.
TEST_F(ImageTarget, HugeCoordinates) {
  QtImageTarget target(200, 100);
  target.selectBrush(Brush{3, kRed});
  // The width, INT_MAX - INT_MIN, does not fit in an int. White on white keeps the later counts
  // valid.
  target.fillRect(Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, Brush{5, kWhite});
  target.selectPen(Pen{0, kBlack, 1});
  target.moveTo(INT_MIN, INT_MIN);
  target.lineTo(INT_MAX, INT_MAX);
  // The line has slope 1 and passes through (0,0), so it crosses the 100 rows at x = y.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(at(target, i, i), kBlack) << i;
  EXPECT_EQ(count(target, kBlack), 100);

  QtImageTarget wide(200, 100);
  wide.selectPen(Pen{0, kBlack, 3});
  wide.moveTo(0, 0);
  // Limiting each coordinate separately would bend the line: an end cut to (32767, 32767) would
  // lead through (100, 100) instead of (100, 50).
  wide.lineTo(2000000000, 1000000000);  // slope 1/2 all the way
  EXPECT_EQ(at(wide, 100, 50), kBlack);
  EXPECT_EQ(at(wide, 100, 60), kWhite);
  EXPECT_EQ(at(wide, 180, 90), kBlack);

  // The clip is itself 4000000000 wide, more than an int holds.
  const Rect clip{-2000000000, -5, 2000000000, 2000000000};
  target.setClip(&clip);
  target.selectPen(Pen{0, kRed, 1});
  target.rectangle(INT_MIN, 10, INT_MAX, 20);
  EXPECT_EQ(at(target, 150, 10), kRed);
  EXPECT_EQ(at(target, 150, 19), kRed);
  // No pixel is checked after these two calls; they only have to return.
  target.textOut(INT_MAX, INT_MIN, "far", 3);
  target.textOut(-1500000000, 50, "far", 3);
  target.setClip(nullptr);
}

TEST_F(ImageTarget, FontHeightsAndWidths) {
  QtImageTarget target(10, 10);
  // The stand-in for Times New Roman: ascent 12 + descent 3 at a 13-pixel em, average width 5.
  const TextMetrics natural = target.metricsOf(timesFont(-13, 0));
  EXPECT_EQ(natural.height, 15);
  EXPECT_EQ(natural.averageCharWidth, 5);
  // A positive height asks for the cell, leading included.
  EXPECT_EQ(target.metricsOf(timesFont(15, 0)).height, 15);
  // A width stretches the face to that average width.
  EXPECT_EQ(target.metricsOf(timesFont(-13, 10)).averageCharWidth, 10);
  // Unstretched, the average at this em would be about 45 (5 * 117 / 13), so the width of 53 has
  // to take effect.
  EXPECT_EQ(target.metricsOf(timesFont(-117, 53)).averageCharWidth, 53);
  // metricsOf leaves the selected font alone.
  target.selectFont(timesFont(-26, 0));
  const TextMetrics before = target.textMetrics();
  target.metricsOf(timesFont(-13, 40));
  EXPECT_EQ(target.textMetrics().height, before.height);
  // Twice the em gives about twice the height, 30; the 2 allows for rounding, so 29 passes.
  EXPECT_GT(before.height, 2 * natural.height - 2);
  const int narrow = target.textExtent("abcdefgh", 8).width;
  target.selectFont(timesFont(-26, 2 * before.averageCharWidth));
  // Twice the average width should double the text's extent, within a tenth of the narrow width.
  EXPECT_NEAR(target.textExtent("abcdefgh", 8).width, 2 * narrow, narrow / 10);
}

TEST_F(ImageTarget, FixedFontHasOneWidthForEveryCharacter) {
  QtImageTarget target(10, 10);
  target.selectFixedFont();
  const int width = target.textExtent("iiii", 4).width;
  EXPECT_EQ(target.textExtent("WWWW", 4).width, width);
  // An average rounded to a whole pixel can be off by half a pixel, which makes 2 over four
  // characters.
  EXPECT_NEAR(target.textMetrics().averageCharWidth * 4, width, 2);
}

}  // namespace

}  // namespace curvix
