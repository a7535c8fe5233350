// The font set-up of curvix-render. Through the system's fontconfig configuration, Qt starts by
// reading some hundred XML files and listing every installed font, which costs more than drawing
// and writing the plot. The plot needs two faces only: "Times New Roman", which Debian's fonts
// give as Liberation Serif by fontconfig's metric aliases, and the fixed font, DejaVu Sans Mono.
// Where the machine is set up exactly as that assumes, fontconfig gets a small configuration: the
// two families' files, the two aliases, and the system's own rule files for how they are drawn,
// which yields the same faces with the same rendering settings, so the same pixels.
#pragma once

namespace curvix {

struct ParamSheet;

// Before the application object is made. Sets up the small configuration and gives true when
// all holds: no QT_QPA_PLATFORM but "offscreen" and no FONTCONFIG_FILE, FONTCONFIG_PATH or
// FONTCONFIG_SYSROOT in the environment (a user's choice is kept); only known font packages
// installed, no local or per-user fonts or configuration, only known rule files; every character
// the sheets can put on the plot is one the two faces have (no fall-back face is ever needed).
// Otherwise gives false and leaves fontconfig to the system's configuration, as it always was.
bool useSmallFontSetup(const ParamSheet& fdata, const ParamSheet& gdata);

}  // namespace curvix
