// The standard streams of curvix-calc and curvix-render. Output that is lost is a failure of the
// run, so every write to standard output and its last flush are checked; a stream that was
// closed when the program started stays unusable rather than passing its number to a file.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

// A closed standard stream (0, 1 or 2) is held by a descriptor that can be neither read nor
// written, so that no file the program opens later gets its number, and output meant for the
// stream never lands in that file; reading or writing it fails as on the closed stream (EBADF).
// Called first thing, before anything else opens a file.
inline void holdClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int held = open("/", O_PATH);
    if (held < 0 || held == fd) continue;
    dup2(held, fd);
    close(held);
  }
}

// Writes all the bytes to standard output's buffer; false with errno set when they did not go.
inline bool writeStandardOutput(const void* data, std::size_t size) {
  errno = 0;
  if (std::fwrite(data, 1, size, stdout) == size) return true;
  if (errno == 0) errno = EIO;
  return false;
}

// Sends out what standard output still holds; false with errno set when anything written to it
// was lost, now or earlier.
inline bool flushStandardOutput() {
  errno = 0;
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return true;
  if (errno == 0) errno = EIO;
  return false;
}
