#include "platform/qt_dialogs.h"

#include <gtest/gtest.h>

namespace curvix {

namespace {

// How the expected texts are written: `_` is a no-break space, `~` a word joiner.
QString shown(const char* text) {
  return QString::fromUtf8(text).replace('_', QChar::Nbsp).replace('~', QChar(0x2060));
}

TEST(KeepQuoteWhole, JoinsThePartFromTheFirstToTheLastQuote) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case kCases[] = {
      {"no quote at all", "no quote at all"},
      {"one \" quote only", "one \" quote only"},
      {"empty \"\" quotes", "empty \"\" quotes"},
      {"f:3: not \"c     1\"", "f:3: not \"c_____1\""},
      {"not \"a\tb\" here", "not \"a_b\" here"},
      {"not \"x-y/z|w\"", "not \"x-~y/~z|~w\""},
      {"row \"nf\" given twice (first on line 3)", "row \"nf\" given twice (first on line 3)"},
      // Quotes within the quoted line: the outermost pair bounds the piece.
      {"not \"title \"A b\"\"", "not \"title_\"A_b\"\""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(keepQuoteWhole(QString::fromUtf8(c.text)), shown(c.shown));
  }
}

}  // namespace

}  // namespace curvix
