/*
 * Carries out file requests on DOS names by turning them into host paths with DosToHost and making
 * POSIX calls on the result. A name that cannot be mapped fails like a failed call, with false,
 * and no message is printed here. Reading and writing go through ReadAll and WriteAll, which carry
 * on after short transfers and interrupted calls. A copy builds on the other services: it compares
 * the two files, reads the source whole, writes it and reads it back.
 */
#include "setup/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "setup/dos_names.h"
#include "setup/fd.h"

namespace {

bool Stat(const std::string& name, struct stat* st) {
  std::string host;
  // stat follows symbolic links, so a link to nothing counts as a name that does not exist.
  return DosToHost(name, &host) && stat(host.c_str(), st) == 0;
}

// The whole of an open file; false on a read error.
bool ReadAll(int fd, std::string* bytes) {
  bytes->clear();
  char buffer[16384];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // The bytes read so far stay in the string, so after false its content is not the whole file.
    if (n < 0) return false;
    if (n == 0) return true;
    bytes->append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 counts as a failure too; otherwise the loop could go round for ever with bytes
    // left.
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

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

bool DosReadFile(const std::string& name, std::string* bytes) {
  std::string host;
  if (!DosToHost(name, &host)) return false;
  Fd fd(open(host.c_str(), O_RDONLY | O_CLOEXEC));
  return fd.ok() && ReadAll(fd.get(), bytes);
}

bool DosCopyFile(const std::string& from, const std::string& to) {
  std::string src, dst, bytes;
  // The same-file test has to come before the open below, since O_TRUNC would empty the source.
  if (!DosToHost(from, &src) || !DosToHost(to, &dst) || DosSameFile(from, to)) return false;
  if (!DosReadFile(from, &bytes)) return false;
  {
    Fd out(open(dst.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!out.ok() || !WriteAll(out.get(), bytes) || fsync(out.get()) != 0 || !out.Close()) {
      return false;
    }
  }
  // The verify switch: read the copy back.
  std::string copy;
  return DosReadFile(to, &copy) && copy == bytes;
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
