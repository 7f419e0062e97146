// File descriptors closed at the end of their scope, checked writes, and the one
// way the installer opens a file it is given to read.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <string>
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
  // Hands the descriptor over to the caller.
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes now; false when the close reports an error.
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return fd >= 0 && close(fd) == 0;
  }

 private:
  int fd_;
};

// The text files the installer reads and edits are small: one larger than this is
// treated as one that cannot be read.
constexpr size_t kTextFileLimit = size_t{1} << 20;

// Writes every byte; false on an error.
bool WriteAll(int fd, std::string_view bytes);
// Opens a host file for reading, but only a regular file: a FIFO or a device in
// its place is refused without waiting on it or reading from it. -1 on refusal.
int OpenRegularFile(const std::string& host);
// The whole of a regular host file of at most kTextFileLimit bytes.
bool ReadTextFile(const std::string& host, std::string* bytes);
