#include "plotdata/quoted_input.h"

#include <gtest/gtest.h>

#include <string>

namespace curvix {

namespace {

struct ShownCase {
  std::string text;
  std::string shown;
};

const std::string k60(60, 'a');

const ShownCase kShown[] = {
    {"", ""},
    {"plain [text] = 1 \\ \"q\" ~", "plain [text] = 1 \\ \"q\" ~"},
    // A terminal's colour sequence, a line overwritten from its start, a line broken in two.
    {"\x1b[31mred", "\\x1b[31mred"},
    {"one\rtwo", "one\\rtwo"},
    {"a\tb\nc", "a\\tb\\nc"},
    {std::string("nul\0byte", 8), "nul\\x00byte"},
    {"\x01\x1f\x7f", "\\x01\\x1f\\x7f"},
    {" ~", " ~"},  // the ends of printable ASCII stand as they are
    // Latin-1 and UTF-8 bytes alike are bytes above 126.
    {"caf\xe9", "caf\\xe9"},
    {"caf\xc3\xa9", "caf\\xc3\\xa9"},
    {"\xff", "\\xff"},
    // At most 60 bytes of the text; the dots tell that it went on.
    {k60, k60},
    {k60 + "b", k60 + "..."},
    {std::string(900000, 'x'), std::string(60, 'x') + "..."},
    // The limit counts the text's bytes, not the escapes shown for them.
    {std::string(60, '\x1b'),
     [] {
       std::string s;
       for (int i = 0; i < 60; ++i) s += "\\x1b";
       return s;
     }()},
    {std::string(59, 'a') + "\r\r", std::string(59, 'a') + "\\r..."},
};

TEST(QuotedInput, ShowsTheStartOfTheTextWithEscapes) {
  for (const ShownCase& c : kShown) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(shownInput(c.text), c.shown);
    EXPECT_EQ(quotedInput(c.text), "\"" + c.shown + "\"");
  }
}

// Whatever the bytes, what is shown is printable ASCII, so a terminal or a message box shows it
// as it is written.
TEST(QuotedInput, EveryByteShowsAsPrintableAscii) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string shown = shownInput(std::string(1, static_cast<char>(byte)));
    SCOPED_TRACE(byte);
    for (const char c : shown) {
      EXPECT_GE(c, 32);
      EXPECT_LE(c, 126);
    }
    if (byte >= 32 && byte <= 126) {
      EXPECT_EQ(shown, std::string(1, static_cast<char>(byte)));
    }
  }
}

}  // namespace

}  // namespace curvix
