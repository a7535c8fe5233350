// Reads the checked examples out of a Markdown guide, so that a test can run each one against the
// real programs and the guide cannot drift from them. Two forms are read:
//
//   ```console              a terminal session: each line that starts with "$ " is a shell command,
//   $ curvix-calc -e 'x=1'  the lines after it, up to the next command or the closing fence, are
//   x = 1                   what it prints (standard output and error together); the commands of
//   ```                     one block run one after another in one scratch folder
//
//   <!-- examples -->       a table right below this comment line whose header names an "Example"
//   | Example | Result |    and a "Result" column: the first code span of each Example cell is
//   |---|---|               given to `curvix-calc -e`, and the Result cell's first code span is
//   | `x = 1+1` | `x = 2` | what it prints, cut short: the first line of an error, or the
//                           variables of an accepted text joined by ", "
//
//   <!-- default lines -->  a table right below this comment line with a "Line" column: the first
//                           code span of each Line cell is a sheet line as the data windows
//                           first show it, padding included
//
// A "\|" in a table cell stands for "|", as Markdown tables require.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace curvix {

struct GuideExample {
  enum class Kind { Console, Table, DefaultLine };
  Kind kind = Kind::Console;
  int line = 0;          // where the command or the table row stands in the guide, counted from 1
  int block = 0;         // console commands with the same number share a scratch folder
  std::string command;   // a shell command line, the formula text of a table row, or a sheet line
  std::string expected;  // console: lines each ended by "\n"; table: the Result text
};

std::vector<GuideExample> readGuideExamples(std::string_view guide);

// What a Result cell says about curvix-calc's plain output for one text: the first line when the
// text was not accepted, else the printed variables joined by ", ".
std::string summarizeCalcOutput(std::string_view output, bool accepted);

// Drops the blanks at the end of every line, which editors and Markdown do not keep.
std::string withoutTrailingBlanks(std::string_view text);

}  // namespace curvix
