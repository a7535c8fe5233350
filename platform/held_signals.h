// The signals that ask a program to end (SIGINT, SIGTERM, SIGHUP) held off while a file is
// written, so that none of them ends the program between the first byte and the rename, with a
// partial file on disk. While they are held such a signal is only noted; the writer stops at its
// next check and takes back what it made, and then the signal goes on to whatever the program
// had set for it: the default ends the program as it would have, a handler of the program's runs,
// an ignored signal stays ignored (and is never held).
#pragma once

#include <csignal>

namespace curvix {

class HeldSignals {
 public:
  // Notes each of the three signals from now on, unless the program ignores it. One at a time in
  // a process: the note is process-wide, as a handler's state must be.
  HeldSignals();
  // Puts back the program's own actions for the three, then raises again each one noted.
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  // Whether one of them arrived since the hold began; safe to ask at any time.
  static bool arrived();

 private:
  static constexpr int kCount = 3;
  struct sigaction previous_[kCount] = {};
  bool held_[kCount] = {};
};

}  // namespace curvix
