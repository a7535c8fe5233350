// Runs the built curvix-render and stops it with SIGINT, SIGTERM, SIGHUP or SIGKILL at known
// points: while its trace waits on a full pipe, and while the picture is being written (stopped
// there with SIGSTOP first); and gives it a pipe whose reader went away.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/scratch_folder.h"
#include "tests/tools/run_program.h"
#include "tests/write_watch.h"

namespace curvix {

namespace {

using run_program_detail::slurp;

bool exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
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

class RenderSignals : public testing::Test {
 protected:
  void SetUp() override {
    if (kRender.empty()) GTEST_SKIP() << "curvix-render is not built (no Qt)";
  }
  std::string path(const std::string& name) const { return scratch.at(name); }

  ScratchFolder scratch;
};

// Reads what is left in the pipe until its writer is gone.
void drain(int fd) {
  char buffer[65536];
  while (read(fd, buffer, sizeof buffer) > 0) {
  }
}

// A stop signal while the plot is drawn, here while the trace waits on a full pipe that nobody
// reads: the run ends with 128 and the signal's number and one line, and writes no picture.
TEST_F(RenderSignals, StopSignalWhilePlottingWritesNothing) {
  struct StopCase {
    int signal;
    int exitCode;
    std::string err;
  };
  const StopCase cases[] = {
      {SIGINT, 130, "curvix-render: interrupted; nothing was written\n"},
      {SIGTERM, 143, "curvix-render: terminated; nothing was written\n"},
      {SIGHUP, 129, "curvix-render: hung up; nothing was written\n"},
  };
  const std::string out = path("out.png");
  const std::string errPath = path("err.txt");
  for (const StopCase& c : cases) {
    SCOPED_TRACE(strsignal(c.signal));
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t pid =
        startProgram(kRender, {"--trace", "--gdata", "n=200000", out}, ends[1], errPath);
    close(ends[1]);
    ASSERT_GT(pid, 0);
    const int capacity = fcntl(ends[0], F_GETPIPE_SZ);
    int held = 0;
    while (ioctl(ends[0], FIONREAD, &held) == 0 && held < capacity) {
      int status = 0;
      ASSERT_NE(waitpid(pid, &status, WNOHANG), pid) << "ended before its trace filled the pipe";
      std::this_thread::yield();
    }
    kill(pid, c.signal);
    drain(ends[0]);
    close(ends[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal instead of stopping";
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
    EXPECT_EQ(slurp(errPath), c.err);
    EXPECT_FALSE(exists(out));
  }
}

// A stop signal while the picture is being written, caught with SIGSTOP before it is in place:
// the run ends with the signal's status and line, the earlier file stays as it was, and nothing
// else is left beside it. SIGKILL, which nothing can hold, leaves nothing either.
TEST_F(RenderSignals, StopSignalWhileWritingKeepsTheEarlierFile) {
  struct StopCase {
    int signal;
    int exitCode;  // -1: ended by the signal
    std::string err;
  };
  const StopCase cases[] = {
      {SIGINT, 130, "curvix-render: interrupted; nothing was written\n"},
      {SIGTERM, 143, "curvix-render: terminated; nothing was written\n"},
      {SIGHUP, 129, "curvix-render: hung up; nothing was written\n"},
      {SIGKILL, -1, ""},
  };
  const std::string folder = path("out");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::string out = folder + "/plot.svg";
  const std::string errPath = path("err.txt");
  const int sink = open("/dev/null", O_WRONLY);
  ASSERT_GE(sink, 0);
  for (const StopCase& c : cases) {
    SCOPED_TRACE(strsignal(c.signal));
    bool caught = false;
    int status = 0;
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
      putFile(out, "earlier");
      // About 3.6 MB of SVG.
      const pid_t pid = startProgram(kRender, {"--gdata", "n=300000", out}, sink, errPath);
      ASSERT_GT(pid, 0);
      caught = stopWhileWriting(pid, folder, out, "earlier");
      if (!caught) continue;
      kill(pid, c.signal);
      kill(pid, SIGCONT);
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
    }
    ASSERT_TRUE(caught) << "every write ended before it could be stopped";
    if (c.exitCode < 0) {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), c.signal);
    } else {
      ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal instead of stopping";
      EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
      EXPECT_EQ(slurp(errPath), c.err);
    }
    EXPECT_EQ(slurp(out), "earlier");
    EXPECT_EQ(listing(folder), "plot.svg ");
  }
  close(sink);
}

// A reader that went away before the run wrote to it: the write fails (EPIPE) instead of SIGPIPE
// ending the run without a word, and the run says so in one line, with status 2 and no picture.
TEST_F(RenderSignals, ClosedPipeIsAFailedWrite) {
  const std::string out = path("out.png");
  const std::string errPath = path("err.txt");
  const std::string broken = "Broken pipe\n";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--trace", out}, "curvix-render: cannot write the trace to standard output: " + broken},
      {{"--format", "png", "-"}, "curvix-render: cannot write to standard output: " + broken},
      {{"--help"}, "curvix-render: cannot write to standard output: " + broken},
  };
  for (const auto& [args, err] : cases) {
    SCOPED_TRACE(args[0]);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    const pid_t pid = startProgram(kRender, args, ends[1], errPath);
    close(ends[1]);
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(slurp(errPath), err);
    EXPECT_FALSE(exists(out));
  }
}

}  // namespace

}  // namespace curvix
