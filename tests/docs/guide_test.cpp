// Runs every checked example of the user's guide against the built programs, compares the sheet
// lines it shows with the defaults, and checks that the guide's and the README's pictures exist;
// the reader of the examples is tried on small texts.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "plotdata/param_sheet.h"
#include "tests/docs/guide_examples.h"
#include "tests/tools/run_program.h"

namespace curvix {

namespace {

const std::string kSourceDir = CURVIX_SOURCE_DIR;
const std::string kBinaryDir = CURVIX_BINARY_DIR;

// A file that cannot be opened reads as an empty string, so callers have to check for that
// themselves.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The built programs come first on the PATH, so the guide's commands name them as a user would.
RunResult runConsole(const std::string& folder, const std::string& command) {
  // Both the path and the folder end up between single quotes in the script, so neither may
  // contain one. The exit keeps the command from running in some other folder, and the exec joins
  // standard error to standard output in the order printed.
  const std::string path = kBinaryDir + ":" + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
  return runProgram("/bin/sh", {"-c", "PATH='" + path + "'; cd '" + folder +
                                          "' || exit 99\nexec 2>&1\n" + command});
}

// The comparison is exact, padding included, and covers both sheets; their data rows count from 1
// up to and including dataRowCount.
bool isDefaultLine(const std::string& line) {
  const Sheets defaults;
  for (const ParamSheet* sheet : {&defaults.fdata, &defaults.gdata}) {
    for (int row = 1; row <= dataRowCount(*sheet); ++row) {
      if (line == sheet->rows[row].line) return true;
    }
  }
  return false;
}

// mkdtemp writes the chosen name over the X's, hence a writable array. When it fails the result is
// "/tmp" itself, a value the cleanup in the example test has to recognize.
std::string scratchFolder() {
  char name[] = "/tmp/curvix-guide-XXXXXX";
  return mkdtemp(name) != nullptr ? name : "/tmp";
}

TEST(GuideTest, EveryExampleShowsWhatTheProgramPrints) {
  const std::string guide = readText(kSourceDir + "/docs/guide.md");
  ASSERT_FALSE(guide.empty()) << "docs/guide.md cannot be read";
  const std::vector<GuideExample> examples = readGuideExamples(guide);
  ASSERT_FALSE(examples.empty()) << "docs/guide.md has no checked examples";

  std::map<int, std::string> folders;
  for (const GuideExample& example : examples) {
    SCOPED_TRACE("docs/guide.md:" + std::to_string(example.line));
    if (example.kind == GuideExample::Kind::Console) {
      // A block's first command finds an empty string here and makes the folder; later commands of
      // the block reuse it and see the files left by earlier ones.
      std::string& folder = folders[example.block];
      if (folder.empty()) folder = scratchFolder();
      const RunResult result = runConsole(folder, example.command);
      // The exit status plays no part for console examples; what counts is the printed text, with
      // both sides put through the same trimming.
      EXPECT_EQ(withoutTrailingBlanks(result.out), withoutTrailingBlanks(example.expected))
          << "$ " << example.command;
    } else if (example.kind == GuideExample::Kind::DefaultLine) {
      EXPECT_TRUE(isDefaultLine(example.command))
          << "not a default sheet line: '" << example.command << "'";
    } else {
      // This also catches the placeholder, with its empty command, that the reader adds for a
      // marked table lacking its columns.
      ASSERT_FALSE(example.command.empty()) << "a checked table row without an Example";
      // Started without a shell, so the formula needs no quoting. The exit code decides whether
      // all printed variables or just the first line is compared.
      const RunResult result = runProgram(kBinaryDir + "/curvix-calc", {"-e", example.command});
      EXPECT_EQ(summarizeCalcOutput(result.out, result.exitCode == 0), example.expected)
          << example.command;
    }
  }
  for (const auto& [block, folder] : folders) {
    // The fallback folder is shared with the rest of the machine and must not be removed.
    if (folder != "/tmp") runConsole("/tmp", "rm -rf '" + folder + "'");
  }
}

// Pictures are kept small: palette PNGs of a few tens of kilobytes.
TEST(GuideTest, EveryPictureExistsAndIsSmall) {
  // Group 1 is the target. It ends at the closing bracket and holds no blanks, so an image with a
  // title after its target does not match.
  const std::regex image(R"(!\[[^\]]*\]\(([^)\s]+)\))");
  for (const std::string page : {"docs/guide.md", "README.md"}) {
    const std::string text = readText(kSourceDir + "/" + page);
    // Targets are relative to the page they stand in: "a.png" means docs/a.png in the guide but
    // a.png at the top for the README.
    const std::string folder = page.find('/') == std::string::npos ? "" : "docs/";
    for (std::sregex_iterator it(text.begin(), text.end(), image), end; it != end; ++it) {
      const std::string path = kSourceDir + "/" + folder + (*it)[1].str();
      struct stat info {};
      // Has to stop the test on failure, because the size read next is filled in just when stat
      // succeeds.
      ASSERT_EQ(stat(path.c_str(), &info), 0) << page << " shows a missing " << (*it)[1];
      EXPECT_LT(info.st_size, 80 * 1024) << path;
    }
  }
}

// The anchor a Markdown renderer gives a heading: small letters, blanks as "-", other
// punctuation dropped.
std::string headingAnchor(const std::string& heading) {
  std::string anchor;
  for (const char c : heading) {
    // The casts matter for bytes above 127, such as those of UTF-8 text: passing a negative char
    // to these functions is undefined.
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') {
      anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (c == ' ') {
      anchor += '-';
    }
  }
  return anchor;
}

// Anchors are gathered in a first pass, so a link may point to a heading further down.
TEST(GuideTest, EveryLinkWithinTheGuideLeadsToAHeading) {
  const std::string guide = readText(kSourceDir + "/docs/guide.md");
  std::set<std::string> anchors;
  // The heading's own newline is left unread, so that a heading on the very next line can still
  // match it as its start.
  const std::regex heading(R"((^|\n)#+ ([^\n]+))");
  for (std::sregex_iterator it(guide.begin(), guide.end(), heading), end; it != end; ++it) {
    anchors.insert(headingAnchor((*it)[2].str()));
  }
  const std::regex link(R"(\]\(#([^)]+)\))");
  for (std::sregex_iterator it(guide.begin(), guide.end(), link), end; it != end; ++it) {
    EXPECT_TRUE(anchors.count((*it)[1].str())) << "no heading for #" << (*it)[1];
  }
  EXPECT_EQ(headingAnchor("5. The fixed place: a value's start"),
            "5-the-fixed-place-a-values-start");
}

// The "```sh" block shows that a fence must read exactly "```console" to be checked. The blank
// line before the closing fence belongs to the output of `echo a`, which is why "a\n\n" is
// expected.
TEST(GuideExamplesTest, ReadsConsoleBlocksCommandByCommand) {
  const std::vector<GuideExample> examples = readGuideExamples(
      "Text\n"
      "```console\n"
      "$ curvix-calc -e 'x = 1'\n"
      "x = 1\n"
      "$ echo a\n"
      "a\n"
      "\n"
      "```\n"
      "```sh\n"
      "$ not a checked command\n"
      "```\n"
      "```console\n"
      "$ true\n"
      "```\n");
  ASSERT_EQ(examples.size(), 3u);
  EXPECT_EQ(examples[0].command, "curvix-calc -e 'x = 1'");
  EXPECT_EQ(examples[0].expected, "x = 1\n");
  EXPECT_EQ(examples[0].line, 3);
  EXPECT_EQ(examples[1].expected, "a\n\n");
  EXPECT_EQ(examples[0].block, examples[1].block);
  EXPECT_EQ(examples[2].expected, "");
  EXPECT_NE(examples[2].block, examples[1].block);
}

// The first table has no marker and is ignored, and the blank line ends the marked one before `x =
// 3`. The columns stand in reverse order to show that they are found by name.
TEST(GuideExamplesTest, ReadsMarkedTablesByTheirColumnNames) {
  const std::vector<GuideExample> examples = readGuideExamples(
      "| Example | Result |\n|---|---|\n| `x = 1` | `x = 2` |\n"
      "<!-- examples -->\n"
      "| Operator | Result | Example |\n"
      "|---|---|---|\n"
      "| or | `x = 1` | `x = 0 \\|\\| 1` then more |\n"
      "| none | | |\n"
      "\n"
      "| `x = 3` | `x = 3` |\n");
  ASSERT_EQ(examples.size(), 2u);
  EXPECT_EQ(examples[0].kind, GuideExample::Kind::Table);
  EXPECT_EQ(examples[0].command, "x = 0 || 1");
  EXPECT_EQ(examples[0].expected, "x = 1");
  EXPECT_EQ(examples[0].line, 7);
  EXPECT_EQ(examples[1].command, "");  // the test refuses a row without an example
}

// After the first placeholder the scan goes on from the line below the marker and so reaches the
// second one. The `x0` span is not picked up, since no column is called "Line".
TEST(GuideExamplesTest, AMarkedTableWithoutItsColumnsIsNotSkipped) {
  const std::vector<GuideExample> examples = readGuideExamples(
      "<!-- examples -->\n| Text | Value |\n|---|---|\n| `x = 1` | `1` |\n"
      "<!-- default lines -->\n| Row | Default |\n|---|---|\n| x0 | `x0       = 0` |\n");
  ASSERT_EQ(examples.size(), 2u);
  EXPECT_EQ(examples[0].command, "");
  EXPECT_EQ(examples[1].kind, GuideExample::Kind::DefaultLine);
  EXPECT_EQ(examples[1].command, "");
}

// The blanks inside a code span survive, and a second span in the same cell is ignored.
TEST(GuideExamplesTest, ReadsDefaultLinesWithTheirPadding) {
  const std::vector<GuideExample> examples = readGuideExamples(
      "<!-- default lines -->\n| Line | Meaning |\n|---|---|\n"
      "| `title     = ` | title |\n| `ylab      = Y  ` to `x` | y title |\n");
  ASSERT_EQ(examples.size(), 2u);
  EXPECT_EQ(examples[0].command, "title     = ");
  EXPECT_EQ(examples[1].command, "ylab      = Y  ");
  EXPECT_TRUE(isDefaultLine(examples[0].command));
  EXPECT_TRUE(isDefaultLine(examples[1].command));
  EXPECT_FALSE(isDefaultLine("x0       = 0"));  // one blank short
}

TEST(GuideExamplesTest, SummarizesWhatCurvixCalcPrints) {
  EXPECT_EQ(summarizeCalcOutput("x = 2\ny = 1\n", true), "x = 2, y = 1");
  EXPECT_EQ(summarizeCalcOutput("", true), "");
  // A refused text prints its message, the formula and a caret line; just the message is kept.
  EXPECT_EQ(summarizeCalcOutput("1:8: Divide by Zero\nx = 1/0\n       ^\n", false),
            "1:8: Divide by Zero");
  // Leading blanks stay, so a caret keeps its column.
  EXPECT_EQ(withoutTrailingBlanks("x = \n    ^  \n"), "x =\n    ^\n");
}

}  // namespace

}  // namespace curvix
