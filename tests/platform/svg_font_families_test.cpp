// The generic family written after each face of an SVG drawing: the fixed font's face and every
// other, quoting in the face, lists kept, and attributes that end nowhere.
#include "platform/svg_font_families.h"

#include <gtest/gtest.h>

namespace curvix {

namespace {

TEST(SvgFontFamilies, EachFaceGetsItsGenericFamily) {
  struct Case {
    const char* svg;
    const char* named;
  };
  const Case cases[] = {
      {"<text font-family=\"Times New Roman\" font-size=\"13\">a</text>",
       "<text font-family=\"'Times New Roman', serif\" font-size=\"13\">a</text>"},
      {"<text font-family=\"Mono\">x</text>", "<text font-family=\"'Mono', monospace\">x</text>"},
      // Each of several; the text between them as it was.
      {"<g font-family=\"A\"/><g font-family=\"Mono\"/>font-family=\"B\"",
       "<g font-family=\"'A', serif\"/><g font-family=\"'Mono', monospace\"/>"
       "font-family=\"'B', serif\""},
      // A quote or backslash inside the face is escaped in the CSS string.
      {"font-family=\"O'Neil\\s\"", "font-family=\"'O\\'Neil\\\\s', serif\""},
      // A list already, an empty family and an attribute without its end stay.
      {"font-family=\"a, serif\"", "font-family=\"a, serif\""},
      {"font-family=\"\"", "font-family=\"\""},
      {"font-family=\"Times", "font-family=\"Times"},
      {"font-family=Times", "font-family=Times"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.svg);
    EXPECT_EQ(withGenericFamilies(c.svg, "Mono"), c.named);
  }
}

}  // namespace

}  // namespace curvix
