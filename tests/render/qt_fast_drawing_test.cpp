// The Qt image target's fast paths (fonts made once, texts measured once and copied from their
// finished cells, fills written straight into the image) against its plain drawing through
// QPainter alone: the same plots and the same operations, every pixel compared after each step.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "calc/calculator.h"
#include "platform/qt_image_target.h"
#include "plotdata/param_sheet.h"
#include "render/device.h"
#include "render/plot_driver.h"
#include "render/plot_surface.h"
#include "tests/font_request.h"
#include "tests/gui_application.h"
#include "tests/render/image_window.h"
#include "tests/render/plotter.h"

namespace curvix {

namespace {

// Where two images first differ, or "" when they are the same.
std::string firstDifference(const QImage& fast, const QImage& plain) {
  if (fast.size() != plain.size()) return "sizes differ";
  for (int y = 0; y < fast.height(); ++y) {
    for (int x = 0; x < fast.width(); ++x) {
      if (fast.pixel(x, y) != plain.pixel(x, y)) {
        char text[96];
        std::snprintf(text, sizeof text, "at (%d, %d): fast %08x, plain %08x", x, y,
                      fast.pixel(x, y), plain.pixel(x, y));
        return text;
      }
    }
  }
  return "";
}

class FastDrawing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ensureGuiApplication(); }

  // A click and then the read-out at each mouse position, on both windows, compared after the
  // plot and after every read-out; `plots` clicks so that the later ones draw from the cache.
  void plotBoth(int width, int height, int plots, std::initializer_list<std::pair<int, int>> mice) {
    ImageWindow fast(width, height, false), plain(width, height, true);
    PlotSurface fastSurface(&fast), plainSurface(&plain);
    for (int i = 0; i < plots; ++i) {
      SCOPED_TRACE("plot " + std::to_string(i));
      plotter.full(fastSurface);
      plotter.full(plainSurface);
      ASSERT_EQ(firstDifference(fast.image.image(), plain.image.image()), "");
      for (auto [x, y] : mice) {
        SCOPED_TRACE("mouse " + std::to_string(x) + "," + std::to_string(y));
        plotter.mouse = {x, y};
        plotter.readOut(fastSurface);
        plotter.readOut(plainSurface);
        ASSERT_EQ(firstDifference(fast.image.image(), plain.image.image()), "");
      }
    }
    finishDrawing(fastSurface);
    finishDrawing(plainSurface);
  }

  // Both windows are drawn from its sheets and on its calculator.
  Plotter plotter;
};

TEST_F(FastDrawing, DefaultPlotAndReadOuts) {
  // The same mouse position twice draws the same read-out lines again, from their cells.
  plotBoth(800, 600, 3, {{300, 200}, {300, 200}, {10, 590}, {799, 0}, {450, 333}});
  plotBoth(333, 277, 2, {{100, 100}, {100, 100}});
}

TEST_F(FastDrawing, FiveGraphs) {
  setRowValue(plotter.sheets.fdata.rows[kFdataNf], "5");
  plotBoth(640, 480, 3, {{200, 300}, {200, 300}});
}

// Texts with glyphs that reach beyond their advance (f, j, italic-like shapes), Latin-1 letters,
// a value too long for its panel (cut at the panel's edge), labels that move between plots, and a
// legend whose colours change from one plot to the next.
TEST_F(FastDrawing, OddTextsClippingAndColourChanges) {
  setRowValue(plotter.sheets.fdata.rows[kFdataA],
              "1.0000000000000000000000000000000000000000000000000000000001");
  setRowValue(plotter.sheets.fdata.rows[kFdataY1], "ffj(x) ? \xe9\xff\xc6 : jjjjffff // f");
  setRowValue(plotter.sheets.gdata.rows[kGdataTitle], "fjfjfj \xe6\xdf\xfe Wj/ \\f");
  setRowValue(plotter.sheets.gdata.rows[kGdataYlab], "j");
  setRowValue(plotter.sheets.gdata.rows[kGdataXlab], "  f  ");
  plotBoth(640, 480, 3, {{320, 240}, {320, 240}});
  setRowValue(plotter.sheets.gdata.rows[kGdataY0], "-1e-12");
  setRowValue(plotter.sheets.gdata.rows[kGdataY1], "123456789");
  setRowValue(plotter.sheets.gdata.rows[kGdataT1], "7");
  plotBoth(500, 300, 2, {{0, 0}, {0, 0}});
  // The legend line of y1 is drawn in graph 1's colour, then in graph 2's when nf changes the
  // layout; the same text in new colours.
  setRowValue(plotter.sheets.fdata.rows[kFdataNf], "2");
  setRowValue(plotter.sheets.fdata.rows[kFdataY2], "y1");
  plotBoth(640, 480, 2, {{320, 240}});
}

// Operations straight on the targets: fonts of screen and printing sizes, stretched, by cell
// height and the fixed font; texts half outside the image and cut by clip rectangles; each text
// drawn three times so that its cell is made and then copied.
TEST_F(FastDrawing, FontsClipsAndTextPlaces) {
  QtImageTarget fast(700, 400, 96), plain(700, 400, 96);
  plain.setPlainDrawing(true);
  struct Step {
    FontRequest font;
    bool fixed;
  };
  const Step steps[] = {
      {timesFont(-13, 0), false},   {timesFont(-13, 7), false},   {timesFont(15, 0), false},
      {timesFont(-117, 53), false}, {timesFont(-40, 0), false},   {FontRequest{}, true},
      {timesFont(-13, 0), false},   {timesFont(-117, 53), false},
  };
  const char* texts[] = {"x = 0.50000", "fj", "Y = -2.00000", "\xe9t\xe9", "WWW", "f1\"(x) = 1"};
  const Rect clips[] = {{0, 0, 700, 400}, {100, 50, 180, 90}, {-50, -50, 40, 30}};
  int place = 0;
  for (const Step& step : steps) {
    for (QtImageTarget* target : {&fast, &plain}) {
      if (step.fixed) {
        target->selectFixedFont();
      } else {
        target->selectFont(step.font);
      }
    }
    ASSERT_EQ(fast.textMetrics().height, plain.textMetrics().height);
    for (int round = 0; round < 3; ++round) {
      for (const char* text : texts) {
        const int length = int(std::strlen(text));
        const Rect& clip = clips[place % 3];
        const int x = (place * 97) % 760 - 40, y = (place * 53) % 440 - 30;
        const Rgb ink{std::uint8_t(place * 40), 0, std::uint8_t(160 - round * 30)};
        const Rgb paper{255, std::uint8_t(230 + round * 10), 200};
        ++place;
        for (QtImageTarget* target : {&fast, &plain}) {
          target->setClip(place % 4 == 0 ? nullptr : &clip);
          target->setTextColour(ink);
          target->setBkColour(paper);
          target->textOut(x, y, text, length);
          target->textOut(120, 60, text, length);  // the same place, often inside the clip
        }
        ASSERT_EQ(fast.textExtent(text, length), plain.textExtent(text, length)) << text;
        ASSERT_EQ(firstDifference(fast.image(), plain.image()), "")
            << text << " font " << step.font.height << "/" << step.font.width << " round " << round
            << " place " << place << " x " << x << " y " << y;
      }
    }
  }
}

// More texts than the cache holds, drawn round and round, so that entries are replaced while
// others are still copied from their cells; and a line too long to keep as a cell.
TEST_F(FastDrawing, MoreTextsThanTheCacheHolds) {
  QtImageTarget fast(400, 300, 96), plain(400, 300, 96);
  plain.setPlainDrawing(true);
  std::string longLine(400, 'x');
  for (QtImageTarget* target : {&fast, &plain}) target->selectFont(timesFont(-40, 0));
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 2 * TextCache::kEntries; i += 1 + round % 2) {
      char text[32];
      const int length =
          std::snprintf(text, sizeof text, "label %d", i % (TextCache::kEntries + 9));
      for (QtImageTarget* target : {&fast, &plain}) {
        target->setTextColour(Rgb{0, 0, std::uint8_t(i)});
        target->setBkColour(Rgb{255, 255, 255});
        target->textOut((i * 37) % 380 - 20, (i * 23) % 300 - 10, text, length);
        target->textOut(-3000 + i * 50, 150, longLine.data(), int(longLine.size()));
      }
    }
    SCOPED_TRACE(round);
    ASSERT_EQ(firstDifference(fast.image(), plain.image()), "");
  }
}

}  // namespace

}  // namespace curvix
