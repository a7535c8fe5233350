// The font families of an SVG drawing made by Qt's generator, which names each text's face alone
// ("Times New Roman"): a viewer without that face then takes its own default, most often a sans
// face. Each family gets the generic family it stands for after it, so that a viewer without
// the face still takes a face of the same kind.
#pragma once

#include <string>
#include <string_view>

namespace curvix {

// `svg` with every font-family="FACE" written as font-family="'FACE', monospace" when FACE is
// `fixedFamily`, the face of the fixed font, and as font-family="'FACE', serif" otherwise: the
// plot names no other face than Times New Roman. A family that is already a list is kept.
std::string withGenericFamilies(std::string_view svg, std::string_view fixedFamily);

}  // namespace curvix
