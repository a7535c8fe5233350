// The view of a plot, x0 to x1 across and y0 to y1 up, as the gdata rows hold it: read from
// them, checked, and written back into them in the shortest text that reads as the same double,
// so that a view the mouse made is the one a saved sheet file or curvix-render --sheets draws.
#pragma once

#include "plotdata/param_sheet.h"

namespace curvix {

struct View {
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  bool operator==(const View&) const = default;
};

View readView(const ParamSheet& gdata);

// Why a view may not be shown. A span narrower than this fraction of its centre's magnitude
// leaves too few doubles across the panel for its pixels to be told apart; the axes' tick
// labels would all read the same.
constexpr double kNarrowestRelativeSpan = 1e-12;
enum class ViewRefusal { None, NotFinite, TooNarrow };
ViewRefusal checkView(const View& view);
// The sentence the window shows for a refusal; empty for ViewRefusal::None.
const char* refusalText(ViewRefusal refusal);

// The four rows get the view's values under their own names; nothing changes when the view is
// refused, and the other rows never do.
ViewRefusal writeView(ParamSheet& gdata, const View& view);

// The shortest decimal text that reads back (readReal) as exactly `value`; "%.17g" style when no
// shorter text does. `capacity` of at least kShortestTextCapacity always suffices.
constexpr int kShortestTextCapacity = 32;
void shortestText(double value, char* out, int capacity);

}  // namespace curvix
