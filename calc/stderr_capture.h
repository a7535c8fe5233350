// The parser's one output, its stack-overflow line, goes to standard error with a position in
// it. Tools that report that position, and the tests that compare it, read it back through a
// pipe put in place of file descriptor 2 while a text is evaluated.
#pragma once

#include <string>

// Points file descriptor 2 at a pipe between begin() and end(); a closed standard error is left
// alone and captures nothing.
class StderrCapture {
 public:
  StderrCapture();
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  void begin();
  // Restores standard error and yields what was written since begin().
  std::string end();

 private:
  int readEnd_ = -1;
  int writeEnd_ = -1;
  int savedStderr_ = -1;
};
