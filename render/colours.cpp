#include "render/colours.h"

namespace curvix {

// Of the pens, DarkBlue, DarkGreen, Cyan and Black draw the panels (text, frames, a
// black-and-white print), and Magenta, DarkBlue, DarkGreen, DarkRed and Red the five graphs; the
// others are made with the rest so that any Ink in range names a pen.
const Rgb penColours[kPenCount] = {
    {0, 0, 0},     {0, 0, 160},     {0, 160, 0},   {160, 0, 0},     {0, 160, 160}, {160, 0, 160},
    {160, 160, 0}, {160, 160, 160}, {255, 128, 0}, {0, 0, 255},     {0, 255, 0},   {255, 0, 0},
    {0, 255, 255}, {255, 0, 255},   {255, 255, 0}, {255, 255, 255},
};

// In Paper's order: Readout, Legend, Parameters, White and GraphPanel are the plot's.
const Rgb brushColours[kBrushCount] = {
    {0, 0, 0},       {240, 255, 255}, {255, 230, 255}, {255, 230, 200}, {230, 255, 255},
    {255, 255, 255}, {253, 254, 218}, {226, 253, 220}, {251, 255, 202}, {255, 200, 255},
};

}  // namespace curvix
