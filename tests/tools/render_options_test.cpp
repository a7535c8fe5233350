// curvix-render's command line read without running the program (so also in the build without
// Qt, under the sanitizers): what each line yields, the limits of every number at k and k + 1,
// and the options a good line leaves.
#include "tools/render_options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "plotdata/param_sheet.h"

namespace curvix {

namespace {

// What one parse gave back. The row settings in options point into the sheets that were passed to
// the parser, so those sheets must live as long as this is used.
struct Parsed {
  ParseResult result;
  RenderOptions options;
};

// Builds the arguments as main would receive them: the program's name first and a null pointer
// after the last. The name has to be inserted before argv is filled, since argv points into the
// strings of the vector and an insertion could move them. The count passed on includes the
// program's name but not the null.
Parsed parseOn(Sheets& sheets, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "curvix-render");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  Parsed parsed{{ParseOutcome::Run, ""}, {}};
  parsed.result =
      parseRenderOptions(static_cast<int>(arguments.size()), argv.data(), sheets, parsed.options);
  return parsed;
}

// The sheets the row settings name.
struct RenderOptionsTest : testing::Test {
  // Each call starts from default options but shares the fixture's sheets, so a test may parse
  // several lines and compare the rows they found.
  Parsed parse(std::vector<std::string> arguments) { return parseOn(sheets, std::move(arguments)); }
  ParamSheet& fdata() { return sheets.fdata; }
  ParamSheet& gdata() { return sheets.gdata; }

  // Made anew for each test, so settings applied in one do not reach the next.
  Sheets sheets;
};

// One command line with the outcome and the exact message it must give; the message is empty for
// Run and Help.
struct Case {
  std::vector<std::string> arguments;
  ParseOutcome outcome;
  const char* message;
};

// In this table UsageError marks a line that is put together wrongly, such as one with two output
// files, and InputError a value that cannot be used, such as a size of 0x1. Limits come in pairs:
// 2048 at scale 8 gives 16384 and passes, 2049 gives 16392 and does not. The mouse cases with
// "--size 10x10" put the mouse first, yet the message names 10 as the limit, so the position is
// judged only once the size is known.
TEST_F(RenderOptionsTest, OutcomesAndMessages) {
  const Case kCases[] = {
      {{"out.png"}, ParseOutcome::Run, ""},
      {{"--help", "out.png"}, ParseOutcome::Help, ""},
      {{"-h"}, ParseOutcome::Help, ""},
      {{}, ParseOutcome::UsageError, "no output file given"},
      {{"a.png", "b.png"},
       ParseOutcome::UsageError,
       "more than one output file: \"a.png\" and \"b.png\""},
      {{"--colour", "out.png"}, ParseOutcome::UsageError, "unknown option \"--colour\""},
      {{"out.png", "--size"}, ParseOutcome::UsageError, "--size needs a value"},
      {{""}, ParseOutcome::InputError, "the output file name is empty"},
      {{"--", "-x.png"}, ParseOutcome::Run, ""},
      // Sizes from 1 to 16384 a side; digits beyond nine are refused before they are added up.
      {{"--size", "16384x1", "o.png"}, ParseOutcome::Run, ""},
      {{"--size=1x16384", "o.png"}, ParseOutcome::Run, ""},
      {{"--size", "16385x1", "o.png"},
       ParseOutcome::InputError,
       "bad size \"16385x1\": expected WxH, each from 1 to 16384"},
      {{"--size", "1x16385", "o.png"},
       ParseOutcome::InputError,
       "bad size \"1x16385\": expected WxH, each from 1 to 16384"},
      {{"--size", "0x1", "o.png"},
       ParseOutcome::InputError,
       "bad size \"0x1\": expected WxH, each from 1 to 16384"},
      {{"--size", "999999999x1", "o.png"},
       ParseOutcome::InputError,
       "bad size \"999999999x1\": expected WxH, each from 1 to 16384"},
      {{"--size", "9999999999x1", "o.png"},
       ParseOutcome::InputError,
       "bad size \"9999999999x1\": expected WxH, each from 1 to 16384"},
      {{"--size", "-1x5", "o.png"},
       ParseOutcome::InputError,
       "bad size \"-1x5\": expected WxH, each from 1 to 16384"},
      // The mouse inside the client area, checked against the size given.
      {{"--mouse", "639,479", "o.png"}, ParseOutcome::Run, ""},
      {{"--mouse", "640,0", "o.png"},
       ParseOutcome::InputError,
       "bad mouse position \"640,0\": expected X,Y inside the client area, 0 <= X < 640 and 0 "
       "<= Y < 480"},
      {{"--mouse", "0,480", "o.png"},
       ParseOutcome::InputError,
       "bad mouse position \"0,480\": expected X,Y inside the client area, 0 <= X < 640 and 0 "
       "<= Y < 480"},
      {{"--mouse", "9,9", "--size", "10x10", "o.png"}, ParseOutcome::Run, ""},
      {{"--mouse", "10,9", "--size", "10x10", "o.png"},
       ParseOutcome::InputError,
       "bad mouse position \"10,9\": expected X,Y inside the client area, 0 <= X < 10 and 0 <= "
       "Y < 10"},
      // Rows by their bare names.
      {{"--scale", "8", "--size", "2048x2048", "o.png"}, ParseOutcome::Run, ""},
      {{"--scale=1", "o.png"}, ParseOutcome::Run, ""},
      {{"--scale", "0", "o.png"}, ParseOutcome::InputError, "bad scale \"0\": expected 1 to 8"},
      {{"--scale", "9", "o.png"}, ParseOutcome::InputError, "bad scale \"9\": expected 1 to 8"},
      {{"--scale", "2x", "o.png"}, ParseOutcome::InputError, "bad scale \"2x\": expected 1 to 8"},
      {{"--size", "2049x10", "--scale", "8", "o.png"},
       ParseOutcome::InputError,
       "the scaled size 16392x80 is larger than 16384 on a side"},
      // The mouse is placed at the unscaled size.
      {{"--scale", "2", "--mouse", "640,0", "o.png"},
       ParseOutcome::InputError,
       "bad mouse position \"640,0\": expected X,Y inside the client area, 0 <= X < 640 and 0 "
       "<= Y < 480"},
      {{"--fdata", "zz=1", "o.png"},
       ParseOutcome::InputError,
       "unknown fdata row \"zz\" (rows: a, b, c, d, e, nf, y1, y2, y3, y4, y5)"},
      {{"--gdata", "x0", "o.png"},
       ParseOutcome::InputError,
       "bad gdata setting \"x0\": expected NAME=VALUE"},
      {{"--fdata", "fdata=1", "o.png"},
       ParseOutcome::InputError,
       "unknown fdata row \"fdata\" (rows: a, b, c, d, e, nf, y1, y2, y3, y4, y5)"},
      // The sheet file and the format.
      {{"--sheets", "", "o.png"}, ParseOutcome::InputError, "the sheet file name is empty"},
      {{"--sheets", "a", "--sheets=b", "o.png"},
       ParseOutcome::UsageError,
       "--sheets given more than once"},
      {{"o.txt"},
       ParseOutcome::InputError,
       "cannot tell the format of \"o.txt\": name it .png, .svg or .pdf, or give --format png, "
       "svg or pdf"},
      {{"--format", "gif", "o.png"},
       ParseOutcome::InputError,
       "bad format \"gif\": expected png, svg or pdf"},
      {{"-"},
       ParseOutcome::UsageError,
       "writing to standard output (\"-\") needs --format png, svg or pdf"},
      {{"--trace", "--format", "png", "-"},
       ParseOutcome::UsageError,
       "--trace cannot be used when the picture goes to standard output (\"-\")"},
  };
  for (const Case& c : kCases) {
    std::string line;
    // The brackets make an empty argument visible: a line with one empty argument shows as "[]", a
    // line with none as nothing.
    for (const std::string& argument : c.arguments) line += " [" + argument + "]";
    SCOPED_TRACE(line);
    const Parsed parsed = parse(c.arguments);
    EXPECT_EQ(parsed.result.outcome, c.outcome);
    EXPECT_EQ(parsed.result.message, c.message);
  }
}

TEST_F(RenderOptionsTest, AGoodLineLeavesEveryOption) {
  // Mixes both spellings, "--name value" and "--name=value", and sets y1 twice to show that the
  // order of settings is kept. The format is in capitals and disagrees with the ending of the
  // output name on purpose.
  const Parsed parsed = parse({"--size", "800x600", "--mouse=799,0", "--trace", "--exact",
                               "--sheets", "plot.curvix", "--fdata", "y1=x*x", "--gdata",
                               "title=", "--fdata=y1=x", "--format", "SVG", "out.pdf"});
  // An ASSERT, because after a refused line the checks below would only add noise.
  ASSERT_EQ(parsed.result.outcome, ParseOutcome::Run) << parsed.result.message;
  const RenderOptions& o = parsed.options;
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_TRUE(o.mouse);
  EXPECT_EQ(o.mouseX, 799);
  EXPECT_EQ(o.mouseY, 0);
  EXPECT_TRUE(o.trace);
  EXPECT_TRUE(o.exact);
  EXPECT_EQ(o.sheets, "plot.curvix");
  EXPECT_EQ(o.output, "out.pdf");
  EXPECT_EQ(o.format, ExportFormat::Svg);  // the option wins over the name
  // Both settings of y1 are kept as separate entries, not merged. The count must hold before the
  // entries are indexed.
  ASSERT_EQ(o.rows.size(), 3u);
  // Compares addresses: the setting must point at the row in the fixture's own sheet, since
  // applyRowSettings has only the options to tell it where to write.
  EXPECT_EQ(o.rows[0].row, &fdata().rows[kFdataY1]);
  EXPECT_EQ(o.rows[0].value, "x*x");
  EXPECT_EQ(o.rows[1].row, &gdata().rows[kGdataTitle]);
  // Nothing after the "=" is a setting to the empty text, not a missing value.
  EXPECT_EQ(o.rows[1].value, "");
  EXPECT_EQ(o.rows[2].row, &fdata().rows[kFdataY1]);
  EXPECT_EQ(o.rows[2].value, "x");
  // Parsing changes no sheet; applying puts the settings in, the later one winning.
  EXPECT_STREQ(fdata().rows[kFdataY1].value, "sin(a*x)");
  // The entries take effect in the order given: y1 becomes "x*x" and then "x", and the title ends
  // up empty.
  applyRowSettings(o);
  EXPECT_STREQ(fdata().rows[kFdataY1].value, "x");
  EXPECT_STREQ(gdata().rows[kGdataTitle].value, "");

  // The defaults when nothing but the output is named. The ending counts in capitals too.
  const Parsed plain = parse({"out.PNG"});
  EXPECT_EQ(plain.options.width, 640);
  EXPECT_EQ(plain.options.height, 480);
  EXPECT_FALSE(plain.options.mouse);
  EXPECT_FALSE(plain.options.trace);
  EXPECT_FALSE(plain.options.exact);
  EXPECT_EQ(plain.options.format, ExportFormat::Png);
  EXPECT_EQ(plain.options.scale, 1);
  EXPECT_EQ(parse({"--scale", "3", "out.png"}).options.scale, 3);
}

// Blanks around the name, as in a sheet file's "NAME = VALUE": the blank after the "=" then
// belongs to the separator; without a blank before the "=" the value is all that follows it.
TEST_F(RenderOptionsTest, BlanksAroundTheName) {
  struct BlankCase {
    const char* setting;
    const char* value;
  };
  // At most one space after the "=" is dropped, and only if a blank stands before it. "y1 =  x"
  // therefore keeps one of its two spaces, "y1= x" keeps its only one, and in "\ty1 =\tx" the tab
  // stays because it is not a space. Blanks at the end of a value are kept, as in "sin(x) ".
  const BlankCase cases[] = {
      {"y1 = x", "x"},   {"y1=x", "x"},        {"  y1\t=x*x", "x*x"},
      {"y1 =  x", " x"}, {"y1= x", " x"},      {"y1 =", ""},
      {"y1 = ", ""},     {"\ty1 =\tx", "\tx"}, {"y1   = sin(x) ", "sin(x) "},
  };
  for (const BlankCase& c : cases) {
    SCOPED_TRACE(c.setting);
    const Parsed parsed = parse({"--fdata", c.setting, "o.png"});
    ASSERT_EQ(parsed.result.outcome, ParseOutcome::Run) << parsed.result.message;
    ASSERT_EQ(parsed.options.rows.size(), 1u);
    EXPECT_EQ(parsed.options.rows[0].row, &fdata().rows[kFdataY1]);
    EXPECT_EQ(parsed.options.rows[0].value, c.value);
  }
  // The same trimming for the other sheet, with several blanks between the name and the "=".
  const Parsed padded = parse({"--gdata", " n  = 7", "o.png"});
  ASSERT_EQ(padded.result.outcome, ParseOutcome::Run) << padded.result.message;
  EXPECT_EQ(padded.options.rows[0].row, &gdata().rows[kGdataN]);
  // Blanks inside a name are part of it.
  EXPECT_EQ(parse({"--gdata", "t t1=1", "o.png"}).result.message,
            "unknown gdata row \"t t1\" (rows: x0, x1, y0, y1, n, t1, tt1, t2, tt2, tsize, xlab, "
            "ylab, title)");
}

// The number rows take only values that their readings take whole: what a value holds beyond
// the number would be dropped without a word. Formulas, parameters and texts take anything.
TEST_F(RenderOptionsTest, NumberRowsTakeNumbersWhole) {
  // One setting for the sheet that option names, with the message expected when its value is
  // refused.
  struct ValueCase {
    const char* option;
    const char* setting;
    const char* fault;  // "" when taken
  };
  // The messages quote what a reading that stops at the first unfit character would yield: 1 for
  // "1e8", 2 for "2,5", and 0 where no number starts, as in "-" or an empty value. Without the
  // refusal "n=1e8" would quietly mean n = 1. Blanks around a number do no harm, so "n= 42 " is
  // taken. The same "2,5" that x0 refuses is taken by the fdata row a, which is not a number row.
  const ValueCase cases[] = {
      // Integer rows: blanks, a sign and digits.
      {"--gdata", "n=100000", ""},
      {"--gdata", "n= 42 ", ""},
      {"--gdata", "t1=-3", ""},
      {"--gdata", "tt2=+5", ""},
      {"--fdata", "nf=3", ""},
      {"--gdata", "n=1e8",
       "bad value of gdata row \"n\": "
       "\"1e8\" is not a whole number (it would be read as 1)"},
      {"--gdata", "tsize=3.5",
       "bad value of gdata row \"tsize\": "
       "\"3.5\" is not a whole number (it would be read as 3)"},
      {"--fdata", "nf=3 graphs",
       "bad value of fdata row \"nf\": "
       "\"3 graphs\" is not a whole number (it would be read as 3)"},
      {"--gdata", "t2=",
       "bad value of gdata row \"t2\": "
       "\"\" is not a whole number (it would be read as 0)"},
      {"--gdata", "tt1=-",
       "bad value of gdata row \"tt1\": "
       "\"-\" is not a whole number (it would be read as 0)"},
      {"--gdata", "t1=10^2",
       "bad value of gdata row \"t1\": "
       "\"10^2\" is not a whole number (it would be read as 10)"},
      // Real rows: strtod's numbers, "inf", "nan" and hexadecimal included.
      {"--gdata", "x0=-5", ""},
      {"--gdata", "x1=1.5e3", ""},
      {"--gdata", "y0= -0.25", ""},
      {"--gdata", "y1=0x10", ""},
      {"--gdata", "y1=inf", ""},
      {"--gdata", "x0=nan", ""},
      {"--gdata", "y0 = 2", ""},
      {"--gdata", "y0=abc",
       "bad value of gdata row \"y0\": "
       "\"abc\" is not a number (it would be read as 0)"},
      {"--gdata", "x0=2,5",
       "bad value of gdata row \"x0\": "
       "\"2,5\" is not a number (it would be read as 2)"},
      {"--gdata", "x1=0.1x",
       "bad value of gdata row \"x1\": "
       "\"0.1x\" is not a number (it would be read as 0.1)"},
      {"--gdata", "y1=",
       "bad value of gdata row \"y1\": "
       "\"\" is not a number (it would be read as 0)"},
      // The other rows as they are.
      {"--fdata", "a=2,5", ""},
      {"--fdata", "y1=abc", ""},
      {"--gdata", "title=3 graphs", ""},
      {"--gdata", "xlab=", ""},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.setting);
    const Parsed parsed = parse({c.option, c.setting, "o.png"});
    // The first character of fault is '\0' exactly when the text is empty, that is, when the value
    // must be taken.
    EXPECT_EQ(parsed.result.outcome, *c.fault ? ParseOutcome::InputError : ParseOutcome::Run);
    EXPECT_EQ(parsed.result.message, c.fault);
  }
}

// A row's line is its padded name, " = " and the value, and must fit the 119 characters of a
// sheet line whole.
TEST_F(RenderOptionsTest, ValueFillsTheLineAtMost) {
  // Goes through the rows of both sheets, so a row added later is covered without a change here.
  // Each is tried with the longest value that fits and with one character more.
  for (ParamSheet* sheet : {&fdata(), &gdata()}) {
    // Data rows are numbered from 1, and the one at dataRowCount is included.
    for (int i = 1; i <= dataRowCount(*sheet); ++i) {
      const SheetRow& row = sheet->rows[i];
      // Names are stored padded with spaces. The bare name is what a user types and what the
      // message shows, while the padded one takes up space in the line, so the room below is
      // worked out from row.name.
      std::string name = row.name;
      while (!name.empty() && name.back() == ' ') name.pop_back();
      SCOPED_TRACE(name);
      // One less than the capacity is the 119 characters of the line, and the 3 are for " = ". A
      // name padded to five characters, for example, would leave 119 - 5 - 3 = 111 for the value.
      const int room = kLineCapacity - 1 - static_cast<int>(std::strlen(row.name)) - 3;
      const std::string option = sheet == &fdata() ? "--fdata" : "--gdata";
      // Digits are a valid value in the number rows as well, so nothing but the length can decide
      // the outcome.
      const Parsed fits = parse({option, name + "=" + std::string(room, '7'), "o.png"});
      EXPECT_EQ(fits.result.outcome, ParseOutcome::Run) << fits.result.message;
      const Parsed over = parse({option, name + "=" + std::string(room + 1, '7'), "o.png"});
      EXPECT_EQ(over.result.outcome, ParseOutcome::InputError);
      // The message names the sheet without dashes, so substr(2) cuts "--fdata" to "fdata". It
      // states the limit itself, not the length that was given.
      EXPECT_EQ(over.result.message, "value of " + option.substr(2) + " row \"" + name +
                                         "\" is too long: at most " + std::to_string(room) +
                                         " characters");
    }
  }
}

}  // namespace

}  // namespace curvix
