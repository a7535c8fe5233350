// Runs a built program for the tools' tests: given arguments and the bytes of its standard input
// (or none: /dev/null), yields what it wrote to standard output and error and its exit status.
// Output goes through files, so a program that writes much can never block the test. Or starts
// one with its standard output on a descriptor of the test's, for tests that watch it run.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace curvix {

// The built curvix-render, as the build names it for the tests that run it.
#ifdef CURVIX_RENDER_PATH
inline const std::string kRender = CURVIX_RENDER_PATH;
#else
inline const std::string kRender;
#endif

// Where the program's standard input or output is instead of the runner's own (the input given,
// or a file read back): a path opened for it (a folder as input, /dev/full as output), or
// kClosedStream for none at all.
struct StreamSetup {
  const char* in = nullptr;
  const char* out = nullptr;
};
inline constexpr const char* kClosedStream = "(closed)";

struct RunResult {
  std::string out;
  std::string err;
  int exitCode = -1;  // -1 when the program did not exit normally
};

namespace run_program_detail {

inline std::string scratchFile(const std::string& contents) {
  char name[] = "/tmp/curvix-tools-test-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) std::abort();
  std::size_t written = 0;
  while (written < contents.size()) {
    const ssize_t n = write(fd, contents.data() + written, contents.size() - written);
    if (n <= 0) std::abort();
    written += static_cast<std::size_t>(n);
  }
  close(fd);
  return name;
}

inline std::string slurp(const std::string& path) {
  std::string contents;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) contents.append(buffer, got);
    std::fclose(file);
  }
  return contents;
}

inline void setUpStream(posix_spawn_file_actions_t& actions, int fd, const char* path, int flags) {
  if (path == kClosedStream) {
    posix_spawn_file_actions_addclose(&actions, fd);
  } else {
    posix_spawn_file_actions_addopen(&actions, fd, path, flags, 0);
  }
}

// Every signal the tests send or provoke has its default action in the program, whatever the
// test program has set for it, so that a program that would die of one does.
inline void defaultSignals(posix_spawnattr_t& attributes) {
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
}

inline std::vector<char*> argumentVector(const std::string& program,
                                         const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

}  // namespace run_program_detail

// Starts the program and returns at once, 0 when it could not be started: standard input is
// /dev/null, standard output the descriptor `out` (a pipe's end, say), standard error the file at
// `errPath`, created when missing.
inline pid_t startProgram(const std::string& program, const std::vector<std::string>& args, int out,
                          const std::string& errPath) {
  using namespace run_program_detail;
  std::vector<char*> argv = argumentVector(program, args);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  defaultSignals(attributes);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ) != 0) pid = 0;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

inline RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                            const std::string* input = nullptr, const StreamSetup& streams = {}) {
  using namespace run_program_detail;
  const std::string inPath = input != nullptr ? scratchFile(*input) : "/dev/null";
  const std::string outPath = scratchFile("");
  const std::string errPath = scratchFile("");

  std::vector<char*> argv = argumentVector(program, args);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  setUpStream(actions, 0, streams.in ? streams.in : inPath.c_str(), O_RDONLY);
  setUpStream(actions, 1, streams.out ? streams.out : outPath.c_str(), O_WRONLY | O_TRUNC);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_TRUNC, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  defaultSignals(attributes);
  pid_t pid = 0;
  RunResult result;
  if (posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  result.out = slurp(outPath);
  result.err = slurp(errPath);
  if (input != nullptr) unlink(inPath.c_str());
  unlink(outPath.c_str());
  unlink(errPath.c_str());
  return result;
}

}  // namespace curvix
