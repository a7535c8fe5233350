// The two colour tables shared by every plot surface: pens (lines and text) and brushes (panel
// backgrounds and the background behind text). Colours are always chosen from them, pens by an
// Ink and brushes by a Paper; the colours a panel is drawn in make a PanelColours record.
#pragma once

#include "platform/draw_target.h"

namespace curvix {

constexpr int kPenCount = 16;
constexpr int kBrushCount = 10;

extern const Rgb penColours[kPenCount];
extern const Rgb brushColours[kBrushCount];

// The pens by their colour; each is used for several things (the table in colours.cpp says
// which), so the panels name theirs in PanelColours records.
enum class Ink {
  Black,
  DarkBlue,
  DarkGreen,
  DarkRed,
  DarkCyan,
  DarkMagenta,
  DarkYellow,
  Grey,
  Orange,
  Blue,
  Green,
  Red,
  Cyan,
  Magenta,
  Yellow,
  White,
};

// The brushes by what they are for; the ones the plot does not use by their colour.
enum class Paper {
  Black,
  Azure,
  Readout,     // the read-out panel
  Legend,      // the legend panel
  Parameters,  // the parameter panel
  White,       // the client area, the tick labels and everything of a black-and-white print
  GraphPanel,  // the graph panel
  PaleGreen,
  PaleYellow,
  Pink,
};

constexpr int indexOf(Ink ink) {
  return static_cast<int>(ink);
}
constexpr int indexOf(Paper paper) {
  return static_cast<int>(paper);
}
inline Rgb colourOf(Ink ink) {
  return penColours[indexOf(ink)];
}
inline Rgb colourOf(Paper paper) {
  return brushColours[indexOf(paper)];
}

// The colours a panel is drawn in.
struct PanelColours {
  Paper brush = Paper::Black;  // the panel's background, and the background of its text
  Ink framePen = Ink::Black;   // its outline, and the axes and ticks of the graph panel
  Ink pen = Ink::Black;        // the lines drawn in it
  Ink text = Ink::Black;       // its text
};

}  // namespace curvix
