#include "render/colours.h"

// Indices 0, 1, 2 and 12 are the panel colours, 13, 1, 2, 3, 11 the graphs'; the others are made
// with the rest so that any index in range names a pen.
const Rgb penColours[kPenCount] = {
    {0, 0, 0},     {0, 0, 160},     {0, 160, 0},   {160, 0, 0},     {0, 160, 160}, {160, 0, 160},
    {160, 160, 0}, {160, 160, 160}, {255, 128, 0}, {0, 0, 255},     {0, 255, 0},   {255, 0, 0},
    {0, 255, 255}, {255, 0, 255},   {255, 255, 0}, {255, 255, 255},
};

// 2 read-out, 3 legend, 4 parameters, 5 white (client area, tick labels, black-and-white print),
// 6 graph panel.
const Rgb brushColours[kBrushCount] = {
    {0, 0, 0},       {240, 255, 255}, {255, 230, 255}, {255, 230, 200}, {230, 255, 255},
    {255, 255, 255}, {253, 254, 218}, {226, 253, 220}, {251, 255, 202}, {255, 200, 255},
};
