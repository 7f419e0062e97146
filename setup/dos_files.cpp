#include "setup/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "setup/dos_names.h"
#include "setup/fd.h"

namespace {

bool Stat(const std::string& name, struct stat* st) {
  std::string host;
  // stat follows symbolic links, so a link to nothing counts as a name that does not exist.
  return DosToHost(name, &host) && stat(host.c_str(), st) == 0;
}

// Makes room for a new file `host`: removes what has that name, a link itself
// rather than what it points to. A directory, or a file without write permission
// (the read-only attribute), stays, and the copy onto it fails as COPY does.
bool RemoveOld(const std::string& host) {
  struct stat st;
  if (lstat(host.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))) return false;
  return unlink(host.c_str()) == 0;
}

// Copies the rest of `in` to `out`.
bool CopyData(int in, int out) {
  char buffer[65536];
  for (;;) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(out, std::string_view(buffer, static_cast<size_t>(n)))) return false;
  }
}

// Reads up to `size` bytes, fewer only at the end of the file.
ssize_t ReadFull(int fd, char* buffer, size_t size) {
  size_t got = 0;
  while (got < size) {
    ssize_t n = read(fd, buffer + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

// Both files, read again from their starts, hold the same bytes.
bool SameData(int a, int b) {
  if (lseek(a, 0, SEEK_SET) != 0 || lseek(b, 0, SEEK_SET) != 0) return false;
  char bufferA[16384], bufferB[16384];
  for (;;) {
    ssize_t na = ReadFull(a, bufferA, sizeof bufferA);
    ssize_t nb = ReadFull(b, bufferB, sizeof bufferB);
    if (na < 0 || na != nb || memcmp(bufferA, bufferB, static_cast<size_t>(na)) != 0) return false;
    if (na == 0) return true;
  }
}

}  // namespace

bool DosExists(const std::string& name) {
  struct stat st;
  return Stat(name, &st);
}

bool DosIsDirectory(const std::string& name) {
  struct stat st;
  return Stat(name, &st) && S_ISDIR(st.st_mode);
}

bool DosMakeDirectory(const std::string& name) {
  std::string host;
  return DosToHost(name, &host) && mkdir(host.c_str(), 0755) == 0;
}

bool DosCanEnter(const std::string& name) {
  std::string host;
  // For a directory, X_OK asks for the right to search it, which entering needs.
  return DosIsDirectory(name) && DosToHost(name, &host) && access(host.c_str(), X_OK) == 0;
}

bool DosSameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  // Inode numbers repeat between file systems, so the device must match as well. Two spellings or
  // two links of one file compare equal.
  return Stat(a, &sa) && Stat(b, &sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool DosNameTaken(const std::string& name) {
  std::string host;
  struct stat st;
  return DosToHost(name, &host) && lstat(host.c_str(), &st) == 0;
}

bool DosReadFile(const std::string& name, std::string* bytes) {
  std::string host;
  return DosToHost(name, &host) && ReadTextFile(host, bytes);
}

bool DosCopyFile(const std::string& from, const std::string& to) {
  std::string src, dst;
  if (!DosToHost(from, &src) || !DosToHost(to, &dst) || DosSameFile(from, to)) return false;
  Fd in(OpenRegularFile(src));
  struct stat st;
  if (!in.ok() || fstat(in.get(), &st) != 0 || !RemoveOld(dst)) return false;
  // A new file, never one reached through a link, with the source's permissions
  // (less the umask): a program stays executable, a private file private.
  Fd out(open(dst.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 0777));
  // The verify switch: the copy is read back and compared.
  bool ok = out.ok() && CopyData(in.get(), out.get()) && fsync(out.get()) == 0 &&
            SameData(in.get(), out.get());
  return out.Close() && ok;
}

bool DosClearReadOnly(const std::string& name) {
  std::string host;
  struct stat st;
  // The mask drops the file type bits and keeps the rest: mode 0100444 becomes 0644.
  return DosToHost(name, &host) && stat(host.c_str(), &st) == 0 &&
         chmod(host.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool DosDeleteFile(const std::string& name) {
  std::string host;
  return DosToHost(name, &host) && unlink(host.c_str()) == 0;
}

bool DosRename(const std::string& from, const std::string& to) {
  std::string src, dst;
  struct stat st;
  if (!DosToHost(from, &src) || !DosToHost(to, &dst)) return false;
  // lstat looks at a link itself, as rename does, so a link to a directory can be renamed but a
  // directory cannot.
  if (lstat(src.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return rename(src.c_str(), dst.c_str()) == 0;
}

bool DosCreateFile(const std::string& name, const std::string& bytes) {
  std::string host;
  if (!DosToHost(name, &host)) return false;
  Fd fd(open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (!fd.ok()) return false;
  if (WriteAll(fd.get(), bytes) && fd.Close()) return true;
  // O_EXCL ensured that this call made the file, so no older file is removed here.
  unlink(host.c_str());
  return false;
}

std::optional<uint64_t> HostFreeBytes(const std::string& hostDir) {
  struct statvfs vfs;
  if (hostDir.empty() || statvfs(hostDir.c_str(), &vfs) != 0) return std::nullopt;
  // 64 bits: a 32-bit product wraps on any disk over 4 GB.
  return static_cast<uint64_t>(vfs.f_bavail) * static_cast<uint64_t>(vfs.f_frsize);
}

std::string DosBaseName(const std::string& name) {
  size_t cut = name.find_last_of("\\/:");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

std::string DosDirName(const std::string& name) {
  size_t cut = name.find_last_of("\\/");
  // "C:FILE" gives "C:", and "FILE" gives an empty string.
  if (cut == std::string::npos) return name.size() >= 2 && name[1] == ':' ? name.substr(0, 2) : "";
  return name.substr(0, cut);
}
