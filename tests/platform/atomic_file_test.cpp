#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "tests/scratch_folder.h"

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

TEST_F(AtomicFile, ReplacedFileKeepsItsPermissionBits) {
  for (mode_t mode : {0600u, 0640u, 0754u, 0444u}) {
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

// A device is written directly too, and its failure is reported, also through a link.
TEST_F(AtomicFile, DeviceIsWrittenDirectly) {
  EXPECT_TRUE(writeFileAtomically("/dev/null", "gone\n", error)) << error;
  ASSERT_EQ(symlink("/dev/full", at("full").c_str()), 0);
  EXPECT_FALSE(writeFileAtomically(at("full").c_str(), "no room\n", error));
  EXPECT_EQ(error, at("full") + ": No space left on device");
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
  auto attempt = [&] {
    std::string message;
    return !writeFileAtomically(path.c_str(), "new\n", message) && message == expected;
  };
  if (geteuid() != 0) {
    EXPECT_TRUE(attempt());
  } else {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
      _exit(dropped && attempt() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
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

}  // namespace
