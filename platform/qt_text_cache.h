// Texts the Qt target has measured and drawn, kept between plots so that a label is shaped once:
// its width in each font and, once it has been drawn twice in the same colours, its finished
// opaque cell as an image to copy. A plot has a few dozen texts; the table holds more than that
// and gives the slot used longest ago to a new text.
#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <string>

#include "platform/draw_target.h"

namespace curvix {

struct CachedText {
  int font = 0;  // the serial of the font it was measured in; 0 marks a free slot
  std::string text;
  int width = 0;
  // The cell alone would not show the text exactly, so it is always drawn afresh: some glyph
  // reaches outside the cell, or the glyphs are drawn as outlines, whose pixels change with the
  // position. Known once `checked`.
  bool checked = false;
  bool drawAfresh = false;
  // The colours of the draws counted in `draws`, and the cell drawn in them (null until made).
  Rgb textColour{}, bkColour{};
  int draws = 0;
  QImage cell;
  std::uint64_t lastUse = 0;
};

class TextCache {
 public:
  static constexpr int kEntries = 64;

  // The entry of the text in the font, or null.
  CachedText* find(int font, const char* text, int length);
  // A fresh entry for the text, in place of the one used longest ago; its width is still 0.
  CachedText& insert(int font, const char* text, int length);
  void clear();

 private:
  std::array<CachedText, kEntries> entries_;
  std::uint64_t clock_ = 0;
};

}  // namespace curvix
