// A file descriptor closed at the end of its scope, and checked writes.
#pragma once

#include <unistd.h>

#include <string_view>

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  bool ok() const { return fd_ >= 0; }
  int get() const { return fd_; }
  // Closes now; false when the close reports an error.
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return fd >= 0 && close(fd) == 0;
  }

 private:
  int fd_;
};

// Writes every byte; false on an error.
bool WriteAll(int fd, std::string_view bytes);
