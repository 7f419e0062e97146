#include "setup/fd.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

int OpenRegularFile(const std::string& host) {
  // Looked at first, so that a device is not even opened; checked again on the
  // open file, since the name may have changed in between. O_NONBLOCK: opening a
  // FIFO would otherwise wait for a writer, for ever.
  struct stat st;
  if (stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  Fd fd(open(host.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.ok() || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  int flags = fcntl(fd.get(), F_GETFL);
  if (flags < 0 || fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return -1;
  return fd.Release();
}

bool ReadTextFile(const std::string& host, std::string* bytes) {
  Fd fd(OpenRegularFile(host));
  struct stat st;
  if (!fd.ok() || fstat(fd.get(), &st) != 0 || st.st_size > off_t{kTextFileLimit}) return false;
  bytes->clear();
  char buffer[16384];
  for (;;) {
    ssize_t n = read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    bytes->append(buffer, static_cast<size_t>(n));
    // A file that grows while it is read is held to the same limit.
    if (bytes->size() > kTextFileLimit) return false;
  }
}
