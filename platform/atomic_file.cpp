#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/held_signals.h"

namespace curvix {

namespace {

// As many links as the kernel itself follows before it reports a loop.
constexpr int kMaxLinks = 40;
// Names tried for the new file before giving up; a clash needs another writer at that instant.
constexpr int kTempAttempts = 100;
// The bytes go out in pieces of this size, with a look for a held signal after each: at disk
// speed a few milliseconds, so a signal waits no longer than that.
constexpr std::size_t kWriteChunk = std::size_t(1) << 20;

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Paths below /proc name open files by their process's descriptors (/dev/stdout is a link to
// /proc/self/fd/1): their link texts are descriptions, not paths to make a new file beside.
bool isProcPath(const std::string& path) {
  return path.rfind("/proc/", 0) == 0;
}

// The path a chain of symbolic links ends at, also when its last target does not exist yet
// (the file is then created there), and whether the chain passed through /proc. Yields the
// errno of a failure, 0 on success.
int followLinks(const std::string& path, std::string& target, bool& throughProc) {
  target = path;
  throughProc = isProcPath(path);
  for (int links = 0;; ++links) {
    struct stat info;
    if (lstat(target.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(info.st_mode)) return 0;
    if (links == kMaxLinks) return ELOOP;
    std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 256) + 1, '\0');
    const ssize_t length = readlink(target.c_str(), link.data(), link.size());
    if (length < 0) return errno;
    link.resize(static_cast<std::size_t>(length));
    target = !link.empty() && link[0] == '/' ? link : folderOf(target) + "/" + link;
    throughProc = throughProc || isProcPath(target);
  }
}

// How the bytes reach a path: into a new file, by replacing a regular file, or written straight
// into what is there (a FIFO, a device, an open file named through /proc), which cannot be
// replaced by a new file.
enum class TargetKind { NewFile, RegularFile, Direct };

struct Target {
  TargetKind kind = TargetKind::NewFile;
  std::string path;     // the end of the links; for Direct, the path as given
  struct stat info {};  // the regular file's, to give its owner and bits to the new one
};

bool mayWrite(const std::string& path) {
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// A new file needs a folder it may create files in and enter.
bool mayCreateIn(const std::string& path) {
  return faccessat(AT_FDCWD, folderOf(path).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Finds where the bytes for `path` go and whether the process may put them there, touching
// nothing. Yields the errno of the reason it may not, 0 when it may.
int findTarget(const char* path, Target& target) {
  bool throughProc = false;
  if (const int code = followLinks(path, target.path, throughProc); code != 0) return code;
  // The kernel's own view of the path, which also follows the links that /proc makes up.
  struct stat seen;
  if (stat(path, &seen) != 0) {
    if (errno != ENOENT) return errno;
    target.kind = TargetKind::NewFile;
    return mayCreateIn(target.path) ? 0 : errno;
  }
  if (S_ISDIR(seen.st_mode)) return EISDIR;
  if (!S_ISREG(seen.st_mode) || throughProc) {
    target.kind = TargetKind::Direct;
    target.path = path;
    return mayWrite(target.path) ? 0 : errno;
  }
  target.kind = TargetKind::RegularFile;
  target.info = seen;
  // Replacing needs only the folder's permission; a file that its mode or owner keeps from this
  // process is refused all the same, as writing into it would be.
  if (!mayWrite(target.path)) return errno;
  return mayCreateIn(target.path) ? 0 : errno;
}

// Writes every byte unless a held signal arrives first: then false with errno EINTR.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    if (HeldSignals::arrived()) {
      errno = EINTR;
      return false;
    }
    const ssize_t written = write(fd, bytes.data(), std::min(bytes.size(), kWriteChunk));
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// False with errno EINTR once a held signal arrived: the write is to be given up.
bool uninterrupted() {
  if (!HeldSignals::arrived()) return true;
  errno = EINTR;
  return false;
}

bool fail(const char* path, int code, std::string& error) {
  error = std::string(path) + ": " + std::strerror(code);
  return false;
}

// A FIFO or a device takes the bytes as they come; it cannot be replaced by a new file. An open
// file named through /proc is written from its start, as a shell's ">" would.
bool writeDirectly(const char* path, const std::string& target, std::string_view bytes,
                   std::string& error) {
  const int fd = open(target.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return fail(path, errno, error);
  const bool written = writeAll(fd, bytes);
  const int code = errno;
  if (close(fd) != 0 && written) return fail(path, errno, error);
  return written || fail(path, code, error);
}

// A name for the new content beside the target: hidden, and told apart from the target by a
// random part.
class TemporaryNames {
 public:
  explicit TemporaryNames(const std::string& target)
      : prefix_(folderOf(target) + "/." + baseOf(target) + "."), random_(std::random_device()()) {}
  std::string next() {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x~", static_cast<unsigned>(random_()));
    return prefix_ + suffix;
  }

 private:
  std::string prefix_;
  std::mt19937 random_;
};

// A new file with a name of its own beside the target, created with `mode` (the umask applies
// to it as to any new file).
int createNamed(const std::string& target, mode_t mode, std::string& name) {
  TemporaryNames names(target);
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    name = names.next();
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  name.clear();
  errno = EEXIST;
  return -1;
}

// A file without a name in the target's folder: nothing of it is left on disk, whatever ends the
// program, until it is given a name. -1 with errno as open sets it when there is none.
int createUnnamed(const std::string& target, mode_t mode) {
  return open(folderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

// The errors by which a folder refuses a file without a name: a file system without them
// (EOPNOTSUPP), a kernel without them (EISDIR), or one that rejects the flag (EINVAL).
bool unnamedRefused(int code) {
  return code == EOPNOTSUPP || code == EISDIR || code == EINVAL;
}

enum class Linked { Done, Exists, Impossible, Failed };

// Gives the unnamed file open as `fd` the name `name`, which must not exist yet. Through
// /proc/self/fd any process may; where /proc is not mounted, AT_EMPTY_PATH needs a privilege.
Linked linkUnnamed(int fd, const std::string& name) {
  char proc[32];
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
  if (linkat(AT_FDCWD, proc, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return Linked::Done;
  if (errno == EEXIST) return Linked::Exists;
  if (const int code = errno; code != ENOENT || access("/proc/self/fd", F_OK) == 0) {
    errno = code;
    return Linked::Failed;
  }
  if (linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return Linked::Done;
  if (errno == EEXIST) return Linked::Exists;
  return errno == EPERM || errno == ENOENT ? Linked::Impossible : Linked::Failed;
}

// The rename is only durable once the folder's entry is on disk too.
void syncFolder(const std::string& target) {
  const int fd = open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

enum class Outcome { Written, Failed, NoUnnamedFile };

// The new content of a regular file, or of one still to be made, written beside it and put in
// its place only once complete and on disk. Whatever was made and not put in place is taken back
// when the object ends. A failure leaves errno saying why.
class NewContent {
 public:
  explicit NewContent(const Target& target)
      : target_(target), exists_(target.kind == TargetKind::RegularFile) {}
  ~NewContent() { discard(); }
  NewContent(const NewContent&) = delete;
  NewContent& operator=(const NewContent&) = delete;

  // Into a file without a name, which is then linked in under a name of its own and renamed over
  // the target, or, when there is no target yet, linked in as the target. NoUnnamedFile when the
  // folder has no such files or the file cannot be linked in.
  Outcome writeUnnamed(std::string_view bytes) {
    fd_ = createUnnamed(target_.path, mode());
    if (fd_ < 0) return unnamedRefused(errno) ? Outcome::NoUnnamedFile : Outcome::Failed;
    if (!fill(bytes)) return Outcome::Failed;
    if (!exists_) {
      switch (linkUnnamed(fd_, target_.path)) {
        case Linked::Done:
          // In place: written as fully as fsync can tell, so a late error of close changes
          // nothing.
          discard();
          syncFolder(target_.path);
          return Outcome::Written;
        case Linked::Exists:  // made meanwhile: replaced as any existing file is
          break;
        case Linked::Impossible:
          discard();
          return Outcome::NoUnnamedFile;
        case Linked::Failed:
          return Outcome::Failed;
      }
    }
    TemporaryNames names(target_.path);
    for (int attempt = 0; name_.empty(); ++attempt) {
      if (attempt == kTempAttempts) {
        errno = EEXIST;
        return Outcome::Failed;
      }
      std::string name = names.next();
      switch (linkUnnamed(fd_, name)) {
        case Linked::Done:
          name_ = std::move(name);
          break;
        case Linked::Exists:
          break;
        case Linked::Impossible:
          discard();
          return Outcome::NoUnnamedFile;
        case Linked::Failed:
          return Outcome::Failed;
      }
    }
    return closeAndRename();
  }

  // Into a file with a name of its own beside the target, renamed over it.
  Outcome writeNamed(std::string_view bytes) {
    fd_ = createNamed(target_.path, mode(), name_);
    if (fd_ < 0) return Outcome::Failed;
    if (!fill(bytes)) return Outcome::Failed;
    return closeAndRename();
  }

 private:
  // An existing file's bits go to the new one; a new file gets 0666 less the umask.
  mode_t mode() const { return exists_ ? (target_.info.st_mode & 07777) : 0666; }

  bool fill(std::string_view bytes) {
    if (exists_) {
      // Keeps the owner where the process may (as root); elsewhere the file is the writer's own,
      // as any new file is.
      if (fchown(fd_, target_.info.st_uid, target_.info.st_gid) != 0) {
      }
    }
    // The new file is created under the umask; an existing file's bits, set-id bits included,
    // are put back exactly (after the owner, whose change clears the set-id bits).
    return writeAll(fd_, bytes) && (!exists_ || fchmod(fd_, mode()) == 0) && fsync(fd_) == 0 &&
           uninterrupted();
  }

  Outcome closeAndRename() {
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0 || !uninterrupted()) return Outcome::Failed;
    if (rename(name_.c_str(), target_.path.c_str()) != 0) return Outcome::Failed;
    name_.clear();
    syncFolder(target_.path);
    return Outcome::Written;
  }

  // Closes and removes what is not in place, keeping errno for the caller's message.
  void discard() {
    const int code = errno;
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!name_.empty()) unlink(name_.c_str());
    name_.clear();
    errno = code;
  }

  const Target& target_;
  bool exists_;
  int fd_ = -1;
  std::string name_;  // the new content's own name while it has one and is not in place
};

}  // namespace

bool checkFileWritable(const char* path, std::string& error) {
  Target target;
  const int code = findTarget(path, target);
  return code == 0 || fail(path, code, error);
}

bool writeFileAtomically(const char* path, std::string_view bytes, std::string& error,
                         TemporaryFile temporary) {
  Target target;
  if (const int code = findTarget(path, target); code != 0) return fail(path, code, error);
  // Before anything is made, and ended after everything made is taken back: a signal noted on
  // the way may end the program once the hold ends.
  const HeldSignals held;
  if (target.kind == TargetKind::Direct) return writeDirectly(path, target.path, bytes, error);
  NewContent content(target);
  const Outcome outcome =
      temporary == TemporaryFile::Named ? content.writeNamed(bytes) : content.writeUnnamed(bytes);
  if (outcome == Outcome::Failed) return fail(path, errno, error);
  if (outcome == Outcome::NoUnnamedFile && content.writeNamed(bytes) != Outcome::Written) {
    return fail(path, errno, error);
  }
  return true;
}

}  // namespace curvix
