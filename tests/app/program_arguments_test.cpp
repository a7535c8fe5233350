#include <gtest/gtest.h>

#include <string>

#include "tests/tools/run_program.h"

namespace curvix {

namespace {

const std::string kCurvix = std::string(CURVIX_BINARY_DIR) + "/curvix";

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
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.message);
    const RunResult run = runProgram(kCurvix, c.args);
    EXPECT_EQ(run.exitCode, 2);
    // Qt may remark on the offscreen platform first; the program's own message ends the output.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

}  // namespace

}  // namespace curvix
