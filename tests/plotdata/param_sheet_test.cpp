#include "plotdata/param_sheet.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstring>
#include <string>

namespace curvix {

namespace {

// Each test has sheets of its own.
class ParamSheets : public ::testing::Test {
 protected:
  Sheets sheets;
};

struct DefaultLine {
  int row;
  const char* line;
  const char* value;
};

constexpr DefaultLine kFdataLines[] = {
    {0, "fdata =    11", "   11"},
    {1, "a    = 1", "1"},
    {5, "e    = 1", "1"},
    {6, "nf   = 1", "1"},
    {7, "y1   = sin(a*x)", "sin(a*x)"},
    {11, "y5   = sin(5*x)", "sin(5*x)"},
};

constexpr DefaultLine kGdataLines[] = {
    {0, "gdata     = 13", "13"},    {1, "x0        = 0", "0"},  {3, "y0        = -2", "-2"},
    {5, "n         = 500", "500"},  {10, "tsize     = 8", "8"}, {11, "xlab      = x", "x"},
    {12, "ylab      = Y  ", "Y  "}, {13, "title     = ", ""},
};

TEST_F(ParamSheets, Defaults) {
  for (const auto& c : kFdataLines) {
    SCOPED_TRACE(c.line);
    EXPECT_STREQ(sheets.fdata.rows[c.row].line, c.line);
    EXPECT_STREQ(sheets.fdata.rows[c.row].value, c.value);
  }
  for (const auto& c : kGdataLines) {
    SCOPED_TRACE(c.line);
    EXPECT_STREQ(sheets.gdata.rows[c.row].line, c.line);
    EXPECT_STREQ(sheets.gdata.rows[c.row].value, c.value);
  }
  EXPECT_STREQ(sheets.fdata.rows[kFdataNf].name, "nf  ");
  EXPECT_STREQ(sheets.gdata.rows[kHeaderRow].name, "gdata    ");
  EXPECT_EQ(sheets.fdata.rowCapacity, 12);
  EXPECT_EQ(sheets.gdata.rowCapacity, 14);
  EXPECT_EQ(dataRowCount(sheets.fdata), 11);
  EXPECT_EQ(dataRowCount(sheets.gdata), 13);
}

bool bytewiseEqual(const ParamSheet& a, const ParamSheet& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(ParamSheets, ResetUndoesEdits) {
  const Sheets fresh;
  setRowLine(sheets.fdata.rows[kFdataY1], "y1   = cos(x)");
  setRowLine(sheets.gdata.rows[kGdataTitle], "title     = Edited");
  sheets.fdata.rowCapacity = 3;
  resetSheets(sheets);
  EXPECT_STREQ(sheets.fdata.rows[kFdataY1].line, "y1   = sin(a*x)");
  EXPECT_STREQ(sheets.fdata.rows[kFdataY1].value, "sin(a*x)");
  EXPECT_TRUE(bytewiseEqual(sheets.fdata, fresh.fdata));
  EXPECT_TRUE(bytewiseEqual(sheets.gdata, fresh.gdata));
}

// Every way to the defaults gives the same bytes: a new pair, the pair of the caller's, and a
// pair reset after changes.
TEST_F(ParamSheets, EveryCopyOfTheDefaultsIsTheSame) {
  ParamSheet fdata;
  ParamSheet gdata;
  defaultSheets(fdata, gdata);
  EXPECT_TRUE(bytewiseEqual(fdata, sheets.fdata));
  EXPECT_TRUE(bytewiseEqual(gdata, sheets.gdata));
  Sheets changed;
  setRowLine(changed.fdata.rows[kFdataA], "a    = 2");
  setRowLine(changed.gdata.rows[kGdataX1], "x1        = 20");
  resetSheets(changed);
  EXPECT_TRUE(bytewiseEqual(changed.fdata, sheets.fdata));
  EXPECT_TRUE(bytewiseEqual(changed.gdata, sheets.gdata));
}

TEST(ComposeRow, KeepsThePaddingOfTheName) {
  SheetRow row;
  composeRow(row, "y1  ", "sin(a*x)");
  EXPECT_STREQ(row.line, "y1   = sin(a*x)");
  EXPECT_EQ(std::strchr(row.line, '=') - row.line, 5);
  composeRow(row, "tsize    ", "8");
  EXPECT_EQ(std::strchr(row.line, '=') - row.line, 10);
}

// A line holds 119 characters: with a 4-character name, 112 of them are value.
TEST(ComposeRow, CutsAtTheLineAndKeepsValueMatchingIt) {
  SheetRow row;
  std::string fits(112, 'v');
  composeRow(row, "a   ", fits.c_str());
  EXPECT_EQ(std::strlen(row.line), 119u);
  EXPECT_EQ(row.value, fits);
  std::string tooLong(113, 'v');
  composeRow(row, "a   ", tooLong.c_str());
  EXPECT_EQ(std::strlen(row.line), 119u);
  EXPECT_EQ(row.value, fits);
  EXPECT_STREQ(row.value, row.line + 7);

  std::string longName(45, 'n');
  composeRow(row, longName.c_str(), "1");
  EXPECT_EQ(std::strlen(row.name), 39u);
  EXPECT_STREQ(row.value, "1");
}

// A new value under the row's own padded name, cut at the line like any composed row.
TEST(SetRowValue, KeepsTheNameAndItsPadding) {
  SheetRow row;
  composeRow(row, "tsize    ", "8");
  setRowValue(row, "12");
  EXPECT_STREQ(row.name, "tsize    ");
  EXPECT_STREQ(row.line, "tsize     = 12");
  EXPECT_STREQ(row.value, "12");
  setRowValue(row, std::string(200, 'v').c_str());
  EXPECT_EQ(std::strlen(row.line), 119u);
  EXPECT_STREQ(row.value, row.line + 12);
  EXPECT_STREQ(row.name, "tsize    ");
}

struct EditCase {
  const char* name;  // the row's name
  const char* line;  // the edited line
  const char* value;
  int integer;
};

// The value is cut out by position: name length + 3 characters are skipped whatever they are.
constexpr EditCase kEdits[] = {
    {"nf  ", "nf   = 3", "3", 3},   {"nf  ", "nf   = 3 graphs", "3 graphs", 3},
    {"nf  ", "nf = 3", "", 0},       // two blanks fewer: six characters, shorter than 7
    {"nf  ", "nf   =", "", 0},       // length s - 1
    {"nf  ", "nf   = ", "", 0},      // length s
    {"nf  ", "nf    = 4", " 4", 4},  // a blank more shifts the value
    {"nf  ", "zz   = 2", "2", 2},    // the name part is skipped, not read
    {"nf  ", "nf", "", 0},           // shorter than s - 1: the value becomes empty
    {"a   ", "a    =1", "", 0},     {"x0       ", "x0        = -5", "-5", -5},
};

TEST(SetRowLine, TakesTheValueByPosition) {
  for (const auto& c : kEdits) {
    SCOPED_TRACE(c.line);
    SheetRow row;
    composeRow(row, c.name, "1");
    setRowLine(row, c.line);
    EXPECT_STREQ(row.line, c.line);
    EXPECT_STREQ(row.value, c.value);
    EXPECT_STREQ(row.name, c.name);
    EXPECT_EQ(readInteger(row.value), c.integer);
  }
}

TEST(SetRowLine, CutsAnOverlongLineAfter119Characters) {
  SheetRow row;
  composeRow(row, "y1  ", "x");
  std::string line = "y1   = " + std::string(112, '1');
  setRowLine(row, line.c_str());
  EXPECT_EQ(row.line, line);
  EXPECT_EQ(std::strlen(row.value), 112u);
  setRowLine(row, (line + "2345").c_str());
  EXPECT_EQ(row.line, line);
  EXPECT_STREQ(row.value, row.line + 7);
  // The longest name leaves the shortest value part: 119 - 39 - 3 = 77 characters.
  composeRow(row, std::string(39, 'n').c_str(), "");
  setRowLine(row, std::string(200, 'v').c_str());
  EXPECT_EQ(std::strlen(row.value), 77u);
}

struct IntegerCase {
  const char* text;
  int value;
};

constexpr IntegerCase kIntegers[] = {
    {"   11", 11},
    {"13", 13},
    {"3x", 3},
    {"x", 0},
    {"", 0},
    {" \t\n-1", -1},
    {"+7", 7},
    {"- 7", 0},
    {"2.9", 2},
    {"0x10", 0},
    {"2147483647", INT_MAX},
    {"2147483648", INT_MAX},
    {"-2147483648", INT_MIN},
    {"-2147483649", INT_MIN},
    {"99999999999999999999999", INT_MAX},
};

TEST(ReadInteger, AtoiRulesSaturatingAtTheEnds) {
  for (const auto& c : kIntegers) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(readInteger(c.text), c.value);
  }
}

struct RealCase {
  const char* text;
  double value;
};

constexpr RealCase kReals[] = {
    {"-5", -5.0},          {"  2.5e1xyz", 25.0}, {"x", 0.0},   {"", 0.0},      {".5", 0.5},
    {"1e", 1.0},           {"-.25", -0.25},      {"1,5", 1.0}, {"0x10", 16.0}, {"1e999", INFINITY},
    {"-1e999", -INFINITY},
};

TEST(ReadReal, AtofRules) {
  for (const auto& c : kReals) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(readReal(c.text), c.value);
  }
  EXPECT_TRUE(std::isnan(readReal("nan")));
}

// A toolkit sets the locale from the environment; a comma locale must not change the readings.
TEST(ReadReal, IgnoresTheProcessLocale) {
  const char* comma = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    if (std::setlocale(LC_NUMERIC, name)) {
      comma = name;
      break;
    }
  }
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma installed";
  EXPECT_EQ(readReal("2.5"), 2.5);
  EXPECT_EQ(readReal("2,5"), 2.0);
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace

}  // namespace curvix
