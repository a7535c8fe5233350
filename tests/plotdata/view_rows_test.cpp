/*
 * Checks the path of a view between four doubles and the x0, x1, y0 and y1 rows of gdata: each
 * number becomes the shortest text that reads back as the same double, and a view is checked
 * before any row is written. The sheet tests start from the default rows, whose view is 0 to 10 by
 * -2 to 2.
 */
#include "plotdata/view_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace curvix {

namespace {

// Returns a std::string so that the tests compare characters, not buffer addresses.
std::string shortest(double value) {
  char text[kShortestTextCapacity];
  shortestText(value, text, kShortestTextCapacity);
  return text;
}

// The text is the shortest that reads back exactly: one digit less would read as another double.
TEST(ShortestText, IsTheShortestTextThatReadsBackExactly) {
  struct Case {
    double value;
    const char* text;
  };
  // 0.1 + 0.2 needs 17 digits because "0.3" reads as a neighbouring double. The plain or exponent
  // form goes by length: 123456789012345680 takes 18 characters against 22 with an exponent, while
  // 1e+21 takes 5 against 22.
  const Case kCases[] = {
      {0, "0"},
      {10, "10"},
      {-2, "-2"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3, "0.3333333333333333"},
      {2.5e-7, "2.5e-07"},
      {1e21, "1e+21"},
      {123456789012345680.0, "123456789012345680"},
      {1.5e25, "1.5e+25"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {-std::numeric_limits<double>::max(), "-1.7976931348623157e+308"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(shortest(c.value), c.text);
    EXPECT_EQ(readReal(c.text), c.value);
  }
}

TEST(ShortestText, EveryValueOfAZoomReadsBack) {
  double value = -7.3;
  // The values run from -7.3 through -5.47 towards 1.85, where v / 1.25 + 0.37 equals v, and so
  // cover both signs and many long fractions.
  for (int i = 0; i < 2000; ++i, value = value / 1.25 + 0.37) {
    EXPECT_EQ(readReal(shortest(value).c_str()), value) << shortest(value);
  }
}

class ViewRows : public ::testing::Test {
 protected:
  Sheets sheets;
};

TEST_F(ViewRows, ReadsTheFourRowsOfTheDefaults) {
  EXPECT_EQ(readView(sheets.gdata), (View{0, 10, -2, 2}));
}

// Each row keeps its own padded name, whatever the padding, and only the four rows change.
TEST_F(ViewRows, WritesEachRowUnderItsOwnName) {
  // Gives x1 a name without padding, which the write must keep: "x1 = 2.5", not the padded default
  // form.
  composeRow(sheets.gdata.rows[kGdataX1], "x1", "10");
  ParamSheet before = sheets.gdata;
  ASSERT_EQ(writeView(sheets.gdata, View{0.1, 2.5, -1.0 / 3, 1e21}), ViewRefusal::None);
  struct Case {
    int row;
    const char* line;
  };
  const Case kLines[] = {
      {kGdataX0, "x0        = 0.1"},
      {kGdataX1, "x1 = 2.5"},
      {kGdataY0, "y0        = -0.3333333333333333"},
      {kGdataY1, "y1        = 1e+21"},
  };
  for (const Case& c : kLines) {
    EXPECT_STREQ(sheets.gdata.rows[c.row].line, c.line);
    // The value starts two characters after the first "=", past the blank that follows it.
    EXPECT_STREQ(sheets.gdata.rows[c.row].value, std::strchr(c.line, '=') + 2);
  }
  EXPECT_EQ(readView(sheets.gdata), (View{0.1, 2.5, -1.0 / 3, 1e21}));
  for (int row = kGdataN; row <= kGdataTitle; ++row) {
    EXPECT_EQ(std::memcmp(&sheets.gdata.rows[row], &before.rows[row], sizeof(SheetRow)), 0) << row;
  }
}

// A refused view leaves every byte of the sheet as it was.
TEST_F(ViewRows, RefusesViewsTooNarrowOrNotFinite) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    View view;
    ViewRefusal refusal;
  };
  // The least width grows with the size of the bounds: at 1e6 a width of 1e-5 passes and 1e-7 does
  // not, yet 1e-300 passes next to 0. In the last case both bounds are finite, but their distance,
  // 3.4e308, overflows a double.
  const Case kCases[] = {
      {{0, 10, -2, 2}, ViewRefusal::None},
      {{1e6, 1e6 + 1e-5, -2, 2}, ViewRefusal::None},
      {{1e6, 1e6 + 1e-7, -2, 2}, ViewRefusal::TooNarrow},
      {{0, 10, 5, 5}, ViewRefusal::TooNarrow},
      {{0, 1e-300, -2, 2}, ViewRefusal::None},
      {{0, 0, -2, 2}, ViewRefusal::TooNarrow},
      {{0, inf, -2, 2}, ViewRefusal::NotFinite},
      {{0, 10, nan, 2}, ViewRefusal::NotFinite},
      {{-1.7e308, 1.7e308, -2, 2}, ViewRefusal::NotFinite},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << c.view.x0 << ".." << c.view.x1 << " by " << c.view.y0 << ".." << c.view.y1);
    // Each case writes to a fresh copy, so an accepted view does not reach the next case and
    // sheets.gdata stays the reference for the byte comparison.
    ParamSheet gdata = sheets.gdata;
    EXPECT_EQ(checkView(c.view), c.refusal);
    EXPECT_EQ(writeView(gdata, c.view), c.refusal);
    EXPECT_EQ(std::strlen(refusalText(c.refusal)) == 0, c.refusal == ViewRefusal::None);
    if (c.refusal != ViewRefusal::None) {
      EXPECT_EQ(std::memcmp(&gdata, &sheets.gdata, sizeof gdata), 0);
    }
  }
}

}  // namespace

}  // namespace curvix
