// A guard for tests that point the program at a FIFO where it expects a file. An
// open() that waits for the FIFO's other end would hang the test for good; this
// guard, when it is still alive a few seconds on, opens the writing end itself
// (again and again, for every such open), so that the waiting open goes on, and
// remembers that it had to. The test then fails on Unblocked() instead of hanging.
// A program that never waits is done long before the guard wakes.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class FifoWatchdog {
 public:
  explicit FifoWatchdog(std::string path) : path_(std::move(path)), thread_([this] { Watch(); }) {}
  ~FifoWatchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  FifoWatchdog(const FifoWatchdog&) = delete;
  FifoWatchdog& operator=(const FifoWatchdog&) = delete;

  // Whether an open had to be let go on by the guard's writer.
  bool Unblocked() const { return unblocked_; }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_for(lock, std::chrono::seconds(5), [this] { return done_; })) return;
    while (!done_) {
      lock.unlock();
      // Succeeds only while a reader has the FIFO open, that is, while one waits.
      int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        unblocked_ = true;
        close(fd);
      }
      lock.lock();
      wake_.wait_for(lock, std::chrono::milliseconds(10), [this] { return done_; });
    }
  }

  std::string path_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::atomic<bool> unblocked_{false};
  std::thread thread_;  // last: it starts once the members above are made
};
