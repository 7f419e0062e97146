// File operations over the host file system, by DOS name.
#include "files/fileio.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "platform/dosnames.h"
#include "platform/regular_file.h"
#include "platform/tempfile.h"

namespace {

constexpr int kMaxOpenFiles = 16;
// Slot i serves handle i + 1 and -1 marks it free, which leaves handle 0 to mean no file.
int g_fds[kMaxOpenFiles] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int64_t g_writeBudget = -1;  // test support: bytes until the disk is "full"
std::function<void()> g_atWriteFailure;
// The temporary files TempFileName made, by host path, each still open so that its
// lock tells other editors it is ours; FileDelete lets go of it.
std::map<std::string, int> g_heldTempNames;

// Handles out of range and closed ones both give -1, so callers need a single test before they use
// the descriptor.
int Fd(int16_t handle) {
  return handle >= 1 && handle <= kMaxOpenFiles ? g_fds[handle - 1] : -1;
}

bool HostName(const char* name, std::string* host) {
  return name && *name && DosNameToHost(name, host);
}

int16_t OpenWith(const char* name, int flags, int16_t* handle) {
  *handle = 0;
  std::string host;
  if (!HostName(name, &host)) return ERR_IO;
  for (int i = 0; i < kMaxOpenFiles; ++i) {
    // The file is opened only once a free slot is found, so a full table returns ERR_IO with no
    // descriptor left over.
    if (g_fds[i] >= 0) continue;
    // Only a regular file opens, and a FIFO is not waited on.
    int fd = OpenRegularFile(host, flags);
    if (fd < 0) return ERR_IO;
    g_fds[i] = fd;
    *handle = static_cast<int16_t>(i + 1);
    return FILE_OK;
  }
  return ERR_IO;
}

}  // namespace

int16_t FileOpen(const char* name, int16_t* handle) {
  return OpenWith(name, O_RDWR, handle);
}

int16_t FileOpenRead(const char* name, int16_t* handle) {
  return OpenWith(name, O_RDONLY, handle);
}

int16_t FileCreate(const char* name) {
  std::string host;
  if (!HostName(name, &host)) return ERR_IO;
  // An existing file is emptied here. No handle comes back: a caller that wants to write must open
  // the name afterwards.
  int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return ERR_IO;
  return close(fd) == 0 ? FILE_OK : ERR_IO;
}

int16_t FileOpenDescriptor(int fd, int16_t* handle) {
  *handle = 0;
  for (int i = 0; i < kMaxOpenFiles; ++i) {
    if (g_fds[i] >= 0) continue;
    // The handle gets its own duplicate, so FileClose leaves the caller's descriptor open. Both
    // share one file position, however, so reading or seeking through one moves the other.
    int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return ERR_IO;
    g_fds[i] = copy;
    *handle = static_cast<int16_t>(i + 1);
    return FILE_OK;
  }
  return ERR_IO;
}

int16_t FileRead(int16_t handle, uint32_t* count, void* buffer) {
  int fd = Fd(handle);
  if (fd < 0) return ERR_IO;
  if (*count == 0) return FILE_OK;
  if (*count > FILE_READ_LIMIT) return ERR_IO;
  ssize_t n;
  do {
    n = read(fd, buffer, *count);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return ERR_IO;
  // End of file is reported only when no byte was read, and *count then keeps the requested size.
  // A short read returns FILE_OK with the smaller count, so callers must look at both.
  if (n == 0) return ERR_EOF;
  *count = static_cast<uint32_t>(n);
  return FILE_OK;
}

int16_t FileWrite(int16_t handle, uint32_t* count, const void* buffer) {
  int fd = Fd(handle);
  if (fd < 0) return ERR_IO;
  uint32_t wanted = *count;
  if (wanted == 0) return FILE_OK;
  uint32_t allowed = wanted;
  // With a budget of 100 and 300 bytes wanted, 100 are really written, *count becomes 100, the
  // budget drops to 0 and the result is ERR_DISK_FULL. A negative budget sets no limit.
  if (g_writeBudget >= 0 && g_writeBudget < wanted) allowed = static_cast<uint32_t>(g_writeBudget);
  uint32_t done = 0;
  int error = 0;
  while (done < allowed) {
    ssize_t n = write(fd, static_cast<const char*>(buffer) + done, allowed - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes no bytes without an error is treated as a full disk; otherwise the loop
      // would spin forever.
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<uint32_t>(n);
  }
  if (g_writeBudget >= 0) g_writeBudget -= done;
  *count = done;
  if (done == wanted) return FILE_OK;
  if (done == allowed && allowed < wanted) {
    // The callback is taken out of the global before it runs, so it fires once and may itself call
    // FailFileWritesAfter to set a new one.
    if (g_atWriteFailure) std::exchange(g_atWriteFailure, nullptr)();
    return ERR_DISK_FULL;
  }
  return error == ENOSPC || error == EDQUOT ? ERR_DISK_FULL : ERR_IO;
}

int16_t FileSeek(int16_t handle, int16_t mode, int32_t offset) {
  int fd = Fd(handle);
  if (fd < 0) return ERR_IO;
  // Any mode other than start or end seeks from the current position.
  int whence = mode == SEEK_FROM_START ? SEEK_SET : mode == SEEK_FROM_END ? SEEK_END : SEEK_CUR;
  return lseek(fd, offset, whence) < 0 ? ERR_IO : FILE_OK;
}

int16_t FilePosition(int16_t handle, int32_t* position) {
  int fd = Fd(handle);
  off_t at = fd < 0 ? -1 : lseek(fd, 0, SEEK_CUR);
  // Positions beyond what 32 signed bits hold are an error rather than a wrapped number; a bad
  // handle arrives here as -1 and fails the same way.
  if (at < 0 || at > INT32_MAX) return ERR_IO;
  *position = static_cast<int32_t>(at);
  return FILE_OK;
}

int16_t FileLength(int16_t handle, int32_t* length) {
  int fd = Fd(handle);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || st.st_size > INT32_MAX) return ERR_IO;
  *length = static_cast<int32_t>(st.st_size);
  return FILE_OK;
}

int16_t FileFlush(int16_t handle) {
  int fd = Fd(handle);
  return fd >= 0 && fsync(fd) == 0 ? FILE_OK : ERR_IO;
}

int16_t FileClose(int16_t handle) {
  int fd = Fd(handle);
  if (fd < 0) return ERR_IO;
  // The slot is freed before the close and stays free even if that fails, so the handle can't
  // reach a descriptor number the system has since given to another file.
  g_fds[handle - 1] = -1;
  return close(fd) == 0 ? FILE_OK : ERR_IO;
}

int16_t FileExists(const char* name) {
  std::string host;
  struct stat st;
  // Any stat failure, such as a directory that may not be searched, also reads as not found. A
  // directory of that name counts as existing.
  if (!HostName(name, &host) || stat(host.c_str(), &st) != 0) return ERR_NOT_FOUND;
  return FILE_OK;
}

int16_t FileRename(const char* oldName, const char* newName) {
  std::string from, to;
  if (!HostName(oldName, &from) || !HostName(newName, &to)) return ERR_IO;
  // On the host, rename replaces an existing file of the new name without asking, and fails
  // between different file systems.
  return rename(from.c_str(), to.c_str()) == 0 ? FILE_OK : ERR_IO;
}

int16_t FileDelete(const char* name) {
  std::string host;
  if (!HostName(name, &host)) return ERR_IO;
  // The name goes first and the held descriptor after it, so the lock lasts until the file is
  // gone. The descriptor is let go even when the unlink fails.
  int16_t code = unlink(host.c_str()) == 0 ? FILE_OK : ERR_IO;
  if (auto held = g_heldTempNames.find(host); held != g_heldTempNames.end()) {
    close(held->second);
    g_heldTempNames.erase(held);
  }
  return code;
}

bool TempFileName(char* name, int16_t size) {
  TempFile file;
  if (!CreateTempFile("DES", &file)) return false;
  std::string dos = HostToDosName(file.path);
  const std::string& chosen = dos.empty() ? file.path : dos;
  // Equal length is too long as well, because the closing zero needs a byte. The new file is then
  // removed, so a failed call leaves nothing behind.
  if (static_cast<int16_t>(chosen.size()) >= size) {
    DeleteTempFile(&file);
    return false;
  }
  // The key is the host path, since FileDelete maps the name it is given to a host path before
  // looking here.
  g_heldTempNames[file.path] = file.fd;
  snprintf(name, static_cast<size_t>(size), "%s", chosen.c_str());
  return true;
}

void FailFileWritesAfter(int64_t bytes, std::function<void()> atFailure) {
  g_writeBudget = bytes;
  g_atWriteFailure = std::move(atFailure);
}

int16_t OpenFileCount() {
  int16_t n = 0;
  // Only handles in the table count; descriptors held for temporary names do not.
  for (int fd : g_fds)
    if (fd >= 0) ++n;
  return n;
}
