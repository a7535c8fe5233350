// The two colour tables shared by every plot surface: pens (lines and text) and brushes (panel
// backgrounds and the background behind text). Colours are always chosen by index into them.
#pragma once

#include "platform/draw_target.h"

constexpr int kPenCount = 16;
constexpr int kBrushCount = 10;

extern const Rgb penColours[kPenCount];
extern const Rgb brushColours[kBrushCount];
