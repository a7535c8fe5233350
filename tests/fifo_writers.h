// For tests of readers that must never open a FIFO: a thread that opens the FIFO for writing and
// closes it again, over and over, until it is destroyed. A reader that opened the FIFO after all
// gets a writer and then the end of the file, so the test fails on what was read instead of
// waiting for ever.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace curvix {

class FifoWriters {
 public:
  explicit FifoWriters(const std::string& path)
      : thread_([this, path] {
          while (!stop_) {
            // Fails at once while no reader has the FIFO open.
            const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) close(fd);
            std::this_thread::yield();
          }
        }) {}
  ~FifoWriters() {
    stop_ = true;
    thread_.join();
  }
  FifoWriters(const FifoWriters&) = delete;
  FifoWriters& operator=(const FifoWriters&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace curvix
