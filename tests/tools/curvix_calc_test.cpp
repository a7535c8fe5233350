// Runs the built curvix-calc on tables of cases: printed variables and located errors, the JSON
// form read back field by field, files, standard input, exit codes and usage errors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/scratch_folder.h"
#include "tests/tools/json_reader.h"
#include "tests/tools/run_program.h"

namespace curvix {

namespace {

const std::string kCalc = CURVIX_CALC_PATH;

RunResult calc(const std::vector<std::string>& args) {
  return runProgram(kCalc, args);
}
RunResult calcWithInput(const std::vector<std::string>& args, const std::string& input) {
  return runProgram(kCalc, args, &input);
}

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Texts and what the plain output shows for them.
struct PrintCase {
  std::vector<std::string> texts;  // each given with -e
  std::string out;
  int exitCode;
};

const std::vector<PrintCase> kPrintCases = {
    {{"x = 1, y = x + 1"}, "x = 1\ny = 2\n", 0},
    {{"x = 0.3, h = 1/3"}, "h = 0.3333333333333333\nx = 0.30000000000000004\n", 0},
    {{"x = 1e400, y = -x, z = x - x, m = -0"}, "m = -0\nx = inf\ny = -inf\nz = nan\n", 0},
    {{"x = 12345678901234567890"}, "x = 12345678901234567168\n", 0},
    {{""}, "", 0},
    // Variables persist from one text to the next.
    {{"a = 2", "b = a * 3"}, "a = 2\na = 2\nb = 6\n", 0},
    {{"x = "}, "1:5: Unexpected eof\nx = \n    ^\n", 1},
    {{"x = 1/0"}, "1:8: Divide by Zero\nx = 1/0\n       ^\n", 1},
    {{"x = 1 +\n\n  * 2"}, "3:3: Unexpected '*'\n  * 2\n  ^\n", 1},
    {{"x = 1 +\r\n $"}, "2:2: Unexpected '$'\n $\n ^\n", 1},
    // Tabs run to the next stop of 8 in the shown line, so the caret stays under the column.
    {{"x\t= $"}, "1:11: Unexpected '$'\nx       = $\n          ^\n", 1},
    {{"\tx = $"}, "1:13: Unexpected '$'\n        x = $\n            ^\n", 1},
    {{"\tx\t= $"}, "1:19: Unexpected '$'\n        x       = $\n" + repeat(" ", 18) + "^\n", 1},
    // A form feed takes no column, a vertical tab one; bytes outside printable ASCII show as '?'.
    {{"x = 1 + \f\v$"}, "1:10: Unexpected '$'\nx = 1 + ?$\n         ^\n", 1},
    {{"x = 1 + \xe9"}, "1:9: Unexepected input\nx = 1 + ?\n        ^\n", 1},
    {{"x = \"q\""}, "1:5: Unexpected '\"'\nx = \"q\"\n    ^\n", 1},
    // Later texts still run after a failed one; the status tells that one failed.
    {{"x = 1", "y = ", "z = 2"}, "x = 1\n1:5: Unexpected eof\ny = \n    ^\nx = 1\nz = 2\n", 1},
    {{"x = 1 // c"}, "1:11: Unexpected eof\nx = 1 // c\n          ^\n", 1},
};

TEST(CurvixCalc, PrintsVariablesOrTheLocatedError) {
  for (const PrintCase& c : kPrintCases) {
    std::vector<std::string> args;
    for (const std::string& text : c.texts) {
      args.push_back("-e");
      args.push_back(text);
    }
    SCOPED_TRACE(c.texts.front());
    const RunResult result = calc(args);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, c.exitCode);
  }
}

// The place the calculator records for an overflow is shown like any error's, and nothing goes to
// standard error.
TEST(CurvixCalc, StackOverflowIsPlacedFromTheParsersLine) {
  const std::string deepest = "x = " + repeat("(", 30) + "1" + repeat(")", 30);
  const std::string tooDeep = "x = " + repeat("(", 31) + "1" + repeat(")", 31);
  EXPECT_EQ(calc({"-e", deepest}).out, "x = 1\n");
  const RunResult result = calc({"-e", tooDeep});
  EXPECT_EQ(result.out, "1:37: Parser stack overflow\n" + tooDeep + "\n" + repeat(" ", 36) + "^\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exitCode, 1);
}

Json readJsonLine(const std::string& line) {
  Json value;
  EXPECT_TRUE(JsonReader::read(line, value)) << line;
  return value;
}

TEST(CurvixCalc, JsonHasExactlyTheFieldsInOrder) {
  const RunResult result = calc({"--json", "-e", "x = 1"});
  EXPECT_EQ(result.out,
            "{\"accepted\": true, \"status\": 1, \"message\": null, \"line\": 0, \"column\": 0, "
            "\"variables\": [[\"x\", 1]]}\n");
  EXPECT_EQ(result.exitCode, 0);
}

// The JSON state after each text of one run, read back: the error state carries its latest report
// from text to text, and values read back to the very same doubles.
TEST(CurvixCalc, JsonReadsBackToTheCalculatorsState) {
  const std::string tooDeep = "x = " + repeat("-", 31) + "1";
  const RunResult result =
      calc({"--json", "-e", "x = 0.1, h = 1/3, m = -0, i = 1e400, n = i - i", "-e", "y = \"", "-e",
            "x = 2", "-e", "z = 1/0", "-e", tooDeep, "-e", "big = 12345678901234567890"});
  EXPECT_EQ(result.exitCode, 1);
  const std::vector<std::string> lines = splitLines(result.out);
  ASSERT_EQ(lines.size(), 6u);

  struct Expected {
    bool accepted;
    int status;
    const char* message;  // null for JSON null
    int line, column;
    int variables;
  };
  const Expected expected[] = {
      {true, 1, nullptr, 0, 0, 5},           {false, 2, "Unexpected '\"'", 1, 5, 5},
      {true, 1, "Unexpected '\"'", 1, 5, 5}, {false, 5, "Divide by Zero", 1, 8, 5},
      {false, 4, "Divide by Zero", 1, 8, 5}, {true, 1, "Divide by Zero", 1, 8, 6},
  };
  std::vector<Json> objects;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    objects.push_back(readJsonLine(lines[i]));
    const Json& o = objects.back();
    ASSERT_EQ(o.members.size(), 6u);
    const char* keys[] = {"accepted", "status", "message", "line", "column", "variables"};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(o.members[k].key, keys[k]);
    EXPECT_EQ(o.find("accepted")->boolean, expected[i].accepted);
    EXPECT_EQ(o.find("status")->number, expected[i].status);
    if (expected[i].message == nullptr) {
      EXPECT_EQ(o.find("message")->kind, Json::Kind::Null);
    } else {
      EXPECT_EQ(o.find("message")->text, expected[i].message);
    }
    EXPECT_EQ(o.find("line")->number, expected[i].line);
    EXPECT_EQ(o.find("column")->number, expected[i].column);
    EXPECT_EQ(o.find("variables")->items.size(), static_cast<std::size_t>(expected[i].variables));
  }

  // Table order, names and exact values of the first text.
  const std::vector<Json>& vars = objects[0].find("variables")->items;
  ASSERT_EQ(vars.size(), 5u);
  const char* names[] = {"h", "i", "m", "n", "x"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(vars[i].items[0].text, names[i]);
  EXPECT_EQ(vars[0].items[1].number, 1.0 / 3.0);
  EXPECT_EQ(vars[1].items[1].text, "inf");
  EXPECT_EQ(vars[2].items[1].number, 0.0);
  EXPECT_TRUE(std::signbit(vars[2].items[1].number));
  EXPECT_EQ(vars[3].items[1].text, "nan");
  EXPECT_EQ(vars[4].items[1].number, 0.1);
  const std::vector<Json>& last = objects[5].find("variables")->items;
  EXPECT_EQ(last[0].items[0].text, "big");
  EXPECT_EQ(last[0].items[1].number, 12345678901234567890.0);
  // The overflow's line, and nothing else, goes to standard error.
  EXPECT_EQ(result.err, "\nParser stack overflow, line 1, column 37\n");
}

// With both streams on one pipe, each overflow line comes just before the JSON object of its own
// text, after those of the texts before it; the plain form writes nothing to standard error.
TEST(CurvixCalc, OverflowLinesComeAheadOfTheirTextsObject) {
  const std::string tooDeep = "x = " + repeat("(", 31) + "1" + repeat(")", 31);
  const std::string longFraction = "\n  x = 0." + repeat("7", 33);
  const RunResult merged =
      runProgram("/bin/sh", {"-c", "exec 2>&1; exec \"$0\" --json -e 'a = 1' -e \"$1\" -e \"$2\"",
                             kCalc, tooDeep, longFraction});
  const std::string object =
      "{\"accepted\": false, \"status\": 4, \"message\": null, \"line\": 0, \"column\": 0, "
      "\"variables\": [[\"a\", 1]]}\n";
  EXPECT_EQ(merged.out,
            "{\"accepted\": true, \"status\": 1, \"message\": null, \"line\": 0, \"column\": 0, "
            "\"variables\": [[\"a\", 1]]}\n"
            "\nParser stack overflow, line 1, column 37\n" +
                object + "\nParser stack overflow, line 2, column 41\n" + object);
  EXPECT_EQ(merged.exitCode, 1);

  const RunResult plain = calc({"-e", "a = 1", "-e", tooDeep, "-e", longFraction});
  EXPECT_EQ(plain.err, "");
  EXPECT_EQ(plain.out, "a = 1\n1:37: Parser stack overflow\n" + tooDeep + "\n" + repeat(" ", 36) +
                           "^\n2:41: Parser stack overflow\n  x = 0." + repeat("7", 33) + "\n" +
                           repeat(" ", 40) + "^\n");
}

// Texts that are files: comments and newlines inside, a NUL ending the text.
TEST(CurvixCalc, EvaluatesFilesAsWholeTexts) {
  char path[] = "/tmp/curvix-calc-file-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string contents =
      std::string("x = 1, // one\n/* two */ y = x + 1\n") + std::string(1, '\0') + "z = ";
  ASSERT_EQ(write(fd, contents.data(), contents.size()), static_cast<ssize_t>(contents.size()));
  close(fd);
  const RunResult result = calc({"-f", path, "-e", "w = y"});
  EXPECT_EQ(result.out, "x = 1\ny = 2\nw = 2\nx = 1\ny = 2\n");
  EXPECT_EQ(result.exitCode, 0);
  unlink(path);
}

TEST(CurvixCalc, ReportsAnErrorOnTheLineOfTheFileWhereItIs) {
  char path[] = "/tmp/curvix-calc-file-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string contents = "a = 1,\n\tb = a +\n\tc d\n";
  ASSERT_EQ(write(fd, contents.data(), contents.size()), static_cast<ssize_t>(contents.size()));
  close(fd);
  const RunResult result = calc({"-f", path});
  EXPECT_EQ(result.out, "3:11: Unexpected 'd'\n        c d\n          ^\n");
  EXPECT_EQ(result.exitCode, 1);
  unlink(path);
}

TEST(CurvixCalc, UnreadableFileIsOneLineAndStatus2) {
  for (const char* path : {"/nonexistent/curvix", "/tmp"}) {
    SCOPED_TRACE(path);
    const RunResult result = calc({"-e", "x = 1", "-f", path});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");  // nothing is evaluated before the files are read
    EXPECT_EQ(result.err.rfind(std::string("curvix-calc: cannot read ") + path + ": ", 0), 0u)
        << result.err;
    EXPECT_EQ(splitLines(result.err).size(), 1u);
  }
}

TEST(CurvixCalc, BadUsageShowsTheUsageAndStatus2) {
  const std::vector<std::vector<std::string>> cases = {
      {"-e"}, {"-f"}, {"-x"}, {"x = 1"}, {"--json", "-e", "x = 1", "-f"}, {"--jso"}};
  for (const auto& args : cases) {
    SCOPED_TRACE(args.back());
    const RunResult result = calc(args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("curvix-calc: ", 0), 0u);
    EXPECT_NE(result.err.find("Usage: curvix-calc"), std::string::npos);
  }
  const RunResult help = calc({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("Usage: curvix-calc", 0), 0u);
}

// The argument a usage error names is shown as messages show input: at most 60 bytes, controls
// and bytes above 126 escaped, so that a terminal shows the line as it is written.
TEST(CurvixCalc, UsageErrorShowsTheArgumentEscaped) {
  const std::pair<std::string, std::string> cases[] = {
      {"\x1b[31mred\r", "unknown argument \\x1b[31mred\\r"},
      {"caf\xc3\xa9", "unknown argument caf\\xc3\\xa9"},
      {std::string(60, 'z'), "unknown argument " + std::string(60, 'z')},
      {std::string(61, 'z'), "unknown argument " + std::string(60, 'z') + "..."},
  };
  for (const auto& [argument, line] : cases) {
    SCOPED_TRACE(line);
    const RunResult result = calc({argument});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), "curvix-calc: " + line);
  }
}

// Without -e or -f every line of standard input is a text; no prompt when it is not a terminal.
TEST(CurvixCalc, ReadsLinesFromStandardInput) {
  struct InputCase {
    std::string input;
    std::vector<std::string> args;
    std::string out;
    int exitCode;
  };
  const InputCase cases[] = {
      {"x = 1\ny = x + 1\n", {}, "x = 1\nx = 1\ny = 2\n", 0},
      {"x = 1\ny = x + 1", {}, "x = 1\nx = 1\ny = 2\n", 0},  // last line without a newline
      {"", {}, "", 0},
      {"x = 1\n\ny = \n", {}, "x = 1\nx = 1\n1:5: Unexpected eof\ny = \n    ^\n", 1},
      {std::string("x = 1\0y\n", 8), {}, "x = 1\n", 0},
      {"x = 1\ny = (\n",
       {"--json"},
       "{\"accepted\": true, \"status\": 1, \"message\": null, \"line\": 0, \"column\": 0, "
       "\"variables\": [[\"x\", 1]]}\n"
       "{\"accepted\": false, \"status\": 2, \"message\": \"Unexpected eof\", \"line\": 1, "
       "\"column\": 6, \"variables\": [[\"x\", 1]]}\n",
       1},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.input);
    const RunResult result = calcWithInput(c.args, c.input);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, c.exitCode);
  }
  // With no standard input at all the run ends at once.
  const RunResult none = calc({});
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.exitCode, 0);
}

// Output that cannot be written, or an input that cannot be read, ends the run with one line on
// standard error and status 2, also when the texts themselves were accepted.
TEST(CurvixCalc, LostOutputAndUnreadableInputAreStatus2) {
  char folder[] = "/tmp/curvix-calc-test-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string kNoSpace =
      "curvix-calc: cannot write to standard output: No space left on device\n";
  const std::string kClosed = "curvix-calc: cannot write to standard output: Bad file descriptor\n";
  const std::string kManyLines = repeat("x = 1\n", 20000);  // far more than one buffer's worth
  struct StreamCase {
    std::vector<std::string> args;
    const std::string* input;  // null: none
    StreamSetup streams;
    std::string err;
  };
  const std::string kOneLine = "x = 1\n";
  const StreamCase cases[] = {
      {{"-e", "x=1"}, nullptr, {nullptr, "/dev/full"}, kNoSpace},
      {{"--json", "-e", "x=1"}, nullptr, {nullptr, "/dev/full"}, kNoSpace},
      {{"-e", "x=("}, nullptr, {nullptr, "/dev/full"}, kNoSpace},  // a rejected text: 2, not 1
      {{"-e", "x=1"}, nullptr, {nullptr, kClosedStream}, kClosed},
      {{}, &kOneLine, {nullptr, kClosedStream}, kClosed},
      {{"--json"}, &kOneLine, {nullptr, kClosedStream}, kClosed},
      {{}, &kManyLines, {nullptr, "/dev/full"}, kNoSpace},  // the run stops at the first loss
      {{"--help"}, nullptr, {nullptr, "/dev/full"}, kNoSpace},
      {{"--version"}, nullptr, {nullptr, kClosedStream}, kClosed},
      {{}, nullptr, {folder, nullptr}, "curvix-calc: cannot read standard input: Is a directory\n"},
      {{"--json"},
       nullptr,
       {folder, nullptr},
       "curvix-calc: cannot read standard input: Is a directory\n"},
      {{"-f", "/dev/stdin"},
       nullptr,
       {folder, nullptr},
       "curvix-calc: cannot read /dev/stdin: Is a directory\n"},
      {{},
       nullptr,
       {kClosedStream, nullptr},
       "curvix-calc: cannot read standard input: Bad file descriptor\n"},
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(standard input)" : c.args.front());
    SCOPED_TRACE(c.streams.out ? c.streams.out : c.streams.in);
    const RunResult result = runProgram(kCalc, c.args, c.input, c.streams);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
  }
  rmdir(folder);
}

// A text holds at most 1 MiB, a line of standard input or a file of -f, and the -f files of a run
// at most 16 MiB together: at each limit the run goes on, one byte past it the run stops there
// with one line and status 2, after the texts before it ran.
TEST(CurvixCalc, TextsAreLimitedTo1MiBAndTheFilesTo16MiB) {
  ScratchFolder scratch;
  const std::size_t kMiB = 1 << 20;
  // "x = 1" and blanks up to the length.
  auto text = [](std::size_t length) { return "x = 1" + std::string(length - 5, ' '); };
  const std::string fits = scratch.at("fits.txt");
  const std::string over = scratch.at("over.txt");
  const std::string one = scratch.at("one.txt");
  putFile(fits, text(kMiB));
  putFile(over, text(kMiB + 1));
  putFile(one, "y");

  const std::string lines = "a = 1\n" + text(kMiB) + "\n" + text(kMiB + 1) + "\nb = 2\n";
  const RunResult read = calcWithInput({}, lines);
  EXPECT_EQ(read.out, "a = 1\na = 1\nx = 1\n");
  EXPECT_EQ(read.err,
            "curvix-calc: cannot read standard input: line 3 is longer than 1048576 bytes, the "
            "most a text may hold\n");
  EXPECT_EQ(read.exitCode, 2);
  // The last line, without its newline, counts the same.
  EXPECT_EQ(calcWithInput({}, text(kMiB)).out, "x = 1\n");
  EXPECT_EQ(calcWithInput({}, text(kMiB + 1)).exitCode, 2);

  EXPECT_EQ(calc({"-f", fits}).out, "x = 1\n");
  const RunResult file = calc({"-e", "a = 1", "-f", over});
  EXPECT_EQ(file.out, "");
  EXPECT_EQ(file.err, "curvix-calc: cannot read " + over +
                          ": longer than 1048576 bytes, the most a text may hold\n");
  EXPECT_EQ(file.exitCode, 2);

  std::vector<std::string> sixteen;
  for (int i = 0; i < 16; ++i) {
    sixteen.push_back("-f");
    sixteen.push_back(fits);
  }
  EXPECT_EQ(calc(sixteen).out, repeat("x = 1\n", 16));
  std::vector<std::string> more = sixteen;
  more.push_back("-f");
  more.push_back(one);
  const RunResult files = calc(more);
  EXPECT_EQ(files.out, "");
  EXPECT_EQ(files.err, "curvix-calc: cannot read " + one +
                           ": the -f files together are longer than 16777216 bytes, the most a "
                           "run may read with -f\n");
  EXPECT_EQ(files.exitCode, 2);
}

// Runs curvix-calc with at most 64 MiB of address space, with the file at `inPath` as standard
// input, as `ulimit -v` would.
RunResult calcInLittleMemory(const std::vector<std::string>& args, const std::string& inPath,
                             const ScratchFolder& scratch) {
  const std::string outPath = scratch.at("out.txt");
  const std::string errPath = scratch.at("err.txt");
  std::vector<char*> argv = run_program_detail::argumentVector(kCalc, args);
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(inPath.c_str(), O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const rlimit little{64 << 20, 64 << 20};
    const rlimit noCore{0, 0};
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
        setrlimit(RLIMIT_AS, &little) != 0 || setrlimit(RLIMIT_CORE, &noCore) != 0) {
      _exit(127);
    }
    execv(kCalc.c_str(), argv.data());
    _exit(127);
  }
  RunResult result;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  }
  result.out = run_program_detail::slurp(outPath);
  result.err = run_program_detail::slurp(errPath);
  return result;
}

// Input far larger than the memory the run may have: a line of 200 MiB (a sparse file, read
// from its hole) and the endless /dev/zero stop the run with one line and status 2, never with
// success after the input was cut short, and never with a crash.
TEST(CurvixCalc, InputBeyondTheMemoryIsRefusedNotCutShort) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit gives";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit gives";
#endif
#endif
  ScratchFolder scratch;
  const std::string sparse = scratch.at("sparse.txt");
  {
    const int fd = open(sparse.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const std::string head = "x = 1\n";
    const std::string tail = "\ny = 2\n";
    ASSERT_EQ(write(fd, head.data(), head.size()), ssize_t(head.size()));
    ASSERT_EQ(lseek(fd, off_t(200) << 20, SEEK_CUR), (off_t(200) << 20) + off_t(head.size()));
    ASSERT_EQ(write(fd, tail.data(), tail.size()), ssize_t(tail.size()));
    close(fd);
  }
  const RunResult lines = calcInLittleMemory({}, sparse, scratch);
  EXPECT_EQ(lines.out, "x = 1\n");
  EXPECT_EQ(lines.err,
            "curvix-calc: cannot read standard input: line 2 is longer than 1048576 bytes, the "
            "most a text may hold\n");
  EXPECT_EQ(lines.exitCode, 2);

  const RunResult endless = calcInLittleMemory({"-f", "/dev/zero"}, "/dev/null", scratch);
  EXPECT_EQ(endless.out, "");
  EXPECT_EQ(endless.err,
            "curvix-calc: cannot read /dev/zero: longer than 1048576 bytes, the most a text may "
            "hold\n");
  EXPECT_EQ(endless.exitCode, 2);
}

// A reader that went away before the run wrote to it: the write fails (EPIPE) instead of SIGPIPE
// ending the run without a word, and the run says so in one line with status 2.
TEST(CurvixCalc, ClosedPipeIsAFailedWrite) {
  ScratchFolder scratch;
  const std::string errPath = scratch.at("err.txt");
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"-e", "x = 1"}, {"--json", "-e", "x = 1"}}) {
    SCOPED_TRACE(args[0]);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    const pid_t pid = startProgram(kCalc, args, ends[1], errPath);
    close(ends[1]);
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(run_program_detail::slurp(errPath),
              "curvix-calc: cannot write to standard output: Broken pipe\n");
  }
}

}  // namespace

}  // namespace curvix
