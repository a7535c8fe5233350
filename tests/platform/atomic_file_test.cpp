#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/device_node.h"
#include "tests/scratch_folder.h"
#include "tests/write_watch.h"

namespace curvix {

namespace {

class AtomicFile : public ::testing::Test {
 protected:
  std::string at(const char* name) const { return scratch.at(name); }
  static std::string contents(const std::string& path) { return fileContents(path); }
  static void put(const std::string& path, const std::string& text) { putFile(path, text); }
  static mode_t modeOf(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode : 0;
  }
  // The names in the folder: a leftover temporary file shows here.
  std::set<std::string> names() const {
    std::set<std::string> found;
    DIR* dir = opendir(folder.c_str());
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") found.insert(name);
    }
    closedir(dir);
    return found;
  }

  ScratchFolder scratch;
  const std::string& folder = scratch.path();
  std::string error;
};

TEST_F(AtomicFile, NewFileGetsTheBytesAndTheUmaskMode) {
  const mode_t old = umask(022);
  EXPECT_TRUE(writeFileAtomically(at("new.curvix").c_str(), "one\ntwo\n", error)) << error;
  umask(old);
  EXPECT_EQ(contents(at("new.curvix")), "one\ntwo\n");
  EXPECT_EQ(modeOf(at("new.curvix")) & 07777, 0644u);
  EXPECT_EQ(names(), std::set<std::string>{"new.curvix"});
}

// Root may write any file, a read-only one too, which comes back read-only.
TEST_F(AtomicFile, ReplacedFileKeepsItsPermissionBits) {
  std::vector<mode_t> modes = {0600u, 0640u, 0754u};
  if (geteuid() == 0) modes.push_back(0444u);
  for (mode_t mode : modes) {
    SCOPED_TRACE(mode);
    put(at("kept.curvix"), "old contents, longer than the new ones\n");
    chmod(at("kept.curvix").c_str(), mode);
    EXPECT_TRUE(writeFileAtomically(at("kept.curvix").c_str(), "new\n", error)) << error;
    EXPECT_EQ(contents(at("kept.curvix")), "new\n");
    EXPECT_EQ(modeOf(at("kept.curvix")) & 07777, mode);
    EXPECT_EQ(names(), std::set<std::string>{"kept.curvix"});
  }
}

TEST_F(AtomicFile, SymbolicLinksAreFollowed) {
  ASSERT_EQ(mkdir(at("real").c_str(), 0755), 0);
  put(at("real/target.curvix"), "old\n");
  chmod(at("real/target.curvix").c_str(), 0640);
  // A relative link to a relative link: each is read from the folder it lies in.
  ASSERT_EQ(symlink("real/target.curvix", at("middle").c_str()), 0);
  ASSERT_EQ(symlink("middle", at("link.curvix").c_str()), 0);
  EXPECT_TRUE(writeFileAtomically(at("link.curvix").c_str(), "through the link\n", error)) << error;
  EXPECT_EQ(contents(at("real/target.curvix")), "through the link\n");
  EXPECT_EQ(modeOf(at("real/target.curvix")) & 07777, 0640u);
  struct stat info;
  ASSERT_EQ(lstat(at("link.curvix").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));

  // A link whose target does not exist yet creates the target.
  ASSERT_EQ(symlink(at("real/later.curvix").c_str(), at("dangling").c_str()), 0);
  EXPECT_TRUE(writeFileAtomically(at("dangling").c_str(), "created\n", error)) << error;
  EXPECT_EQ(contents(at("real/later.curvix")), "created\n");
  ASSERT_EQ(lstat(at("dangling").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
}

TEST_F(AtomicFile, LinkLoopIsAFault) {
  ASSERT_EQ(symlink("b", at("a").c_str()), 0);
  ASSERT_EQ(symlink("a", at("b").c_str()), 0);
  EXPECT_FALSE(writeFileAtomically(at("a").c_str(), "x", error));
  EXPECT_EQ(error, at("a") + ": Too many levels of symbolic links");
}

// A FIFO is written into, not replaced: the reader at its other end gets the bytes.
TEST_F(AtomicFile, FifoIsWrittenDirectly) {
  ASSERT_EQ(mkfifo(at("pipe").c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = contents(at("pipe")); });
  EXPECT_TRUE(writeFileAtomically(at("pipe").c_str(), "down the pipe\n", error)) << error;
  reader.join();
  EXPECT_EQ(received, "down the pipe\n");
  struct stat info;
  ASSERT_EQ(lstat(at("pipe").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(names(), std::set<std::string>{"pipe"});
}

// A device is written directly too, and its failure is reported, also through a link. The node
// is made here for the null device, so that nothing the machine relies on is ever at stake.
TEST_F(AtomicFile, DeviceIsWrittenDirectly) {
  ASSERT_EQ(symlink("/dev/full", at("full").c_str()), 0);
  EXPECT_FALSE(writeFileAtomically(at("full").c_str(), "no room\n", error));
  EXPECT_EQ(error, at("full") + ": No space left on device");

  const std::string sink = at("sink");
  if (const std::string why = makeDeviceNode(sink, kNullMajor, kNullMinor); !why.empty()) {
    GTEST_SKIP() << why;
  }
  EXPECT_TRUE(writeFileAtomically(sink.c_str(), "gone\n", error)) << error;
  struct stat info;
  ASSERT_EQ(lstat(sink.c_str(), &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_EQ(info.st_rdev, makedev(kNullMajor, kNullMinor));
  EXPECT_EQ(names(), (std::set<std::string>{"full", "sink"}));
}

// Files named through /proc by a descriptor, as /dev/stdout names standard output: a pipe, which
// has no path to make a file beside, gets the bytes; a regular file is written from its start in
// place, the same file afterwards, as a shell's ">" would write it.
TEST_F(AtomicFile, OpenFileNamedThroughProcIsWrittenDirectly) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const std::string pipePath = "/proc/self/fd/" + std::to_string(pipeEnds[1]);
  EXPECT_TRUE(writeFileAtomically(pipePath.c_str(), "down the pipe\n", error)) << error;
  close(pipeEnds[1]);
  char received[64] = {};
  EXPECT_EQ(read(pipeEnds[0], received, sizeof received), 14);
  EXPECT_STREQ(received, "down the pipe\n");
  close(pipeEnds[0]);

  put(at("open.txt"), "old contents, longer than the new ones\n");
  const int fd = open(at("open.txt").c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  struct stat before, after;
  ASSERT_EQ(fstat(fd, &before), 0);
  const std::string filePath = "/proc/self/fd/" + std::to_string(fd);
  EXPECT_TRUE(writeFileAtomically(filePath.c_str(), "new\n", error)) << error;
  close(fd);
  ASSERT_EQ(stat(at("open.txt").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(contents(at("open.txt")), "new\n");
  EXPECT_EQ(names(), std::set<std::string>{"open.txt"});
}

// Runs `attempt` as a user other than root: in a child that gives root up when the test runs as
// root, here otherwise. True when it held.
template <typename Attempt>
bool holdsAsAUser(Attempt attempt) {
  if (geteuid() != 0) return attempt();
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
    _exit(dropped && attempt() ? 0 : 1);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A read-only file in a folder that would let it be replaced: a user who may not write the file
// is refused, and the file stays as it was. The check before a write says the same.
TEST_F(AtomicFile, ReadOnlyFileIsRefusedToAUserWhoMayNotWriteIt) {
  const std::string path = at("read-only.curvix");
  put(path, "old\n");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  const std::string expected = path + ": Permission denied";
  EXPECT_TRUE(holdsAsAUser([&] {
    std::string checked, written;
    return !checkFileWritable(path.c_str(), checked) && checked == expected &&
           !writeFileAtomically(path.c_str(), "new\n", written) && written == expected;
  }));
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(contents(path), "old\n");
  EXPECT_EQ(modeOf(path) & 07777, 0444u);
  EXPECT_EQ(names(), std::set<std::string>{"read-only.curvix"});
}

// The check before a write finds what the write would find, and creates nothing.
TEST_F(AtomicFile, CheckFindsWhatTheWriteWouldAndTouchesNothing) {
  put(at("file"), "old\n");
  ASSERT_EQ(mkdir(at("folder").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(at("pipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink("file", at("link").c_str()), 0);
  ASSERT_EQ(symlink("later", at("dangling").c_str()), 0);
  ASSERT_EQ(symlink("gone/later", at("dangling-in-missing").c_str()), 0);
  ASSERT_EQ(symlink("loop", at("loop").c_str()), 0);
  struct CheckCase {
    std::string name;
    std::string reason;  // "" when the write may be made
  };
  const CheckCase cases[] = {
      {"file", ""},
      {"new", ""},
      {"pipe", ""},  // not opened: a FIFO with no reader would wait for one
      {"link", ""},
      {"dangling", ""},
      {"folder", "Is a directory"},
      {"missing/new", "No such file or directory"},
      {"dangling-in-missing", "No such file or directory"},
      {"loop", "Too many levels of symbolic links"},
      {"file/below", "Not a directory"},
  };
  const std::set<std::string> before = names();
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string message;
    EXPECT_EQ(checkFileWritable(at(c.name.c_str()).c_str(), message), c.reason.empty());
    EXPECT_EQ(message, c.reason.empty() ? "" : at(c.name.c_str()) + ": " + c.reason);
    if (c.reason.empty() || c.name == "pipe") continue;
    std::string written;
    EXPECT_FALSE(writeFileAtomically(at(c.name.c_str()).c_str(), "x", written));
    EXPECT_EQ(written, message);
  }
  EXPECT_EQ(names(), before);
  EXPECT_EQ(contents(at("file")), "old\n");
}

TEST_F(AtomicFile, FolderIsNoTarget) {
  EXPECT_FALSE(writeFileAtomically(folder.c_str(), "x", error));
  EXPECT_EQ(error, folder + ": Is a directory");
}

TEST_F(AtomicFile, MissingFolderIsAFault) {
  const std::string path = at("nowhere/file.curvix");
  EXPECT_FALSE(writeFileAtomically(path.c_str(), "x", error));
  EXPECT_EQ(error, path + ": No such file or directory");
  EXPECT_TRUE(names().empty());
}

// The new file is made beside the old one; where that is not allowed, the old file stays as it
// was, and so does the folder. Root may write into any folder, so as root the write runs in a
// child process that has given up root.
TEST_F(AtomicFile, UnwritableFolderLeavesTheOldFile) {
  put(at("kept.curvix"), "old\n");
  ASSERT_EQ(chmod(at("kept.curvix").c_str(), 0666), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  const std::string path = at("kept.curvix");
  const std::string expected = path + ": Permission denied";
  EXPECT_TRUE(holdsAsAUser([&] {
    std::string message;
    return !writeFileAtomically(path.c_str(), "new\n", message) && message == expected;
  }));
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(contents(path), "old\n");
  EXPECT_EQ(names(), std::set<std::string>{"kept.curvix"});
}

// The old file is replaced, not rewritten in place: whoever has it open keeps reading the old
// bytes, so no reader ever sees a half-written file.
TEST_F(AtomicFile, OldFileStaysWholeForItsReaders) {
  put(at("kept.curvix"), "old contents\n");
  std::ifstream open(at("kept.curvix"), std::ios::binary);
  EXPECT_TRUE(writeFileAtomically(at("kept.curvix").c_str(), "new\n", error)) << error;
  std::stringstream seen;
  seen << open.rdbuf();
  EXPECT_EQ(seen.str(), "old contents\n");
  EXPECT_EQ(contents(at("kept.curvix")), "new\n");
}

// The fallback for file systems without unnamed files writes and replaces as the default does.
TEST_F(AtomicFile, NamedTemporaryFileWritesAndReplacesAlike) {
  const mode_t old = umask(022);
  EXPECT_TRUE(writeFileAtomically(at("new.curvix").c_str(), "one\n", error, TemporaryFile::Named))
      << error;
  umask(old);
  EXPECT_EQ(modeOf(at("new.curvix")) & 07777, 0644u);
  ASSERT_EQ(chmod(at("new.curvix").c_str(), 0640), 0);
  EXPECT_TRUE(writeFileAtomically(at("new.curvix").c_str(), "two\n", error, TemporaryFile::Named))
      << error;
  EXPECT_EQ(contents(at("new.curvix")), "two\n");
  EXPECT_EQ(modeOf(at("new.curvix")) & 07777, 0640u);
  EXPECT_EQ(names(), std::set<std::string>{"new.curvix"});
}

// Runs `body` in a child process, whose exit status is its result; -1 when it could not start.
template <typename Body>
pid_t startChild(Body body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  return child;
}

// What the program does with the signal before the write.
enum class Disposition { Default, Handler, Ignored };

volatile std::sig_atomic_t handled = 0;
void noteHandled(int) {
  handled = 1;
}

struct SignalCase {
  TemporaryFile temporary;
  int signal;
  Disposition disposition;
};

// A signal that asks the program to end, caught while the new content is being written: the
// target keeps its old bytes and nothing else is left in the folder. Then the signal gets the
// program's own handling: by default it ends the program, a handler of the program's runs and
// the write reports the interruption, an ignored signal changes nothing and the write completes.
// SIGKILL cannot be held; the unnamed file leaves nothing behind all the same.
TEST_F(AtomicFile, SignalDuringTheWriteLeavesTheOldFileAndNothingElse) {
  const SignalCase cases[] = {
      {TemporaryFile::UnnamedWherePossible, SIGINT, Disposition::Default},
      {TemporaryFile::UnnamedWherePossible, SIGTERM, Disposition::Default},
      {TemporaryFile::UnnamedWherePossible, SIGHUP, Disposition::Default},
      {TemporaryFile::UnnamedWherePossible, SIGKILL, Disposition::Default},
      {TemporaryFile::Named, SIGINT, Disposition::Default},
      {TemporaryFile::Named, SIGTERM, Disposition::Default},
      {TemporaryFile::Named, SIGHUP, Disposition::Default},
      {TemporaryFile::UnnamedWherePossible, SIGTERM, Disposition::Handler},
      {TemporaryFile::Named, SIGINT, Disposition::Handler},
      {TemporaryFile::UnnamedWherePossible, SIGHUP, Disposition::Ignored},
  };
  const std::string target = at("kept.curvix");
  const std::string old = "old contents\n";
  // Large enough that writing it takes a while (about 0.1 s at disk speed).
  const std::string bytes(std::size_t(64) << 20, 'n');
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(std::string(c.temporary == TemporaryFile::Named ? "named " : "unnamed ") +
                 strsignal(c.signal) + " disposition " + std::to_string(int(c.disposition)));
    bool caught = false;
    int status = 0;
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
      put(target, old);
      const pid_t child = startChild([&] {
        if (c.disposition == Disposition::Handler) std::signal(c.signal, noteHandled);
        if (c.disposition == Disposition::Ignored) std::signal(c.signal, SIG_IGN);
        std::string message;
        const bool written = writeFileAtomically(target.c_str(), bytes, message, c.temporary);
        if (c.disposition == Disposition::Ignored) return written ? 0 : 1;
        return !written && message == target + ": Interrupted system call" && handled == 1 ? 0 : 1;
      });
      ASSERT_GT(child, 0);
      caught = stopWhileWriting(child, folder, target, old);
      if (!caught) continue;
      kill(child, c.signal);
      kill(child, SIGCONT);
      ASSERT_EQ(waitpid(child, &status, 0), child);
    }
    ASSERT_TRUE(caught) << "every write ended before it could be stopped";
    if (c.disposition == Disposition::Default) {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), c.signal);
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    if (c.disposition == Disposition::Ignored) {
      EXPECT_EQ(fileContents(target).size(), bytes.size());
    } else {
      EXPECT_EQ(fileContents(target), old);
    }
    EXPECT_EQ(names(), std::set<std::string>{"kept.curvix"});
  }
}

// A process killed in the middle of writing the new content, here by the file size limit's
// SIGXFSZ at the first byte past 1 MiB, which nothing holds: no partial file is left, new or old
// target alike.
TEST_F(AtomicFile, ProcessKilledMidWriteLeavesNoPartialFile) {
  put(at("kept.curvix"), "old\n");
  for (const char* name : {"kept.curvix", "new.curvix"}) {
    SCOPED_TRACE(name);
    const std::string path = at(name);
    const pid_t child = startChild([&] {
      const rlimit noCore{0, 0};
      const rlimit oneMiB{1 << 20, 1 << 20};
      setrlimit(RLIMIT_CORE, &noCore);
      setrlimit(RLIMIT_FSIZE, &oneMiB);
      std::string message;
      writeFileAtomically(path.c_str(), std::string(std::size_t(4) << 20, 'n'), message);
      return 0;
    });
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(contents(at("kept.curvix")), "old\n");
    EXPECT_EQ(names(), std::set<std::string>{"kept.curvix"});
  }
}

}  // namespace

}  // namespace curvix
