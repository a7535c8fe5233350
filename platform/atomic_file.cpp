#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace curvix {

namespace {

// As many links as the kernel itself follows before it reports a loop.
constexpr int kMaxLinks = 40;
// Names tried for the new file before giving up; a clash needs another writer at that instant.
constexpr int kTempAttempts = 100;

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

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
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

// A new file with a name of its own beside the target, created with `mode` (the umask applies
// to it as to any new file).
int createTemporary(const std::string& target, mode_t mode, std::string& name) {
  std::random_device seed;
  std::mt19937 random(seed());
  const std::string prefix = folderOf(target) + "/." + baseOf(target) + ".";
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x~", static_cast<unsigned>(random()));
    name = prefix + suffix;
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The rename is only durable once the folder's entry is on disk too.
void syncFolder(const std::string& target) {
  const int fd = open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool checkFileWritable(const char* path, std::string& error) {
  Target target;
  const int code = findTarget(path, target);
  return code == 0 || fail(path, code, error);
}

bool writeFileAtomically(const char* path, std::string_view bytes, std::string& error) {
  Target target;
  if (const int code = findTarget(path, target); code != 0) return fail(path, code, error);
  if (target.kind == TargetKind::Direct) return writeDirectly(path, target.path, bytes, error);

  const bool exists = target.kind == TargetKind::RegularFile;
  const struct stat& info = target.info;
  std::string temporary;
  const int fd = createTemporary(target.path, exists ? (info.st_mode & 07777) : 0666, temporary);
  if (fd < 0) return fail(path, errno, error);
  if (exists) {
    // Keeps the owner where the process may (as root); elsewhere the file is the writer's own,
    // as any new file is.
    if (fchown(fd, info.st_uid, info.st_gid) != 0) {
    }
  }
  // The new file is created under the umask; an existing file's bits, set-id bits included,
  // are put back exactly (after the owner, whose change clears the set-id bits).
  bool good =
      writeAll(fd, bytes) && (!exists || fchmod(fd, info.st_mode & 07777) == 0) && fsync(fd) == 0;
  int code = errno;
  if (close(fd) != 0 && good) {
    good = false;
    code = errno;
  }
  if (good && rename(temporary.c_str(), target.path.c_str()) != 0) {
    good = false;
    code = errno;
  }
  if (!good) {
    unlink(temporary.c_str());
    return fail(path, code, error);
  }
  syncFolder(target.path);
  return true;
}

}  // namespace curvix
