#include "plotdata/view_rows.h"

#include <charconv>
#include <cmath>
#include <initializer_list>

namespace curvix {

namespace {

constexpr int kViewRows[4] = {kGdataX0, kGdataX1, kGdataY0, kGdataY1};

bool spanWide(double low, double high) {
  const double centre = low / 2 + high / 2;
  // Written so that a NaN anywhere refuses as well.
  return std::fabs(high - low) > kNarrowestRelativeSpan * std::fabs(centre);
}

}  // namespace

View readView(const ParamSheet& gdata) {
  const SheetRow* row = gdata.rows;
  return View{readReal(row[kGdataX0].value), readReal(row[kGdataX1].value),
              readReal(row[kGdataY0].value), readReal(row[kGdataY1].value)};
}

ViewRefusal checkView(const View& v) {
  for (double value : {v.x0, v.x1, v.y0, v.y1}) {
    if (!std::isfinite(value)) return ViewRefusal::NotFinite;
  }
  if (!std::isfinite(v.x1 - v.x0) || !std::isfinite(v.y1 - v.y0)) return ViewRefusal::NotFinite;
  if (!spanWide(v.x0, v.x1) || !spanWide(v.y0, v.y1)) return ViewRefusal::TooNarrow;
  return ViewRefusal::None;
}

const char* refusalText(ViewRefusal refusal) {
  switch (refusal) {
    case ViewRefusal::None:
      return "";
    case ViewRefusal::NotFinite:
      return "The view stays: its limits would not be finite numbers.";
    case ViewRefusal::TooNarrow:
      return "The view stays: its span would be under 1e-12 of its centre.";
  }
  return "";
}

ViewRefusal writeView(ParamSheet& gdata, const View& view) {
  const ViewRefusal refusal = checkView(view);
  if (refusal != ViewRefusal::None) return refusal;
  const double values[4] = {view.x0, view.x1, view.y0, view.y1};
  char text[kShortestTextCapacity];
  for (int i = 0; i < 4; ++i) {
    shortestText(values[i], text, kShortestTextCapacity);
    setRowValue(gdata.rows[kViewRows[i]], text);
  }
  return ViewRefusal::None;
}

// std::to_chars without a format gives the shortest text that round-trips, fixed or with an
// exponent, whichever is shorter, and in the "C" locale whatever the process's is.
void shortestText(double value, char* out, int capacity) {
  const auto result = std::to_chars(out, out + capacity - 1, value);
  *result.ptr = '\0';
}

}  // namespace curvix
