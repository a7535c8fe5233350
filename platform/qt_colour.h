// Our colours as Qt's, for the Qt drawing layer: every colour a target draws in is opaque.
#pragma once

#include <QColor>

#include "platform/draw_target.h"

namespace curvix {

inline QColor qColour(Rgb c) {
  return QColor(c.red, c.green, c.blue);
}

}  // namespace curvix
