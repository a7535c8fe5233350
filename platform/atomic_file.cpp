#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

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

// The path a chain of symbolic links ends at, also when its last target does not exist yet
// (the file is then created there). Yields the errno of a failure, 0 on success.
int followLinks(const std::string& path, std::string& target) {
  target = path;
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
  }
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

// A FIFO or a device takes the bytes as they come; it cannot be replaced by a new file.
bool writeDirectly(const char* path, const std::string& target, std::string_view bytes,
                   std::string& error) {
  const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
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

bool writeFileAtomically(const char* path, std::string_view bytes, std::string& error) {
  std::string target;
  if (const int code = followLinks(path, target); code != 0) return fail(path, code, error);

  struct stat info;
  const bool exists = stat(target.c_str(), &info) == 0;
  if (!exists && errno != ENOENT) return fail(path, errno, error);
  if (exists && !S_ISREG(info.st_mode)) {
    if (S_ISDIR(info.st_mode)) return fail(path, EISDIR, error);
    return writeDirectly(path, target, bytes, error);
  }

  std::string temporary;
  const int fd = createTemporary(target, exists ? (info.st_mode & 07777) : 0666, temporary);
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
  if (good && rename(temporary.c_str(), target.c_str()) != 0) {
    good = false;
    code = errno;
  }
  if (!good) {
    unlink(temporary.c_str());
    return fail(path, code, error);
  }
  syncFolder(target);
  return true;
}
