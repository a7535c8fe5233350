/*
 * Keeps descriptors 0 to 2 occupied and reports lost standard output through errno.
 */
#include "tools/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace curvix {

void holdClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int held = open("/", O_PATH);
    // Lower numbers are normally taken by now, so open returns fd itself, which must stay open.
    if (held < 0 || held == fd) continue;
    dup2(held, fd);
    close(held);
  }
}

bool writeStandardOutput(const void* data, std::size_t size) {
  errno = 0;
  if (std::fwrite(data, 1, size, stdout) == size) return true;
  if (errno == 0) errno = EIO;
  return false;
}

bool flushStandardOutput() {
  errno = 0;
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return true;
  // A loss in an earlier write leaves only the stream's error flag, not errno.
  if (errno == 0) errno = EIO;
  return false;
}

}  // namespace curvix
