// A folder of its own for a test that works on files, removed with everything in it at the end,
// and the two file operations such tests need.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace curvix {

class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/curvix-test-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    path_ = pattern;
    // Others may enter it, for tests that act as another user.
    chmod(path_.c_str(), 0755);
  }
  ~ScratchFolder() {
    chmod(path_.c_str(), 0755);
    if (std::system(("rm -rf '" + path_ + "'").c_str()) != 0) return;
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string at(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::string fileContents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void putFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace curvix
