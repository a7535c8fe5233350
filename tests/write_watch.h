// For tests that stop a process in the middle of writing a file: whether it has a file open in a
// folder (the new content of a write under way, with a name there or none), and a stop with
// SIGSTOP at such a moment, before the new content is in place.
#pragma once

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/scratch_folder.h"

namespace curvix {

inline bool hasFileOpenIn(pid_t pid, const std::string& folder) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  DIR* dir = opendir(fds.c_str());
  if (dir == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(dir)) {
    char link[4096];
    const ssize_t length = readlink((fds + "/" + entry->d_name).c_str(), link, sizeof link - 1);
    if (length > 0 && std::string(link, std::size_t(length)).rfind(folder + "/", 0) == 0) {
      found = true;
    }
  }
  closedir(dir);
  return found;
}

// Stops the child as soon as it has a file open in the folder while `target` still holds `old`:
// a write caught between its first byte and the moment its content takes the target's place.
// The child is then stopped, to be sent a signal and SIGCONT. False, with the child ended and
// waited for, when it ended or its write ran to its end first.
inline bool stopWhileWriting(pid_t child, const std::string& folder, const std::string& target,
                             const std::string& old) {
  int status = 0;
  while (!hasFileOpenIn(child, folder)) {
    if (waitpid(child, &status, WNOHANG) == child) return false;
  }
  kill(child, SIGSTOP);
  if (waitpid(child, &status, WUNTRACED) != child || !WIFSTOPPED(status)) return false;
  if (hasFileOpenIn(child, folder) && fileContents(target) == old) return true;
  kill(child, SIGCONT);
  waitpid(child, &status, 0);
  return false;
}

}  // namespace curvix
