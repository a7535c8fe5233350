#include "plotdata/curve_sampler.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "calc/calculator.h"
#include "tests/plotdata/reference/plain_statement.h"

namespace curvix {

namespace {

// A small xorshift generator: many cases, the same in every run.
struct XorShift {
  unsigned long long state;
  unsigned long long operator()() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
};

// Each test has sheets of its own, starting at their defaults, and a calculator of its own.
class Sampler : public ::testing::Test {
 protected:
  void setLine(int row, const char* line) { setRowLine(sheets.fdata.rows[row], line); }

  std::string statement(double x, int graph = 1) const {
    char text[kStatementCapacity];
    composeStatement(text, sheets.fdata, 5, graph, x);
    return text;
  }

  Sheets sheets;
  const std::unique_ptr<Calculator> owned = std::make_unique<Calculator>();
  Calculator& calc = *owned;
};

TEST_F(Sampler, StatementTextOfTheDefaultSheet) {
  EXPECT_EQ(statement(0.5),
            "x =   0.50000000000000,a    = 1,b    = 1,c    = 1,d    = 1,e    = 1,y1   = sin(a*x)");
  EXPECT_EQ(statement(-2.0, 5),
            "x =  -2.00000000000000,a    = 1,b    = 1,c    = 1,d    = 1,e    = 1,y5   = sin(5*x)");
}

// x is written as "%18.14f" would, whatever the locale: rounded to 14 decimals (ties to even),
// the field growing past 18 characters when needed. Not constexpr: clang does not take
// std::nextafter as a constant expression.
const double kXs[] = {
    0.5,
    -0.5,
    123456.789,
    0.0,
    -0.0,
    4e-15,
    5e-15,
    1e-14,
    1.0 / 32768,
    3.0 / 32768,
    1e17,
    1e259,
    -1e259,
    1e300,
    -1e300,
    DBL_MAX,
    -DBL_MAX,
    DBL_MIN,
    -DBL_TRUE_MIN,
    12345678.0,
    // Around the end of the exact fast path (|x| < 90000) and of one integer digit.
    89999.99999999999,
    -89999.999999999985,
    std::nextafter(90000.0, 0.0),
    90000.0,
    -90000.0,
    9.999999999999995,
    9.9999999999999947,
    0.99999999999999989,
    99999.999999999985,
};

TEST_F(Sampler, NumberIsWrittenLikePrintfFixed14) {
  for (double x : kXs) {
    SCOPED_TRACE(x);
    const std::string expected = plainHead(x) + ",";
    EXPECT_EQ(statement(x).substr(0, expected.size()), expected);
  }
  EXPECT_EQ(statement(123456.789).substr(0, 26), "x = 123456.78900000000431,");
}

// The exact fast path for ordinary magnitudes against the library, over many mantissas and
// exponents, with the ties k / 2^15 among them.
TEST_F(Sampler, NumberMatchesPrintfOverManyValues) {
  XorShift next{88172645463325252ULL};
  for (int i = 0; i < 200000; ++i) {
    double x;
    const unsigned long long r = next();
    if (i % 4 == 0) {
      x = double(r % 4000000) / 32768.0 - 60.0;  // halves of the 14th decimal and near them
    } else {
      x = std::ldexp(double(r >> 11) / 9007199254740992.0, int(next() % 70) - 50);
      if (r & 1) x = -x;
    }
    const std::string expected = plainHead(x) + ",";
    ASSERT_EQ(statement(x).substr(0, expected.size()), expected) << i;
  }
}

// The widest x with every line at its longest and holding "//", so that each is followed by a
// newline, fills the buffer to its last byte; the same lines without "//" leave the six newlines'
// room free. Nothing is written past the buffer.
TEST_F(Sampler, LongestTextFillsTheBufferExactly) {
  const std::string commented = "q = 1 //" + std::string(111, 'q');
  const std::string plain(119, 'q');
  ASSERT_EQ(commented.size(), 119u);
  for (const std::string* longest : {&commented, &plain}) {
    SCOPED_TRACE(longest->substr(0, 8));
    for (int row = 1; row <= 11; ++row) setLine(row, longest->c_str());
    char text[kStatementCapacity + 16];
    std::memset(text, '#', sizeof text);
    const int length = composeStatement(text, sheets.fdata, 5, 1, -DBL_MAX);
    EXPECT_EQ(length + 1, kStatementCapacity - (longest == &plain ? 6 : 0));
    EXPECT_EQ(int(std::strlen(text)), length);
    EXPECT_EQ(std::string(text + kStatementCapacity, 16), std::string(16, '#'));
    EXPECT_EQ(text, plainStatement(sheets.fdata, 1, -DBL_MAX));
  }
}

// Lines of every length the field holds, so that each ends at every place of the chunks they
// are copied in and past the last one, without "/", with a "/" alone and with "//" at the line's
// start, across a chunk's edge and at its end.
TEST_F(Sampler, LinesOfEveryLengthAreCopiedWhole) {
  const char* const marks[] = {"", "/", "//"};
  for (const char* mark : marks) {
    for (int length = 0; length <= 119; ++length) {
      SCOPED_TRACE(testing::Message() << '"' << mark << "\" " << length);
      // The five parameter rows and the formula of graph 1 (row 7; row 6 is nf), the mark
      // where it fits at the line's start, over the edges of the chunks of 16 at 0, 16, 32 and
      // at 104 (the last chunk, which overlaps the one at 96), and at the line's end.
      const int rows[] = {1, 2, 3, 4, 5, 7};
      const std::size_t places[] = {0, 15, 31, 103, 111, 117};
      for (int i = 0; i < 6; ++i) {
        const std::size_t size = static_cast<std::size_t>((length + 7 * rows[i]) % 120);
        std::string line(size, static_cast<char>('a' + rows[i]));
        if (places[i] + std::strlen(mark) <= size) line.replace(places[i], std::strlen(mark), mark);
        setLine(rows[i], line.c_str());
      }
      EXPECT_EQ(statement(1.0), plainStatement(sheets.fdata, 1, 1.0));
    }
  }
}

// The writer against the plain reference over many sheets of lines full of "/", each line
// written into its field over what a longer line left there ("/"s past the terminator), at x of
// every width and for every graph.
TEST_F(Sampler, TextMatchesThePlainReferenceOverManySheets) {
  XorShift next{0x9e3779b97f4a7c15ULL};
  const char alphabet[] = "//*a 1=";
  const double xs[] = {0.5, -3.25, 123456.789, 1e259, -DBL_MAX};
  for (int i = 0; i < 20000; ++i) {
    for (int row : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11}) {
      char* field = sheets.fdata.rows[row].line;
      for (int k = 0; k < kLineCapacity; ++k) field[k] = alphabet[next() % (sizeof alphabet - 1)];
      field[next() % kLineCapacity] = '\0';
    }
    const int graph = static_cast<int>(next() % 5) + 1;
    const double x = xs[next() % std::size(xs)];
    char text[kStatementCapacity];
    const int length = composeStatement(text, sheets.fdata, 5, graph, x);
    const std::string expected = plainStatement(sheets.fdata, graph, x);
    ASSERT_EQ(std::string(text, static_cast<std::size_t>(length)), expected) << i;
    ASSERT_EQ(text[length], '\0') << i;
  }
}

struct CountCase {
  const char* nf;
  int graphCount;
};

constexpr CountCase kCounts[] = {
    {"1", 1}, {"5", 5}, {"6", 5}, {"7", 5}, {"0", 0}, {"-1", -1}, {"x", 0}, {"3 graphs", 3},
};

TEST_F(Sampler, GraphCountIsNfAtMostFive) {
  for (const auto& c : kCounts) {
    SCOPED_TRACE(c.nf);
    composeRow(sheets.fdata.rows[kFdataNf], "nf  ", c.nf);
    const CurveSampler sampler(sheets.fdata, calc);
    EXPECT_EQ(sampler.graphCount, c.graphCount);
    EXPECT_EQ(sampler.graphIndex, 1);
    EXPECT_EQ(sampler.lastFailed, 0);
    EXPECT_EQ(sampler.parameterCount, 5);
  }
}

TEST_F(Sampler, DefaultGraphs) {
  CurveSampler sampler(sheets.fdata, calc);
  EXPECT_DOUBLE_EQ(sampler.valueAt(0.5), std::sin(0.5));
  EXPECT_EQ(sampler.lastFailed, 0);
  sampler.graphIndex = 2;
  EXPECT_DOUBLE_EQ(sampler.valueAt(0.5), std::sin(1.0));
  sampler.graphIndex = 5;
  EXPECT_DOUBLE_EQ(sampler.valueAt(0.25), std::sin(1.25));
}

struct FormulaCase {
  const char* line;  // formula line of graph 1
  double x;
  double value;
  int failed;
};

// The value is the variable that sorts last, on a freshly cleared table.
constexpr FormulaCase kFormulas[] = {
    {"y1   = z + 1", 2.0, 0.0, 0},  // z, never assigned, sorts after y1
    {"y1   = x, z = 3", 2.0, 3.0, 0}, {"y1   = x, y10 = 7", 2.0, 7.0, 0},  // y10 sorts after y1
    {"y1   = x, Z = 7", 2.0, 2.0, 0},  // upper case sorts before
    {"y1   = foo(x)", 2.5, 2.5, 1},    // unknown function: x
    {"y1   = 1/(x-5)", 5.0, 5.0, 1},   // divide by zero before y1 exists: x
    {"y1   = x", 4e-15, 0.0, 0},       // rounds to 0.00000000000000
    {"y1   = x", 6e-15, 1e-14, 0},    {"y1   = x +", 1.0, 1.0, 1},  // syntax error
};

TEST_F(Sampler, LastSortedVariable) {
  for (const auto& c : kFormulas) {
    SCOPED_TRACE(c.line);
    clearVariables(calc);
    setLine(kFdataY1, c.line);
    CurveSampler sampler(sheets.fdata, calc);
    EXPECT_NEAR(sampler.valueAt(c.x), c.value, 1e-15);
    EXPECT_EQ(sampler.lastFailed, c.failed);
  }
}

struct FailureCase {
  const char* line;  // formula line of graph 1
  double x;
  const char* failure;  // null: the sample is no failure
};

const std::string kTooDeep = "y1   = " + std::string(40, '(') + "x" + std::string(40, ')');

// A failed sample names the calculator's report; an accepted one, even without a finite value,
// names none.
const FailureCase kFailures[] = {
    {"y1   = 1/(x-5)", 5.0, "Divide by Zero"},
    {"y1   = 1/(x-5)", 4.0, nullptr},
    {"y1   = foo(x)", 1.0, "Unknown Function"},
    {"y1   = sin(a*x", 1.0, "Unexpected eof"},
    {"y1   = x +", 1.0, "Unexpected eof"},
    {"y1   = x )", 1.0, "Unexpected ')'"},
    {kTooDeep.c_str(), 1.0, "Parser stack overflow"},
    {"y1   = sqrt(-1)", 1.0, nullptr},   // NaN, accepted
    {"y1   = exp(1000)", 1.0, nullptr},  // an infinity, accepted
};

TEST_F(Sampler, FailureNamesTheCalculatorsReport) {
  for (const auto& c : kFailures) {
    SCOPED_TRACE(c.line);
    clearVariables(calc);
    setLine(kFdataY1, c.line);
    CurveSampler sampler(sheets.fdata, calc);
    sampler.valueAt(c.x);
    EXPECT_EQ(sampler.lastFailed, c.failure != nullptr ? 1 : 0);
    if (c.failure == nullptr) {
      EXPECT_EQ(sampler.failure, nullptr) << sampler.failure;
    } else {
      ASSERT_NE(sampler.failure, nullptr);
      EXPECT_STREQ(sampler.failure, c.failure);
    }
  }
}

// Within a curve the report goes with each sample: an accepted one after a failed one has none.
TEST_F(Sampler, FailureIsTheLatestSamples) {
  setLine(kFdataY1, "y1   = 1/(x-5)");
  CurveSampler sampler(sheets.fdata, calc);
  sampler.valueAt(5.0);
  EXPECT_STREQ(sampler.failure, "Divide by Zero");
  sampler.valueAt(6.0);
  EXPECT_EQ(sampler.failure, nullptr);
  // A refused x is evaluated by nothing, so nothing reports on it.
  sampler.valueAt(5.0);
  sampler.valueAt(NAN);
  EXPECT_EQ(sampler.lastFailed, 1);
  EXPECT_EQ(sampler.failure, nullptr);
}

// A "//" comment ends at the end of its own sheet line: the curve of a commented formula is the
// curve without the comment, sample for sample.
TEST_F(Sampler, CommentedFormulaGivesTheSameCurve) {
  const char* const lines[] = {"y1   = sin(x)", "y1   = sin(x) // wave"};
  std::vector<double> curves[2];
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(lines[k]);
    setLine(kFdataY1, lines[k]);
    clearVariables(calc);
    CurveSampler sampler(sheets.fdata, calc);
    for (int i = 0; i <= 500; ++i) {
      curves[k].push_back(sampler.valueAt(i / 50.0));
      ASSERT_EQ(sampler.lastFailed, 0) << i;
    }
  }
  EXPECT_EQ(curves[1], curves[0]);
  EXPECT_EQ(curves[0][25], std::sin(0.5));
}

struct CommentCase {
  int row;  // the row given `line`; the others keep their defaults
  const char* line;
  double value;  // graph 1's value at x = 1.5, the formula line y1 = a*x unless `row` is 7
};

const std::string kFullLength = "y1   = 3*x //" + std::string(106, 'c');
const std::string kFullLengthCommentAtTheEnd = "y1   = 3*x" + std::string(107, ' ') + "//";

const CommentCase kComments[] = {
    // A commented parameter line keeps the lines after it, and its value is used.
    {1, "a    = 2 // slope", 3.0},
    {1, "a    = 2 //", 3.0},  // an empty comment
    {1, "a    = 2 /* a /* block */ // and a line comment", 3.0},
    {3, "c    = 5 // not used by y1", 1.5},
    {kFdataY1, "y1   = sin(x) // wave", std::sin(1.5)},
    {kFdataY1, "y1   = x /* // inside a block comment */ + 1", 2.5},
    {kFdataY1, "y1   = x // 2*x, y1 = 2*x", 1.5},  // the comment holds the rest of the line
    {kFdataY1, kFullLength.c_str(), 4.5},
    {kFdataY1, kFullLengthCommentAtTheEnd.c_str(), 4.5},
};

TEST_F(Sampler, CommentEndsAtTheEndOfItsLine) {
  for (const CommentCase& c : kComments) {
    SCOPED_TRACE(c.line);
    resetSheets(sheets);
    clearVariables(calc);
    setLine(kFdataY1, "y1   = a*x");
    setLine(c.row, c.line);
    ASSERT_EQ(std::strlen(sheets.fdata.rows[c.row].line), std::strlen(c.line));
    CurveSampler sampler(sheets.fdata, calc);
    EXPECT_DOUBLE_EQ(sampler.valueAt(1.5), c.value);
    EXPECT_EQ(sampler.lastFailed, 0);
  }
}

TEST_F(Sampler, FailingSampleInACurveYieldsThePreviousValue) {
  setLine(kFdataY1, "y1   = 1/(x-5)");
  CurveSampler sampler(sheets.fdata, calc);
  EXPECT_DOUBLE_EQ(sampler.valueAt(4.0), -1.0);
  EXPECT_DOUBLE_EQ(sampler.valueAt(5.0), -1.0);
  EXPECT_EQ(sampler.lastFailed, 1);
  EXPECT_DOUBLE_EQ(sampler.valueAt(6.0), 1.0);
  EXPECT_EQ(sampler.lastFailed, 0);
}

TEST_F(Sampler, ParameterLinesAreStatements) {
  setLine(2, "b    = 2*a");
  setLine(kFdataY1, "y1   = b*x");
  CurveSampler sampler(sheets.fdata, calc);
  EXPECT_DOUBLE_EQ(sampler.valueAt(1.5), 3.0);
  setLine(1, "q    = 4");  // a is no longer assigned here, q is
  clearVariables(calc);
  EXPECT_DOUBLE_EQ(sampler.valueAt(1.5), 0.0);
}

// The text is written from the sheet as it is at each call: a line made shorter or longer
// between two samples of one sampler leaves nothing of its earlier self in the text.
TEST_F(Sampler, EachSampleReadsTheSheetAsItIsThen) {
  CurveSampler sampler(sheets.fdata, calc);
  setLine(1, "a    = 1234567890123456789");
  setLine(kFdataY1, "y1   = sin(a*x) + 100000000000000000000");
  EXPECT_DOUBLE_EQ(sampler.valueAt(0.0), 1e20);
  setLine(1, "a    = 2");
  setLine(kFdataY1, "y1   = a*x");
  EXPECT_EQ(statement(0.5),
            "x =   0.50000000000000,a    = 2,b    = 1,c    = 1,d    = 1,e    = 1,y1   = a*x");
  EXPECT_DOUBLE_EQ(sampler.valueAt(0.5), 1.0);
  setLine(kFdataY1, "y1   = a*x + 0.25");
  EXPECT_DOUBLE_EQ(sampler.valueAt(0.5), 1.25);
}

TEST_F(Sampler, HugeXIsEvaluated) {
  setLine(kFdataY1, "y1   = x");
  CurveSampler sampler(sheets.fdata, calc);
  for (double x : {1e300, -1e300, DBL_MAX}) {
    SCOPED_TRACE(x);
    const double value = sampler.valueAt(x);
    EXPECT_EQ(sampler.lastFailed, 0);
    EXPECT_NEAR(value / x, 1.0, 1e-12);
  }
}

// "inf" and "nan" would be read as names, so such an x is refused without touching the table.
TEST_F(Sampler, NonFiniteXOrNoFormulaRowYieldsNaN) {
  CurveSampler sampler(sheets.fdata, calc);
  sampler.valueAt(1.0);
  const int variables = variableCount(calc);
  for (double x : {INFINITY, -INFINITY, NAN}) {
    sampler.lastFailed = 0;
    EXPECT_TRUE(std::isnan(sampler.valueAt(x)));
    EXPECT_EQ(sampler.lastFailed, 1);
  }
  for (int graph : {0, 6, -1}) {
    sampler.graphIndex = graph;
    sampler.lastFailed = 0;
    EXPECT_TRUE(std::isnan(sampler.valueAt(1.0)));
    EXPECT_EQ(sampler.lastFailed, 1);
  }
  EXPECT_EQ(variableCount(calc), variables);
}

}  // namespace

}  // namespace curvix
