#include "plotdata/sheet_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "calc/calculator.h"
#include "plotdata/curve_sampler.h"
#include "plotdata/formula_check.h"
#include "tests/fifo_writers.h"
#include "tests/scratch_folder.h"

namespace curvix {

namespace {

// Each test has sheets of its own, starting at their defaults, and a calculator of its own.
class SheetFile : public ::testing::Test {
 protected:
  // Parses into the test's sheets under the name "sheets.curvix".
  bool parse(const std::string& text) {
    error.clear();
    return parseSheetFile(text, "sheets.curvix", sheets.fdata, sheets.gdata, error);
  }

  // Every byte of both records, so that even what lies past a text's end is compared.
  static bool bytewiseEqual(const ParamSheet& a, const ParamSheet& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }

  std::string error;
  Sheets sheets;
  const std::unique_ptr<Calculator> owned = std::make_unique<Calculator>();
  Calculator& calc = *owned;
};

constexpr const char kHead[] = "# curvix sheets 1\n";
// The longest line the xlab row holds: 119 characters.
const std::string kLongXlab = "xlab      = " + std::string(107, 'x');

TEST_F(SheetFile, DefaultSheetsAreWrittenAsTheDataWindowShowsThem) {
  const std::string text = formatSheetFile(sheets.fdata, sheets.gdata);
  EXPECT_EQ(text,
            "# curvix sheets 1\n"
            "[fdata]\n"
            "a    = 1\nb    = 1\nc    = 1\nd    = 1\ne    = 1\nnf   = 1\n"
            "y1   = sin(a*x)\ny2   = sin(2*x)\ny3   = sin(3*x)\ny4   = sin(4*x)\n"
            "y5   = sin(5*x)\n"
            "\n"
            "[gdata]\n"
            "x0        = 0\nx1        = 10\ny0        = -2\ny1        = 2\nn         = 500\n"
            "t1        = 10\ntt1       = 5\nt2        = 4\ntt2       = 5\ntsize     = 8\n"
            "xlab      = x\nylab      = Y  \ntitle     = \n");
}

// Saved sheets read back into sheets that start out different must come out byte for byte the
// same, the trailing blanks of ylab and title and lines the user reshaped included.
TEST_F(SheetFile, WrittenSheetsReadBackByteForByte) {
  struct Edit {
    bool fdata;
    int row;
    const char* line;
  };
  const Edit edits[][4] = {
      {},  // the defaults
      {{true, kFdataNf, "nf   = 3"},
       {true, kFdataY1, "y1   = x > 0 ? sqrt(x) : -x  /* half */"},
       {false, kGdataTitle, "title     = Two  roots  "},
       {false, kGdataYlab, "ylab      = "}},
      // Lines whose name part no longer is the row's own: fewer blanks, another name, nothing.
      {{true, kFdataA, "a   = 2"},
       {true, kFdataB, "q    = 5"},
       {true, kFdataNf, ""},
       {false, kGdataX0, "x0 = -5"}},
      {{true, kFdataA, "a    = b = 3"},
       {true, kFdataY2, "y2   :=  x"},
       {false, kGdataXlab, kLongXlab.c_str()},
       {false, kGdataN, "n         =    20"}},
      // Comments, which end with their lines, in rows of either form.
      {{true, kFdataA, "a    = 2 // slope"},
       {true, kFdataY1, "y1   = sin(x) //"},
       {true, kFdataY2, "y2 = x // # := [gdata]"},
       {false, kGdataTitle, "title     = a // b"}},
  };
  for (const auto& set : edits) {
    resetSheets(sheets);
    for (const Edit& edit : set) {
      if (edit.line == nullptr) continue;
      ParamSheet& sheet = edit.fdata ? sheets.fdata : sheets.gdata;
      setRowLine(sheet.rows[edit.row], edit.line);
    }
    const ParamSheet fdata = sheets.fdata;
    const ParamSheet gdata = sheets.gdata;
    const std::string text = formatSheetFile(fdata, gdata);
    SCOPED_TRACE(text);

    // Start from other sheets, with leftovers past the ends of their texts.
    resetSheets(sheets);
    for (int i = 1; i < kFdataRows; ++i)
      setRowLine(sheets.fdata.rows[i], std::string(110, 'z').c_str());
    for (int i = 1; i < kGdataRows; ++i) setRowLine(sheets.gdata.rows[i], "w");
    ASSERT_TRUE(parse(text)) << error;
    EXPECT_TRUE(sameSheet(sheets.fdata, fdata));
    EXPECT_TRUE(sameSheet(sheets.gdata, gdata));
    EXPECT_EQ(formatSheetFile(sheets.fdata, sheets.gdata), text);
  }
}

TEST_F(SheetFile, SameFileReadIntoFreshSheetsGivesEveryByte) {
  setRowLine(sheets.fdata.rows[kFdataNf], "nf   = 2");
  setRowLine(sheets.gdata.rows[kGdataTitle], "title     = A  ");
  const ParamSheet fdata = sheets.fdata;
  const ParamSheet gdata = sheets.gdata;
  const std::string text = formatSheetFile(fdata, gdata);
  resetSheets(sheets);
  ASSERT_TRUE(parse(text)) << error;
  EXPECT_TRUE(bytewiseEqual(sheets.fdata, fdata));
  EXPECT_TRUE(bytewiseEqual(sheets.gdata, gdata));
}

// A row is found by its name; its line becomes the row's padded name, " = " and the value, so
// the value read by position is the one written.
TEST_F(SheetFile, HandWrittenRowsAreFoundByName) {
  ASSERT_TRUE(parse(std::string(kHead) + "\n"
                                         "  # a comment, and blank lines, are ignored\n"
                                         "   \t\n"
                                         "[gdata]\n"
                                         "title = Damped\n"
                                         "x1=20\n"
                                         "[fdata]\n"
                                         "nf = 2\n"
                                         "  y2 =   cos(x)  \n"
                                         "a\t= 2.5\n"
                                         "e =\n"))
      << error;
  const SheetRow& nf = sheets.fdata.rows[kFdataNf];
  EXPECT_STREQ(nf.line, "nf   = 2");
  EXPECT_EQ(readInteger(nf.value), 2);
  EXPECT_STREQ(sheets.fdata.rows[kFdataY2].line, "y2   =   cos(x)  ");
  EXPECT_STREQ(sheets.fdata.rows[kFdataA].line, "a    = 2.5");
  EXPECT_STREQ(sheets.fdata.rows[kFdataE].line, "e    = ");
  EXPECT_STREQ(sheets.gdata.rows[kGdataTitle].value, "Damped");
  EXPECT_STREQ(sheets.gdata.rows[kGdataX1].line, "x1        = 20");
  // Rows not named keep their defaults.
  EXPECT_STREQ(sheets.fdata.rows[kFdataY1].line, "y1   = sin(a*x)");
  EXPECT_STREQ(sheets.gdata.rows[kGdataX0].line, "x0        = 0");
}

// A hand-written row with a comment keeps it in its line, where it ends with the line: the row
// checks clean and plots as it would without the comment.
TEST_F(SheetFile, CommentedRowsCheckAndPlotAsTheyRead) {
  ASSERT_TRUE(parse(std::string(kHead) + "[fdata]\na = 2 // slope\ny1 = a*x // line\n")) << error;
  EXPECT_STREQ(sheets.fdata.rows[kFdataA].line, "a    = 2 // slope");
  EXPECT_STREQ(sheets.fdata.rows[kFdataY1].line, "y1   = a*x // line");
  for (int row : {kFdataA, kFdataY1}) {
    char note[kNoteSize] = "stale";
    checkSheetLine(calc, sheets.fdata.rows[row].line, note);
    EXPECT_STREQ(note, "") << row;
  }
  clearVariables(calc);
  CurveSampler sampler(sheets.fdata, calc);
  EXPECT_EQ(sampler.valueAt(1.5), 3.0);
  EXPECT_EQ(sampler.lastFailed, 0);
}

TEST_F(SheetFile, ExactFormKeepsTheLineAsItStands) {
  ASSERT_TRUE(parse(std::string(kHead) + "[fdata]\nnf := nf = 3\nb := \n")) << error;
  EXPECT_STREQ(sheets.fdata.rows[kFdataNf].line, "nf = 3");
  EXPECT_STREQ(sheets.fdata.rows[kFdataNf].value, "");
  EXPECT_STREQ(sheets.fdata.rows[kFdataB].line, "");
}

TEST_F(SheetFile, CrLfLineEndsAreRead) {
  ASSERT_TRUE(parse("# curvix sheets 1\r\n[fdata]\r\nnf   = 4\r\n[gdata]\r\nylab      = Y  \r\n"))
      << error;
  EXPECT_STREQ(sheets.fdata.rows[kFdataNf].line, "nf   = 4");
  EXPECT_STREQ(sheets.gdata.rows[kGdataYlab].line, "ylab      = Y  ");
}

// The longest line a row holds is 119 characters: for y1, "y1   = " and 112 more.
TEST_F(SheetFile, LineLengthLimit) {
  const std::string fits = "y1 = " + std::string(112, 'x');
  ASSERT_TRUE(parse(std::string(kHead) + "[fdata]\n" + fits + "\n")) << error;
  EXPECT_EQ(std::strlen(sheets.fdata.rows[kFdataY1].line), 119u);

  resetSheets(sheets);
  EXPECT_FALSE(parse(std::string(kHead) + "[fdata]\n" + fits + "x\n"));
  EXPECT_EQ(error,
            "sheets.curvix:3: the line of row \"y1\" is too long: a sheet line holds at most 119 "
            "characters");
  EXPECT_FALSE(parse(std::string(kHead) + "[fdata]\ny1 := " + std::string(120, 'x') + "\n"));
  EXPECT_STREQ(sheets.fdata.rows[kFdataY1].line, "y1   = sin(a*x)");
}

struct BadFile {
  const char* text;
  const char* message;
};

const BadFile kBadFiles[] = {
    {"", "sheets.curvix:1: not a sheet file: the first line must be \"# curvix sheets 1\""},
    {"# curvix sheets 2\n[fdata]\n",
     "sheets.curvix:1: not a sheet file: the first line must be \"# curvix sheets 1\""},
    {"\n# curvix sheets 1\n",
     "sheets.curvix:1: not a sheet file: the first line must be \"# curvix sheets 1\""},
    {"# curvix sheets 1\n[fdata]\na = 2\n\n[fdata]\n",
     "sheets.curvix:5: section \"[fdata]\" given twice (first on line 2)"},
    {"# curvix sheets 1\n[hdata]\n",
     "sheets.curvix:2: unknown section \"[hdata]\" (sections: [fdata], [gdata])"},
    {"# curvix sheets 1\na = 2\n",
     "sheets.curvix:2: row \"a\" comes before any section ([fdata] or [gdata])"},
    {"# curvix sheets 1\n[fdata]\na = 2\nb = 2\n\n# z\nz1 = 3\n",
     "sheets.curvix:7: unknown row \"z1\""},
    {"# curvix sheets 1\n[gdata]\na = 2\n", "sheets.curvix:3: unknown row \"a\""},
    {"# curvix sheets 1\n[fdata]\nfdata = 12\n", "sheets.curvix:3: unknown row \"fdata\""},
    {"# curvix sheets 1\n[gdata]\ngdata = 12\n", "sheets.curvix:3: unknown row \"gdata\""},
    {"# curvix sheets 1\n[fdata]\na = 2\nb = 1\na    = 3\n",
     "sheets.curvix:5: row \"a\" given twice (first on line 3)"},
    {"# curvix sheets 1\n[gdata]\ny1 = 3\n[fdata]\ny1 = x\ny1 := x\n",
     "sheets.curvix:6: row \"y1\" given twice (first on line 5)"},
    {"# curvix sheets 1\n[fdata]\nsin(x)\n",
     "sheets.curvix:3: expected a row as NAME = VALUE, not \"sin(x)\""},
    {"# curvix sheets 1\n[fdata]\n = 3\n",
     "sheets.curvix:3: expected a row as NAME = VALUE, not \" = 3\""},
    // A CR is part of a line end only right before its LF: a save would not write it back.
    {"# curvix sheets 1\n[fdata]\ny1 = x*x\ry2 = cos(x)\n",
     "sheets.curvix:3: a carriage return inside a line"},
    {"# curvix sheets 1\n[fdata]\na := 0\r\r\n",
     "sheets.curvix:3: a carriage return inside a line"},
    {"# curvix sheets 1\n[fdata]\r\n\r# comment\n",
     "sheets.curvix:3: a carriage return inside a line"},
    {"# curvix sheets 1\n[fdata]\nnf = 2\r", "sheets.curvix:3: a carriage return inside a line"},
    {"# curvix sheets 1\r\r\n", "sheets.curvix:1: a carriage return inside a line"},
    // The byte order mark counts only before the first line, and only once.
    {"\xef\xbb\xbf\xef\xbb\xbf# curvix sheets 1\n",
     "sheets.curvix:1: not a sheet file: the first line must be \"# curvix sheets 1\""},
    {"# curvix sheets 1\n\xef\xbb\xbf[fdata]\n",
     "sheets.curvix:2: expected a row as NAME = VALUE, not \"\\xef\\xbb\\xbf[fdata]\""},
    // What a message quotes of the file shows control bytes and bytes above 126 escaped.
    {"# curvix sheets 1\n[fdata]\n\x1b[31mred\x1b[0m = 1\n",
     "sheets.curvix:3: unknown row \"\\x1b[31mred\\x1b[0m\""},
    {"# curvix sheets 1\n[gdata]\nn\tx\x7f\xe9 = 1\n",
     "sheets.curvix:3: unknown row \"n\\tx\\x7f\\xe9\""},
    {"# curvix sheets 1\n[\x08"
     "data]\n",
     "sheets.curvix:2: unknown section \"[\\x08data]\" (sections: [fdata], [gdata])"},
};

// Each fault names the file and the line, and leaves every row as it was, also the rows that
// came before the fault.
TEST_F(SheetFile, BadFilesChangeNothing) {
  setRowLine(sheets.fdata.rows[kFdataY1], "y1   = cos(x)");
  const ParamSheet fdata = sheets.fdata;
  const ParamSheet gdata = sheets.gdata;
  for (const BadFile& bad : kBadFiles) {
    SCOPED_TRACE(bad.text);
    EXPECT_FALSE(parse(bad.text));
    EXPECT_EQ(error, bad.message);
    EXPECT_TRUE(bytewiseEqual(sheets.fdata, fdata));
    EXPECT_TRUE(bytewiseEqual(sheets.gdata, gdata));
  }
}

TEST_F(SheetFile, ByteOrderMarkBeforeTheFirstLineIsSkipped) {
  ASSERT_TRUE(parse("\xef\xbb\xbf# curvix sheets 1\r\n[fdata]\r\nnf = 2\r\n")) << error;
  EXPECT_STREQ(sheets.fdata.rows[kFdataNf].line, "nf   = 2");
}

// A message quotes at most 60 bytes of the text, however long the line: one short line for a
// terminal or a message box.
TEST_F(SheetFile, MessagesQuoteTheStartOfALongText) {
  const std::string x60(60, 'x');
  const std::string sections = " (sections: [fdata], [gdata])";
  struct LongCase {
    std::string line;
    std::string message;
  };
  const LongCase cases[] = {
      {"[" + std::string(58, 'x') + "]",
       "unknown section \"[" + std::string(58, 'x') + "]\"" + sections},
      {"[" + std::string(59, 'x') + "]",
       "unknown section \"[" + std::string(59, 'x') + "...\"" + sections},
      {"[" + std::string(900000, 'x') + "]",
       "unknown section \"[" + std::string(59, 'x') + "...\"" + sections},
      {x60 + " = 1", "unknown row \"" + x60 + "\""},
      {x60 + "x = 1", "unknown row \"" + x60 + "...\""},
      {std::string(900000, 'x') + " = 1", "unknown row \"" + x60 + "...\""},
      {std::string(900000, 'x'), "expected a row as NAME = VALUE, not \"" + x60 + "...\""},
      {"y1 = " + std::string(900000, 'x'),
       "the line of row \"y1\" is too long: a sheet line holds at most 119 characters"},
  };
  for (const LongCase& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_FALSE(parse(std::string(kHead) + "[fdata]\n" + c.line + "\n"));
    EXPECT_EQ(error, "sheets.curvix:3: " + c.message);
  }
}

TEST_F(SheetFile, NulByteIsAFault) {
  const ParamSheet fdata = sheets.fdata;
  EXPECT_FALSE(parse(std::string(kHead) + "[fdata]\nnf = 2\n" + std::string("# a\0b\n", 6)));
  EXPECT_EQ(error, "sheets.curvix:4: the line holds a NUL byte");
  EXPECT_TRUE(bytewiseEqual(sheets.fdata, fdata));
}

class SheetFileOnDisk : public SheetFile {
 protected:
  std::string write(const char* name, const std::string& text) {
    putFile(scratch.at(name), text);
    return scratch.at(name);
  }
  ScratchFolder scratch;
  const std::string& folder = scratch.path();
};

// Rows the file does not name take their defaults, whatever the sheets held before.
TEST_F(SheetFileOnDisk, ReadsAFileOverTheDefaultsAndNamesItInMessages) {
  setRowLine(sheets.fdata.rows[kFdataY1], "y1   = cos(x)");
  const std::string good = write("good.curvix", std::string(kHead) + "[fdata]\nnf = 5\n");
  ASSERT_TRUE(readSheetFile(good.c_str(), sheets.fdata, sheets.gdata, error)) << error;
  EXPECT_EQ(readInteger(sheets.fdata.rows[kFdataNf].value), 5);
  EXPECT_STREQ(sheets.fdata.rows[kFdataY1].line, "y1   = sin(a*x)");

  const ParamSheet fdata = sheets.fdata;
  const std::string bad = write("bad.curvix", std::string(kHead) + "[fdata]\nnf = 1\nz1 = 3\n");
  EXPECT_FALSE(readSheetFile(bad.c_str(), sheets.fdata, sheets.gdata, error));
  EXPECT_EQ(error, bad + ":4: unknown row \"z1\"");
  EXPECT_TRUE(bytewiseEqual(sheets.fdata, fdata));
}

TEST_F(SheetFileOnDisk, UnreadableFilesAreFaults) {
  const std::string missing = folder + "/missing.curvix";
  EXPECT_FALSE(readSheetFile(missing.c_str(), sheets.fdata, sheets.gdata, error));
  EXPECT_EQ(error, missing + ": cannot read: No such file or directory");
  const std::string below = write("file", "") + "/below.curvix";
  EXPECT_FALSE(readSheetFile(below.c_str(), sheets.fdata, sheets.gdata, error));
  EXPECT_EQ(error, below + ": cannot read: Not a directory");
}

// The limit is 1 MiB: a good file of exactly that size is read, one byte more is refused.
TEST_F(SheetFileOnDisk, FileSizeLimit) {
  std::string text = std::string(kHead) + "[fdata]\nnf = 3\n";
  const std::string comment = "# " + std::string(61, '-') + "\n";
  while (text.size() + comment.size() <= 1048576) text += comment;
  text += "#" + std::string(1048576 - text.size() - 2, '-') + "\n";
  ASSERT_EQ(text.size(), 1048576u);
  const std::string fits = write("fits.curvix", text);
  ASSERT_TRUE(readSheetFile(fits.c_str(), sheets.fdata, sheets.gdata, error)) << error;
  EXPECT_EQ(readInteger(sheets.fdata.rows[kFdataNf].value), 3);

  const std::string over = write("over.curvix", text + "\n");
  EXPECT_FALSE(readSheetFile(over.c_str(), sheets.fdata, sheets.gdata, error));
  EXPECT_EQ(error, over + ": too large for a sheet file (more than 1048576 bytes)");
}

// Anything but a regular file is refused before it is opened: a FIFO would wait for a writer, a
// device or a socket may never end. A link to one is the same; a link to a file is followed.
TEST_F(SheetFileOnDisk, OnlyRegularFilesAreRead) {
  const std::string fifo = scratch.at("fifo.curvix");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(symlink(fifo.c_str(), scratch.at("fifo-link.curvix").c_str()), 0);
  const std::string socketPath = scratch.at("socket.curvix");
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const std::string good = write("good.curvix", std::string(kHead) + "[fdata]\nnf = 4\n");
  ASSERT_EQ(symlink("good.curvix", scratch.at("good-link.curvix").c_str()), 0);

  const std::string notRegular = ": not a regular file";
  const std::pair<std::string, std::string> cases[] = {
      {fifo, fifo + notRegular},
      {scratch.at("fifo-link.curvix"), scratch.at("fifo-link.curvix") + notRegular},
      {"/dev/null", "/dev/null" + notRegular},
      {"/dev/zero", "/dev/zero" + notRegular},
      {socketPath, socketPath + notRegular},
      {folder, folder + notRegular},
      {scratch.at("good-link.curvix"), ""},
  };
  const FifoWriters writers(fifo);
  for (const auto& [path, message] : cases) {
    SCOPED_TRACE(path);
    resetSheets(sheets);
    setRowLine(sheets.fdata.rows[kFdataY1], "y1   = cos(x)");
    const ParamSheet fdata = sheets.fdata;
    error.clear();
    EXPECT_EQ(readSheetFile(path.c_str(), sheets.fdata, sheets.gdata, error), message.empty());
    EXPECT_EQ(error, message);
    if (message.empty()) {
      EXPECT_EQ(readInteger(sheets.fdata.rows[kFdataNf].value), 4);
    } else {
      EXPECT_TRUE(bytewiseEqual(sheets.fdata, fdata));
    }
  }
  close(listener);
}

}  // namespace

}  // namespace curvix
