// A drawing target that draws nothing and measures everything as empty, standing in while a
// surface has no real target, so that drawing never needs a null check and never fails.
#pragma once

#include "platform/draw_target.h"

namespace curvix {

DrawTarget& nullTarget();

}  // namespace curvix
