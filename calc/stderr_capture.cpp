/*
 * Diverts descriptor 2 into one pipe, made by the constructor and reused by each begin() and end()
 * pair; while savedStderr_ is negative, the other methods do nothing.
 */
#include "calc/stderr_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

StderrCapture::StderrCapture() {
  // With no standard error open there is nothing to capture, and the pipe could take fd 2.
  if (fcntl(2, F_GETFD) == -1) return;
  int fds[2];
  // Non-blocking because end() reads with writeEnd_ still open: an emptied pipe then yields -1
  // instead of waiting forever.
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
  readEnd_ = fds[0];
  writeEnd_ = fds[1];
  savedStderr_ = fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (savedStderr_ < 0) {
    close(readEnd_);
    close(writeEnd_);
    readEnd_ = writeEnd_ = -1;
  }
}

StderrCapture::~StderrCapture() {
  if (savedStderr_ < 0) return;
  close(savedStderr_);
  close(readEnd_);
  close(writeEnd_);
}

void StderrCapture::begin() {
  if (savedStderr_ < 0) return;
  // Text buffered before the switch still goes to the real standard error.
  std::fflush(stderr);
  dup2(writeEnd_, 2);
}

std::string StderrCapture::end() {
  std::string captured;
  if (savedStderr_ < 0) return captured;
  // Flushing before the restore sends buffered text into the pipe.
  std::fflush(stderr);
  dup2(savedStderr_, 2);
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(readEnd_, buffer, sizeof buffer)) > 0) {
    captured.append(buffer, static_cast<std::size_t>(got));
  }
  return captured;
}
