#include "plotdata/view_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace curvix {

namespace {

class FitToCurves : public ::testing::Test {
 protected:
  void graphs(const char* nf, const char* y1, const char* y2 = "0") {
    setRowValue(sheets.fdata.rows[kFdataNf], nf);
    setRowValue(sheets.fdata.rows[kFdataY1], y1);
    setRowValue(sheets.fdata.rows[kFdataY2], y2);
  }
  std::optional<View> fit(View view, int n) {
    return fitToCurves(view, n, sheets.fdata, *calculator);
  }
  Sheets sheets;
  std::unique_ptr<Calculator> calculator = std::make_unique<Calculator>();
};

// The samples are the plot's: x0, then x0 + k (x1 - x0) / n; x stays as it was.
TEST_F(FitToCurves, TakesTheRangeOfEveryGraphWithAMargin) {
  const double kRoot5 = std::sqrt(5.0);
  struct Case {
    const char* nf;
    const char* y1;
    const char* y2;
    int n;
    double y0, y1Fitted;
  };
  const Case kCases[] = {
      // 0, 2, 4, ..., 10 squared: 0 to 100, and 5 above and below.
      {"1", "x*x", "0", 5, -5, 105},
      // The second graph reaches lower, the first higher.
      {"2", "x", "0-x", 10, -11, 11},
      // Only the graphs up to nf count.
      {"1", "x", "0-100", 10, -0.5, 10.5},
      // A flat graph gets a span of 1 around its value.
      {"1", "3", "0", 10, 2.5, 3.5},
      // Samples with no finite value are left out: the root below 5.
      {"1", "sqrt(x-5)", "0", 10, -kRoot5 * 0.05, kRoot5 * 1.05},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.y1);
    graphs(c.nf, c.y1, c.y2);
    const std::optional<View> fitted = fit(View{0, 10, -2, 2}, c.n);
    ASSERT_TRUE(fitted.has_value());
    EXPECT_EQ(fitted->x0, 0);
    EXPECT_EQ(fitted->x1, 10);
    EXPECT_NEAR(fitted->y0, c.y0, 1e-12);
    EXPECT_NEAR(fitted->y1, c.y1Fitted, 1e-12);
  }
}

TEST_F(FitToCurves, NothingFiniteGivesNoView) {
  graphs("1", "sqrt(0-1-x*x)");
  EXPECT_FALSE(fit(View{0, 10, -2, 2}, 50).has_value());
  graphs("0", "x");
  EXPECT_FALSE(fit(View{0, 10, -2, 2}, 50).has_value());
}

}  // namespace

}  // namespace curvix
