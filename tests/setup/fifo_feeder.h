// A FIFO where a test expects a file, fed so that a reader never waits forever.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

// Makes a FIFO at `path` and, until it goes out of scope, answers every reader
// that waits in open() on it: it opens the other end, writes `bytes` and closes
// it. A program that opens the FIFO as a file then reads `bytes` instead of
// waiting forever, so a test of one that should refuse it fails rather than hangs.
class FifoFeeder {
 public:
  explicit FifoFeeder(const std::string& path, std::string bytes = "") {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::remove(path);
    mkfifo(path.c_str(), 0644);
    thread_ = std::jthread([path, bytes = std::move(bytes)](std::stop_token stop) {
      while (!stop.stop_requested()) {
        // Without blocking: this succeeds only while a reader has the FIFO open.
        int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          [[maybe_unused]] ssize_t written = write(fd, bytes.data(), bytes.size());
          close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }

 private:
  std::jthread thread_;
};
