// Where Plot > Exact curves is kept from one run to the next: the user's Qt settings under the
// organisation and application names below, that is ~/.config/curvix/curvix.conf (under
// $XDG_CONFIG_HOME when that is set), as the key [plot] exactCurves=true or false. curvix-render
// reads none of it; it draws exact curves only when given --exact.
#pragma once

#include "render/plot_driver.h"

namespace curvix {

inline constexpr char kSettingsOrganisation[] = "curvix";
inline constexpr char kSettingsApplication[] = "curvix";
inline constexpr char kExactCurvesKey[] = "plot/exactCurves";

// The mode kept from the last run; the sampled mode when none was kept.
CurveMode savedCurveMode();
void saveCurveMode(CurveMode curves);

}  // namespace curvix
