// The program's command line, run as a user would run it: usage and refusals, Qt's own options,
// and without a display, where it is read before Qt can be started and a good line ends in one
// line that says why the program cannot start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "curvix_version.h"
#include "tests/tools/run_program.h"

namespace curvix {

namespace {

const std::string kCurvix = std::string(CURVIX_BINARY_DIR) + "/curvix";

const std::string kUsage =
    "Usage: curvix [FILE]\n"
    "The function plotter. With FILE, it starts with the sheets that the sheet file FILE\n"
    "holds; a FILE that does not exist yet is the file that Data > Save sheets writes.\n"
    "See curvix(1).\n"
    "  --version   prints the program's name and version\n"
    "  -h, --help  prints this text\n";

const std::string kNoDisplay =
    "curvix: cannot open the display; set DISPLAY or run under a desktop session\n";

TEST(ProgramArguments, HelpAndBadArguments) {
  const RunResult help = runProgram(kCurvix, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("Usage: curvix [FILE]\n", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");

  struct BadCase {
    std::vector<std::string> args;
    const char* message;
  };
  const BadCase cases[] = {
      {{"one.curvix", "two.curvix"}, "curvix: more than one FILE given\n\nUsage: curvix [FILE]\n"},
      {{"--bogus"}, "curvix: unknown option \"--bogus\"\n\nUsage: curvix [FILE]\n"},
      // Qt's options and their values are Qt's, wherever they stand.
      {{"-qwindowtitle", "T", "--bogus"}, "curvix: unknown option \"--bogus\"\n"},
      {{"--style=Fusion", "one.curvix", "two.curvix"}, "curvix: more than one FILE given\n"},
      // An option of another platform is left by Qt, and so refused after all.
      {{"-display", ":0"}, "curvix: more than one FILE given\n"},
      {{"-nograb"}, "curvix: unknown option \"-nograb\"\n"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.message);
    const RunResult run = runProgram(kCurvix, c.args);
    EXPECT_EQ(run.exitCode, 2);
    // Qt may remark on the offscreen platform first; the program's own message ends the output.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

// Without a display the application object cannot be made; the command line is read before it.
TEST(ProgramArguments, WithoutADisplay) {
  struct Case {
    std::vector<std::string> environment;  // for env(1): what to unset, then what to set
    std::vector<std::string> args;
    int exitCode;
    std::string out, err;
  };
  const std::vector<std::string> noDisplay = {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                              "QT_QPA_PLATFORM=xcb"};
  const std::vector<std::string> absentDisplay = {"-u", "WAYLAND_DISPLAY", "DISPLAY=:1023",
                                                  "QT_QPA_PLATFORM=xcb"};
  const std::vector<std::string> defaultPlatform = {"-u", "DISPLAY",        "-u", "WAYLAND_DISPLAY",
                                                    "-u", "QT_QPA_PLATFORM"};
  const std::vector<Case> cases = {
      {noDisplay, {"--bogus"}, 2, "", "curvix: unknown option \"--bogus\"\n\n" + kUsage},
      {noDisplay, {"-h"}, 0, kUsage, ""},
      {noDisplay, {"--help"}, 0, kUsage, ""},
      {noDisplay, {"--version"}, 0, std::string("curvix ") + kCurvixVersion + "\n", ""},
      {noDisplay, {"a.curvix", "b.curvix"}, 2, "", "curvix: more than one FILE given\n\n" + kUsage},
      {noDisplay, {"-platform", "xcb", "-"}, 2, "", "curvix: unknown option \"-\"\n\n" + kUsage},
      {noDisplay, {}, 1, "", kNoDisplay},
      {noDisplay, {"plot.curvix"}, 1, "", kNoDisplay},
      {noDisplay, {"-qwindowtitle", "Curvix", "plot.curvix"}, 1, "", kNoDisplay},
      {absentDisplay, {}, 1, "", kNoDisplay},
      {defaultPlatform, {}, 1, "", kNoDisplay},
      {{"-u", "DISPLAY", "QT_QPA_PLATFORM=nosuchplatform"}, {}, 1, "", kNoDisplay},
  };
  for (const Case& c : cases) {
    std::vector<std::string> line = c.environment;
    line.push_back(kCurvix);
    line.insert(line.end(), c.args.begin(), c.args.end());
    std::string shown;
    for (const std::string& word : line) shown += word + " ";
    SCOPED_TRACE(shown);
    const RunResult run = runProgram("/usr/bin/env", line);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

}  // namespace

}  // namespace curvix
