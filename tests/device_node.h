// Device nodes for tests of writers that must write a device directly: made in the test's own
// folder, so that no device the machine relies on is ever at stake if the writer goes wrong.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace curvix {

// The null and the full device's numbers on Linux.
constexpr unsigned kNullMajor = 1, kNullMinor = 3;
constexpr unsigned kFullMajor = 1, kFullMinor = 7;

// Makes a character device node at `path` that can be opened for writing; "" when it was made,
// else why not, for the test to skip with: making one needs root with CAP_MKNOD, and a folder
// mounted nodev allows none to be opened.
inline std::string makeDeviceNode(const std::string& path, unsigned major, unsigned minor) {
  if (mknod(path.c_str(), S_IFCHR | 0666, makedev(major, minor)) != 0) {
    return "cannot make a device node at " + path + " (" + std::strerror(errno) +
           "): that needs root with CAP_MKNOD";
  }
  const int fd = open(path.c_str(), O_WRONLY);
  if (fd < 0) {
    return "the device node at " + path + " cannot be opened (" + std::strerror(errno) +
           "): mounted nodev?";
  }
  close(fd);
  return "";
}

}  // namespace curvix
