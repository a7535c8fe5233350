// Runs the built curvix-render on tables of cases: exit codes and messages, the size of the PNG
// written (or that none is), and trace lines at the device coordinates the panel and world
// arithmetic gives for the client size.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "run_program.h"
#include "tests/device_node.h"
#include "tests/fifo_writers.h"

namespace curvix {

namespace {

using ToolRun = RunResult;
using run_program_detail::slurp;

bool exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// A folder of its own for each test, removed with everything in it afterwards.
class RenderTool : public testing::Test {
 protected:
  void SetUp() override {
    if (kRender.empty()) GTEST_SKIP() << "curvix-render is not built (no Qt)";
    char name[] = "/tmp/curvix-render-test-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override {
    if (!dir_.empty()) std::system(("rm -rf '" + dir_ + "'").c_str());
  }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  ToolRun render(const std::vector<std::string>& args) { return runProgram(kRender, args); }

  std::string dir_;
};

// Width and height from a PNG's header, or -1, -1 when the bytes are no PNG.
struct PngSize {
  int width = -1, height = -1;
};
PngSize pngSize(const std::string& bytes) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0) {
    return {};
  }
  auto be32 = [&](std::size_t at) {
    int v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

// Arguments before the output file, what must follow, and the image expected (0 x 0: none).
struct ExitCase {
  std::vector<std::string> args;
  int exitCode;
  std::string errPart;  // part of the message on standard error; "" for none at all
  int width, height;
};

const std::string kLongValue112(112, '1');

const std::vector<ExitCase> kExitCases = {
    {{}, 0, "", 640, 480},
    {{"--size", "800x600"}, 0, "", 800, 600},
    {{"--size=320x200"}, 0, "", 320, 200},
    {{"--size", "1x1"}, 0, "", 1, 1},
    {{"--size", "16384x1"}, 0, "", 16384, 1},
    {{"--size", "1x16384"}, 0, "", 1, 16384},
    {{"--size", "16385x1"}, 2, "bad size \"16385x1\"", 0, 0},
    {{"--size", "1x16385"}, 2, "bad size", 0, 0},
    {{"--size", "0x480"}, 2, "bad size \"0x480\"", 0, 0},
    {{"--size", "640x0"}, 2, "bad size", 0, 0},
    {{"--size", "-640x480"}, 2, "bad size", 0, 0},
    {{"--size", "640x-480"}, 2, "bad size", 0, 0},
    {{"--size", "+640x480"}, 2, "bad size", 0, 0},
    {{"--size", "640x"}, 2, "bad size", 0, 0},
    {{"--size", "x480"}, 2, "bad size", 0, 0},
    {{"--size", "640*480"}, 2, "bad size", 0, 0},
    {{"--size", "640x480x2"}, 2, "bad size", 0, 0},
    {{"--size", "640 x480"}, 2, "bad size", 0, 0},
    {{"--size", "99999999999x480"}, 2, "bad size", 0, 0},
    {{"--size", ""}, 2, "bad size", 0, 0},
    {{"--mouse", "639,479"}, 0, "", 640, 480},
    {{"--mouse", "0,0"}, 0, "", 640, 480},
    {{"--mouse", "640,479"}, 2, "bad mouse position \"640,479\"", 0, 0},
    {{"--mouse", "639,480"}, 2, "bad mouse position", 0, 0},
    {{"--mouse", "-1,10"}, 2, "bad mouse position", 0, 0},
    {{"--mouse", "10,-1"}, 2, "bad mouse position", 0, 0},
    {{"--mouse", "10"}, 2, "bad mouse position", 0, 0},
    {{"--mouse", "10;20"}, 2, "bad mouse position", 0, 0},
    {{"--mouse", "1,2,3"}, 2, "bad mouse position", 0, 0},
    // The client area the mouse must lie in is the one given, wherever --size stands.
    {{"--mouse", "700,500", "--size", "800x600"}, 0, "", 800, 600},
    {{"--size", "100x100", "--mouse", "100,50"}, 2, "bad mouse position", 0, 0},
    {{"--fdata", "nf=3", "--fdata", "y1=x*x", "--gdata", "x0=-5"}, 0, "", 640, 480},
    {{"--fdata", "title=x"}, 2, "unknown fdata row \"title\"", 0, 0},
    {{"--gdata", "nf=3"}, 2, "unknown gdata row \"nf\"", 0, 0},
    {{"--fdata", "y9=1"}, 2, "unknown fdata row \"y9\"", 0, 0},
    // The name is the row's name, blanks around it allowed; headers are no rows to set.
    {{"--fdata", "y1  =x"}, 0, "", 640, 480},
    {{"--fdata", "y1 = x", "--gdata", " n = 40 "}, 0, "", 640, 480},
    {{"--fdata", "y 1=x"}, 2, "unknown fdata row \"y 1\"", 0, 0},
    {{"--fdata", "fdata=3"}, 2, "unknown fdata row", 0, 0},
    {{"--gdata", "=3"}, 2, "unknown gdata row \"\"", 0, 0},
    {{"--fdata", "y1"}, 2, "bad fdata setting \"y1\": expected NAME=VALUE", 0, 0},
    // A number row's value must be its number alone.
    {{"--gdata", "y0=abc"},
     2,
     "bad value of gdata row \"y0\": \"abc\" is not a number (it would be read as 0)",
     0,
     0},
    {{"--gdata", "n=1e3"}, 2, "\"1e3\" is not a whole number (it would be read as 1)", 0, 0},
    {{"--fdata", "nf=2.5"}, 2, "bad value of fdata row \"nf\"", 0, 0},
    // A value must fit the row's line: 119 characters less the padded name and " = ".
    {{"--fdata", "a=" + kLongValue112}, 0, "", 640, 480},
    {{"--fdata", "a=" + kLongValue112 + "1"}, 2, "is too long: at most 112 characters", 0, 0},
    {{"--gdata", "title=" + std::string(107, 't')}, 0, "", 640, 480},
    {{"--gdata", "title=" + std::string(108, 't')}, 2, "at most 107 characters", 0, 0},
    // n is at most 10^9, wherever it comes from; with no graph the largest n plots at once.
    {{"--fdata", "nf=0", "--gdata", "n=1000000000"}, 0, "", 640, 480},
    {{"--gdata", "n=1000000001"},
     2,
     "bad n \"1000000001\": at most 1000000000 steps a graph",
     0,
     0},
    {{"--gdata", "n=2147483648"}, 2, "bad n \"2147483648\"", 0, 0},
    // Messages quote at most 60 bytes of what was given, with controls and bytes above 126
    // escaped.
    {{"--fdata", "\x1b[31mred\r=1"}, 2, "unknown fdata row \"\\x1b[31mred\\r\" (rows: ", 0, 0},
    {{"--size", std::string(61, '9')}, 2, "bad size \"" + std::string(60, '9') + "...\":", 0, 0},
    {{"--colour"}, 2, "unknown option \"--colour\"", 0, 0},
    {{"-s", "640x480"}, 2, "unknown option \"-s\"", 0, 0},
    {{"--fdata"}, 2, "", 0, 0},  // the output name is taken as the value: no output is left
    {{"extra.png"}, 2, "more than one output file", 0, 0},
};

TEST_F(RenderTool, ExitCodesMessagesAndImageSize) {
  for (const ExitCase& c : kExitCases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a.substr(0, 30) + " ";
    SCOPED_TRACE(shown);
    const std::string out = path("out.png");
    unlink(out.c_str());
    unlink(path("extra.png").c_str());
    std::vector<std::string> args = c.args;
    args.push_back(out);
    const ToolRun run = render(args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.out, "");
    if (c.exitCode == 0) {
      EXPECT_EQ(run.err, "");
      const PngSize size = pngSize(slurp(out));
      EXPECT_EQ(size.width, c.width);
      EXPECT_EQ(size.height, c.height);
    } else {
      EXPECT_EQ(run.err.rfind("curvix-render: ", 0), 0u) << run.err;
      EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
      EXPECT_FALSE(exists(out));
      EXPECT_FALSE(exists(path("extra.png")));
    }
  }
}

// Errors in the shape of the command line are followed by the usage text; errors in a value
// are one line alone.
TEST_F(RenderTool, UsageTextForHelpAndBadUsageOnly) {
  const ToolRun help = render({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("Usage: curvix-render ", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");

  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{}, {"--bogus", "a.png"}, {"--size"}, {"a", "b"}}) {
    const ToolRun run = render(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("\nUsage: curvix-render "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.find("\n\nUsage")) << "one line before the usage";
  }

  const ToolRun bad = render({"--size", "0x1", path("a.png")});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(bad.err, "curvix-render: bad size \"0x1\": expected WxH, each from 1 to 16384\n");
}

TEST_F(RenderTool, UnwritableOutputLeavesNothing) {
  mkdir(path("sub").c_str(), 0700);
  const std::vector<std::string> outputs = {path("missing/out.png"), path("sub"), ""};
  for (const std::string& out : outputs) {
    SCOPED_TRACE(out);
    const ToolRun run = render({"--trace", out});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "") << "no trace without an image";
    EXPECT_EQ(run.err.rfind("curvix-render: ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  EXPECT_FALSE(exists(path("missing")));
  // Nothing was left beside the folder that was named as the output either.
  EXPECT_EQ(std::system(("test -z \"$(ls -A '" + dir_ + "' | grep -v '^sub$')\"").c_str()), 0);
}

// The start of each format's file, to tell that a picture arrived whole enough to be one.
const char* signatureOf(const std::string& format) {
  return format == "png" ? "\x89PNG" : format == "svg" ? "<?xml" : "%PDF-";
}
const char* const kFormats[] = {"png", "svg", "pdf"};

mode_t modeOf(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

void putFile(const std::string& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

// The names in a folder, sorted, each followed by a blank: a leftover temporary file shows here.
std::string listing(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    closedir(dir);
  }
  std::string shown;
  for (const std::string& name : names) shown += name + " ";
  return shown;
}

// Outputs that cannot be written, in every format: one line naming the output and the reason,
// no trace, and nothing left behind, not even a temporary file.
TEST_F(RenderTool, UnwritableTargetIsOneLineAndNoTrace) {
  mkdir(path("folder").c_str(), 0755);
  symlink(path("gone/later").c_str(), path("dangling").c_str());
  putFile(path("read-only"), "old");
  chmod(path("read-only").c_str(), 0444);
  struct TargetCase {
    std::string output;
    std::string reason;
  };
  std::vector<TargetCase> cases = {
      {path("folder"), "Is a directory"},
      {path("missing/out"), "No such file or directory"},
      {path("dangling"), "No such file or directory"},  // its target's folder is missing
  };
  // Root may write any file; anyone else may not write a 0444 one, though the folder would let
  // it be replaced.
  if (geteuid() != 0) cases.push_back({path("read-only"), "Permission denied"});
  for (const char* format : kFormats) {
    for (const TargetCase& c : cases) {
      SCOPED_TRACE(c.output + " as " + format);
      const ToolRun run = render({"--trace", "--format", format, c.output});
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_EQ(run.out, "") << "no trace for a picture that cannot be kept";
      EXPECT_EQ(run.err, "curvix-render: cannot write \"" + c.output + "\": " + c.reason + "\n");
    }
  }
  EXPECT_EQ(slurp(path("read-only")), "old");
  EXPECT_EQ(listing(dir_), "dangling folder read-only ");
  EXPECT_EQ(listing(path("folder")), "");
}

// A FIFO gets the picture down the pipe, read by a thread here, and stays a FIFO.
TEST_F(RenderTool, FifoIsWrittenNotReplaced) {
  const std::string fifo = path("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const char* format : kFormats) {
    SCOPED_TRACE(format);
    std::string received;
    std::atomic<bool> read{false};
    std::thread reader([&] {
      received = slurp(fifo);
      read = true;
    });
    const ToolRun run = render({"--format", format, fifo});
    // Should the run fail before it opens the FIFO, a writer that closes at once ends the read,
    // once the reader has the FIFO open.
    while (!read) {
      if (const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) {
        close(fd);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    reader.join();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(received.rfind(signatureOf(format), 0), 0u);
    EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
  }
  EXPECT_EQ(listing(dir_), "pipe ");
}

// Device nodes made here for the null and the full device: the one takes the picture, the other
// reports its failure, and both stay the devices they were. /dev itself is never a target.
TEST_F(RenderTool, DeviceNodeIsWrittenNotReplaced) {
  const std::string sink = path("sink.png");
  const std::string full = path("full.png");
  for (const std::string& why : {makeDeviceNode(sink, kNullMajor, kNullMinor),
                                 makeDeviceNode(full, kFullMajor, kFullMinor)}) {
    if (!why.empty()) GTEST_SKIP() << why;
  }
  for (const char* format : kFormats) {
    SCOPED_TRACE(format);
    const ToolRun written = render({"--trace", "--format", format, sink});
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.err, "");
    EXPECT_NE(written.out.find("Rectangle 64 91 480 384\n"), std::string::npos);
    const ToolRun failed = render({"--format", format, full});
    EXPECT_EQ(failed.exitCode, 2);
    EXPECT_EQ(failed.err,
              "curvix-render: cannot write \"" + full + "\": No space left on device\n");
    for (const std::string& node : {sink, full}) {
      struct stat info;
      ASSERT_EQ(lstat(node.c_str(), &info), 0);
      EXPECT_TRUE(S_ISCHR(info.st_mode)) << node;
      EXPECT_EQ(info.st_rdev,
                node == sink ? makedev(kNullMajor, kNullMinor) : makedev(kFullMajor, kFullMinor))
          << node;
    }
  }
  EXPECT_EQ(listing(dir_), "full.png sink.png ");
}

// A read-only file: root may replace it, and it comes back read-only; anyone else is refused and
// the file stays as it was.
TEST_F(RenderTool, ReadOnlyFileKeepsItsBitsOrIsRefused) {
  for (const char* format : kFormats) {
    SCOPED_TRACE(format);
    const std::string out = path(std::string("plot.") + format);
    putFile(out, "old");
    ASSERT_EQ(chmod(out.c_str(), 0444), 0);
    const ToolRun run = render({out});
    if (geteuid() == 0) {
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(slurp(out).rfind(signatureOf(format), 0), 0u);
    } else {
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_EQ(run.err, "curvix-render: cannot write \"" + out + "\": Permission denied\n");
      EXPECT_EQ(slurp(out), "old");
    }
    EXPECT_EQ(modeOf(out) & 07777, 0444u);
  }
  EXPECT_EQ(listing(dir_), "plot.pdf plot.png plot.svg ");
}

// A symbolic link is followed: its target gets the picture, keeping its bits, or is created when
// it does not exist yet; the link stays a link.
TEST_F(RenderTool, SymbolicLinksAreFollowed) {
  ASSERT_EQ(mkdir(path("real").c_str(), 0755), 0);
  for (const char* format : kFormats) {
    SCOPED_TRACE(format);
    const std::string target = path("real/plot.") + format;
    const std::string later = path("real/later.") + format;
    putFile(target, "old");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    const std::string link = path("link.") + format;
    const std::string dangling = path("dangling.") + format;
    ASSERT_EQ(symlink(("real/plot." + std::string(format)).c_str(), link.c_str()), 0);
    ASSERT_EQ(symlink(later.c_str(), dangling.c_str()), 0);
    for (const std::string& out : {link, dangling}) {
      const ToolRun run = render({out});
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_TRUE(S_ISLNK(modeOf(out))) << out;
    }
    EXPECT_EQ(slurp(target).rfind(signatureOf(format), 0), 0u);
    EXPECT_EQ(modeOf(target) & 07777, 0640u);
    EXPECT_EQ(slurp(later).rfind(signatureOf(format), 0), 0u);
  }
  EXPECT_EQ(listing(path("real")), "later.pdf later.png later.svg plot.pdf plot.png plot.svg ");
}

// /dev/stdout names the open standard output, here a pipe, which has no path to make a file
// beside: the picture goes down it as with "-".
TEST_F(RenderTool, DevStdoutIsWrittenAsStandardOutput) {
  for (const char* format : {"png", "svg"}) {
    SCOPED_TRACE(format);
    const std::string piped = path("piped");
    const std::string status = path("status");
    const std::string command = "{ '" + kRender + "' --format " + format +
                                " /dev/stdout; echo $? > '" + status + "'; } | cat > '" + piped +
                                "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(slurp(status), "0\n");
    const ToolRun dash = render({"--format", format, "-"});
    const std::string received = slurp(piped);
    EXPECT_EQ(received.rfind(signatureOf(format), 0), 0u);
    EXPECT_TRUE(received == dash.out) << received.size() << " bytes, not " << dash.out.size();
  }
}

// A standard output that cannot take what goes to it fails the run with one line. With --trace,
// the picture is kept only after the whole trace went out: a failed trace leaves no new file and
// an earlier one as it was.
TEST_F(RenderTool, LostStandardOutputIsStatus2AndKeepsNoPicture) {
  const std::string noSpace = "No space left on device\n";
  const std::string closed = "Bad file descriptor\n";
  const std::string trace = "curvix-render: cannot write the trace to standard output: ";
  const std::string picture = "curvix-render: cannot write to standard output: ";
  struct LossCase {
    std::vector<std::string> args;
    std::string output;  // the file named, "" for none
    const char* stdoutPath;
    std::string err;
  };
  const LossCase cases[] = {
      {{"--trace"}, "out.png", "/dev/full", trace + noSpace},
      {{"--trace"}, "out.png", kClosedStream, trace + closed},
      {{"--trace"}, "out.svg", "/dev/full", trace + noSpace},
      {{"--trace", "--mouse", "300,200"}, "out.pdf", kClosedStream, trace + closed},
      {{"--trace", "--gdata", "n=200000"}, "out.png", "/dev/full", trace + noSpace},
      {{"--format", "png", "-"}, "", "/dev/full", picture + noSpace},
      {{"--format", "pdf", "-"}, "", kClosedStream, picture + closed},
      {{"--help"}, "", "/dev/full", picture + noSpace},
      {{"--version"}, "", kClosedStream, picture + closed},
  };
  for (const LossCase& c : cases) {
    for (const bool earlier : {false, true}) {
      SCOPED_TRACE(c.args[0] + " " + c.output + (earlier ? " over an earlier file" : ""));
      std::vector<std::string> args = c.args;
      const std::string out = c.output.empty() ? "" : path(c.output);
      if (!out.empty()) {
        args.push_back(out);
        unlink(out.c_str());
        if (earlier) putFile(out, "earlier");
      }
      const ToolRun run = runProgram(kRender, args, nullptr, {nullptr, c.stdoutPath});
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_EQ(run.err, c.err);
      if (out.empty()) continue;
      if (earlier) {
        EXPECT_EQ(slurp(out), "earlier");
      } else {
        EXPECT_FALSE(exists(out));
      }
    }
  }
  // Without --trace nothing goes to standard output, so a closed one is no fault.
  const ToolRun quiet = runProgram(kRender, {path("quiet.png")}, nullptr, {nullptr, kClosedStream});
  EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
  EXPECT_EQ(slurp(path("quiet.png")).rfind("\x89PNG", 0), 0u);
  EXPECT_EQ(listing(dir_), "out.pdf out.png out.svg quiet.png ");
}

// The trace lines that must be present for the arguments (before the output file).
struct TraceCase {
  std::vector<std::string> args;
  std::vector<std::string> present;
  std::vector<std::string> absent;
};

// 640 x 480, nf 1: graph panel 10..75 across and 20..81 up, so left trunc(64.0) = 64, right
// trunc(480.0) = 480, top trunc(19 * 4.8) = trunc(91.2) = 91, bottom trunc(80 * 4.8) = 384;
// parameter panel 77..98 and 20..66: 492 (492.8), 627 (627.2), 163 (163.2), 384; legend 10..75
// and 83..90: top 48, bottom trunc(81.6) = 81; read-out 77..98 and 68..90: 492, 48, 627,
// trunc(153.6) = 153. The world -2..2 on 293 pixels gives yScale 73.25, so y = 0 is at
// trunc(384 - 2 * 73.25 + 0.5) = 238; x 0..10 on 416 pixels gives xScale 41.6.
const std::vector<TraceCase> kTraceCases = {
    {{},
     {"Font \"Times New Roman\" -13 ", "FillRgn 0 0 640 480 5\n", "Rectangle 64 91 480 384\n",
      "MoveTo 64 238\nLineTo 480 238\n", "Rectangle 492 163 627 384\n", "Rectangle 64 48 480 81\n",
      "\"y1   = sin(a*x)\"\n", "\"a    = 1\"\n", "\"e    = 1\"\n", "Pen 13\n"},
     {"Rectangle 492 48 627 153\n", "\"y2   ", "MoveTo 64 384\nLineTo 64 91\n"}},
    // 800 x 600 with nf 3: k = 75, g = 10. Graph panel 80, trunc(25 * 6) = 150, 600, 480;
    // parameter panel 77..98 and 20..65: 616, 210, 784, 480; legend 77..90 up: 80, 60, 600, 138.
    {{"--size", "800x600", "--fdata", "nf=3"},
     {"Rectangle 80 150 600 480\n", "Rectangle 616 210 784 480\n", "Rectangle 80 60 600 138\n",
      "\"y2   = sin(2*x)\"\n", "\"y3   = sin(3*x)\"\n", "Pen 13\n", "Pen 1\n"},
     {"\"y4   "}},
    // x from -5: xScale 416 / 15, so x = 0 is at trunc(5 * 27.7333 + 64 + 0.5) = 203, and the y
    // axis runs from the bottom edge (384) up to trunc(384 - 4 * 73.25 + 0.5) = 91.
    {{"--gdata", "x0=-5"}, {"MoveTo 203 384\nLineTo 203 91\n", "TextOut "}, {}},
    // Mouse at 272, 238: x = (272 - 64) / 41.6 = 5, Y = -2 + 146 / 73.25 = -0.00683.
    {{"--mouse", "272,238"},
     {"Rectangle 492 48 627 153\n", "\"x = 5.00000\"\n", "\"Y = -0.00683\"\n",
      "\"f1(x) = -0.95892\"\n", "\"f1'(x) = 0.28366\"\n", "\"f1\\\"(x) = 0.95892\"\n"},
     {}},
    // Beyond the graph panel the read-out clamps to the world window.
    {{"--mouse", "3,470"}, {"\"x = 0.00000\"\n", "\"Y = -2.00000\"\n"}, {}},
    // x 0..416 over 416 pixels: one unit per pixel, so the mouse at 65 reads x = 1.
    {{"--fdata", "y1=x*x", "--gdata", "x1=416", "--mouse", "65,300"},
     {"\"y1   = x*x\"\n", "\"x = 1.00000\"\n", "\"f1(x) = 1.00000\"\n", "\"f1'(x) = 2.00000\"\n",
      "\"f1\\\"(x) = 2.00000\"\n"},
     {}},
};

TEST_F(RenderTool, TraceHoldsTheArithmeticsCoordinates) {
  for (const TraceCase& c : kTraceCases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    std::vector<std::string> args = c.args;
    args.push_back("--trace");
    args.push_back(path("out.png"));
    const ToolRun run = render(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string trace = "\n" + run.out;
    // A piece starts a line, or, for a quoted text, ends one.
    auto found = [&](const std::string& piece) {
      return trace.find(piece[0] == '"' ? " " + piece : "\n" + piece) != std::string::npos;
    };
    for (const std::string& piece : c.present) EXPECT_TRUE(found(piece)) << piece;
    for (const std::string& piece : c.absent) EXPECT_FALSE(found(piece)) << piece;
  }
}

// The trace comes from the run that painted the image: with and without it the PNG is the same,
// and the read-out's panel is drawn last, over the full plot.
TEST_F(RenderTool, TraceAndImageComeFromOneRun) {
  const ToolRun plain = render({"--mouse", "300,200", path("plain.png")});
  const ToolRun traced = render({"--mouse", "300,200", "--trace", path("traced.png")});
  ASSERT_EQ(plain.exitCode, 0);
  ASSERT_EQ(traced.exitCode, 0);
  EXPECT_EQ(plain.out, "");
  EXPECT_EQ(slurp(path("plain.png")), slurp(path("traced.png")));
  EXPECT_GT(traced.out.size(), 1000u);
  EXPECT_EQ(traced.out.back(), '\n');
  EXPECT_LT(traced.out.find("Rectangle 64 91 480 384\n"),
            traced.out.find("Rectangle 492 48 627 153\n"));
  // 500 segments of the curve, after the one move that starts it: the trace is complete.
  const std::size_t curveStart = traced.out.find("Pen 13\n");
  ASSERT_NE(curveStart, std::string::npos);
  const std::size_t curveEnd = traced.out.find("Pen ", curveStart + 7);
  int lines = 0;
  for (std::size_t at = traced.out.find("\nLineTo ", curveStart); at < curveEnd;
       at = traced.out.find("\nLineTo ", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 500);
}

// --exact draws the curves as Plot > Exact curves does. The step x > 5 ? 1 : 0 at 640 x 480 has
// y = 1 at row 164 and y = 0 at row 238: the sampled curve joins them with a line up the panel,
// the exact one draws two pieces and nothing between them. Without --exact nothing changes,
// whatever the windowed program keeps for its menu.
TEST_F(RenderTool, ExactDrawsNoWallAtAJump) {
  auto curve = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"--fdata", "y1=x > 5 ? 1 : 0", "--trace"});
    args.push_back(path("step.png"));
    const ToolRun run = render(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::size_t start = run.out.find("Pen 13\n");
    return run.out.substr(start, run.out.find("Pen ", start + 7) - start);
  };
  // The rows a curve's points are at, in order.
  auto rows = [](const std::string& curve) {
    std::vector<int> found;
    for (std::size_t at = curve.find('\n'); at + 1 < curve.size(); at = curve.find('\n', at + 1)) {
      int x = 0, y = 0;
      if (std::sscanf(curve.c_str() + at + 1, "MoveTo %d %d", &x, &y) == 2 ||
          std::sscanf(curve.c_str() + at + 1, "LineTo %d %d", &x, &y) == 2) {
        found.push_back(y);
      }
    }
    return found;
  };
  const std::string sampled = curve({});
  EXPECT_NE(sampled.find("MoveTo 64 238\n"), std::string::npos) << sampled;
  EXPECT_NE(sampled.find("LineTo 272 238\nLineTo 273 164\n"), std::string::npos)
      << "the wall, from x = 5 to 5.02";
  const std::string exact = curve({"--exact"});
  ASSERT_FALSE(rows(exact).empty());
  for (const int row : rows(exact)) EXPECT_TRUE(row == 164 || row == 238) << row;
  EXPECT_EQ(curve({}), sampled);
}

// An earlier image at the output's path is replaced whole.
TEST_F(RenderTool, ReplacesAnExistingOutput) {
  const std::string out = path("out.png");
  {
    FILE* file = std::fopen(out.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(std::string(1000000, 'z').c_str(), file);
    std::fclose(file);
  }
  const ToolRun run = render({"--size", "50x40", out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string bytes = slurp(out);
  EXPECT_EQ(pngSize(bytes).width, 50);
  EXPECT_EQ(pngSize(bytes).height, 40);
  EXPECT_EQ(bytes.find("zzzz"), std::string::npos);
}

// A formula nested deeper than the parser's stack says so on standard error once for each sample
// it spoils, with the place in the statement text where the parser ran out, and still plots.
TEST_F(RenderTool, ParserOverflowIsOneLinePerSample) {
  const std::string deep = std::string(40, '(') + "x" + std::string(40, ')');
  const ToolRun run = render({"--gdata", "n=2", "--fdata", "y1=" + deep, path("deep.png")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string expected;
  for (int sample = 0; sample < 3; ++sample) {
    expected += "\nParser stack overflow, line 1, column 107\n";
  }
  EXPECT_EQ(run.err, expected);
}

// A sheet file gives the plot its rows, and --fdata and --gdata change them after it, wherever
// they stand on the line: the same plot as with the rows given one by one.
TEST_F(RenderTool, SheetFileGivesTheRowsBeforeTheSettings) {
  const std::string sheets = path("plot.curvix");
  {
    std::ofstream file(sheets, std::ios::binary);
    file << "# curvix sheets 1\n[fdata]\nnf = 2\ny1 = x*x\ny2 = 1/x\n[gdata]\nx0 = -5\n"
            "title = Squares\n";
  }
  const ToolRun direct =
      render({"--fdata", "nf=2", "--fdata", "y1=x*x", "--fdata", "y2=-x", "--gdata", "x0=-5",
              "--gdata", "title=Squares", "--trace", path("direct.png")});
  const ToolRun fromFile =
      render({"--fdata", "y2=-x", "--sheets", sheets, "--trace", path("file.png")});
  ASSERT_EQ(direct.exitCode, 0) << direct.err;
  ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err;
  EXPECT_NE(fromFile.out.find(" \"Squares\"\n"), std::string::npos);
  EXPECT_EQ(fromFile.out, direct.out);
  EXPECT_EQ(slurp(path("file.png")), slurp(path("direct.png")));

  // Settings written as the file's rows are, with blanks around the names, give the same plot.
  const ToolRun spaced =
      render({"--fdata", "nf = 2", "--fdata", " y1 = x*x", "--fdata", "y2\t= -x", "--gdata",
              "x0 = -5", "--gdata", "title = Squares", "--trace", path("spaced.png")});
  ASSERT_EQ(spaced.exitCode, 0) << spaced.err;
  EXPECT_EQ(spaced.out, direct.out);
}

TEST_F(RenderTool, BadSheetFileExitsWithItsMessage) {
  const std::string bad = path("bad.curvix");
  {
    std::ofstream file(bad, std::ios::binary);
    file << "# curvix sheets 1\n[fdata]\nnf = 2\n\nz1 = 3\n";
  }
  struct SheetsCase {
    std::vector<std::string> args;
    std::string err;
  };
  const std::string huge = path("huge.curvix");
  {
    std::ofstream file(huge, std::ios::binary);
    file << "# curvix sheets 1\n[gdata]\nn = 1000000001\n";
  }
  const std::string fifo = path("fifo.curvix");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const FifoWriters writers(fifo);
  const SheetsCase cases[] = {
      {{"--sheets", bad}, "curvix-render: " + bad + ":5: unknown row \"z1\"\n"},
      {{"--sheets", huge},
       "curvix-render: bad n \"1000000001\": at most 1000000000 steps a graph\n"},
      {{"--sheets", huge, "--gdata", "n=1000000000", "--fdata", "nf=0"}, ""},
      // A FIFO would wait for a writer: it is refused before it is opened.
      {{"--sheets", fifo}, "curvix-render: " + fifo + ": not a regular file\n"},
      {{"--sheets=" + path("none.curvix")},
       "curvix-render: " + path("none.curvix") + ": cannot read: No such file or directory\n"},
      {{"--sheets", ""}, "curvix-render: the sheet file name is empty\n"},
  };
  for (const SheetsCase& c : cases) {
    SCOPED_TRACE(c.err);
    std::vector<std::string> args = c.args;
    args.push_back(path("out.png"));
    const ToolRun run = render(args);
    EXPECT_EQ(run.exitCode, c.err.empty() ? 0 : 2);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(exists(path("out.png")), c.err.empty());
    unlink(path("out.png").c_str());
  }
  const ToolRun twice = render({"--sheets", bad, "--sheets", bad, path("out.png")});
  EXPECT_EQ(twice.exitCode, 2);
  EXPECT_EQ(twice.err.rfind("curvix-render: --sheets given more than once\n\nUsage:", 0), 0u);
}

// Starts curvix-render with standard error going to `errPath` (a file or a terminal) and returns
// at once; 0 when it could not be started.
pid_t startRender(const std::vector<std::string>& args, const std::string& errPath) {
  std::vector<std::string> all = {kRender};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_RDWR | O_CREAT, 0600);
  pid_t pid = 0;
  if (posix_spawn(&pid, kRender.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The picture's format by the output name's extension in any case, or by --format whatever the
// name; a name that tells none is an error.
TEST_F(RenderTool, FormatByExtensionOrOption) {
  struct FormatCase {
    std::vector<std::string> args;  // before the output
    std::string output;
    int exitCode;
    std::string start;  // the file's first bytes, or part of the message
  };
  const std::vector<FormatCase> cases = {
      {{}, "out.png", 0, "\x89PNG"},
      {{}, "out.SVG", 0, "<?xml"},
      {{}, "out.Pdf", 0, "%PDF-"},
      {{"--format", "svg"}, "out.png", 0, "<?xml"},
      {{"--format=PDF"}, "out.x", 0, "%PDF-"},
      {{"--format", "png"}, "out", 0, "\x89PNG"},
      {{}, "out.jpg", 2, "cannot tell the format of \"" + path("out.jpg") + "\""},
      {{}, "out", 2, "name it .png, .svg or .pdf, or give --format"},
      {{}, "out.png.", 2, "cannot tell the format"},
      {{"--format", "gif"}, "out.png", 2, "bad format \"gif\": expected png, svg or pdf"},
      {{"--format", ""}, "out.png", 2, "bad format \"\""},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.output + " " + (c.args.empty() ? "" : c.args[0]));
    const std::string out = path(c.output);
    std::vector<std::string> args = c.args;
    args.push_back(out);
    const ToolRun run = render(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    if (c.exitCode == 0) {
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(slurp(out).rfind(c.start, 0), 0u);
      unlink(out.c_str());
    } else {
      EXPECT_NE(run.err.find(c.start), std::string::npos) << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      EXPECT_FALSE(exists(out));
    }
  }
}

TEST_F(RenderTool, DashWritesThePictureToStandardOutput) {
  for (const char* format : {"png", "svg", "pdf"}) {
    SCOPED_TRACE(format);
    const ToolRun piped = render({"--size", "320x200", "--format", format, "-"});
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.err, "");
    const std::string file = path(std::string("plot.") + format);
    ASSERT_EQ(render({"--size", "320x200", file}).exitCode, 0);
    if (std::string(format) == "pdf") {
      // A PDF holds the time it was made; the rest is the same.
      EXPECT_EQ(piped.out.size(), slurp(file).size());
      EXPECT_EQ(piped.out.rfind("%PDF-", 0), 0u);
    } else {
      EXPECT_EQ(piped.out, slurp(file));
    }
  }
  EXPECT_FALSE(exists("-"));

  const ToolRun unnamed = render({"-"});
  EXPECT_EQ(unnamed.exitCode, 2);
  EXPECT_EQ(
      unnamed.err.rfind("curvix-render: writing to standard output (\"-\") needs --format", 0), 0u)
      << unnamed.err;
  EXPECT_NE(unnamed.err.find("\nUsage: "), std::string::npos);
  const ToolRun traced = render({"--trace", "--format", "svg", "-"});
  EXPECT_EQ(traced.exitCode, 2);
  EXPECT_EQ(traced.out, "");
  EXPECT_NE(traced.err.find("--trace cannot be used"), std::string::npos) << traced.err;
}

// A plot of 10^8 samples runs for a minute or more; an interrupt stops it at once and leaves no
// file, not even a temporary one beside the output.
TEST_F(RenderTool, InterruptStopsWithoutLeavingAFile) {
  const std::string out = path("long.png");
  const std::string errPath = path("err.txt");
  const pid_t pid = startRender({"--gdata", "n=100000000", out}, errPath);
  ASSERT_GT(pid, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  const auto sent = std::chrono::steady_clock::now();
  kill(pid, SIGINT);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - sent > std::chrono::seconds(30)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "still running 30 s after the interrupt";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal instead of stopping";
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_EQ(slurp(errPath), "curvix-render: interrupted; nothing was written\n");
  unlink(errPath.c_str());
  EXPECT_FALSE(exists(out));
  EXPECT_EQ(std::system(("test -z \"$(ls -A '" + dir_ + "')\"").c_str()), 0);
}

// Progress shows only on a terminal: through a pseudo-terminal a plot of 5 x 10^6 samples shows
// its percentage, rewritten in place and erased at the end; into a file it shows nothing.
TEST_F(RenderTool, ProgressOnATerminalOnly) {
  const std::vector<std::string> longPlot = {"--gdata", "n=5000000", path("long.png")};
  const ToolRun quiet = render(longPlot);
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.err, "");

  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) GTEST_SKIP() << "no pseudo-terminals here";
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const pid_t pid = startRender(longPlot, ptsname(master));
  ASSERT_GT(pid, 0);
  std::string shown;
  int status = 0;
  bool ended = false;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 100) > 0) {
      char buffer[4096];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n > 0) {
        shown.append(buffer, std::size_t(n));
        continue;
      }
    }
    if (ended) break;
    ended = waitpid(pid, &status, WNOHANG) == pid;
  }
  close(master);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(shown.find("\rcurvix-render: plotting "), std::string::npos) << shown;
  EXPECT_NE(shown.find("%"), std::string::npos);
  EXPECT_EQ(shown.find('\n'), std::string::npos) << "one line, rewritten";
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), '\r') << "erased at the end";
}

}  // namespace

}  // namespace curvix
