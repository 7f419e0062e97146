// Replacing a file in one step: what a save writes, its temporary new file and
// backup, and the removal of those a killed save left behind.
#include "files/replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <vector>

#include "files/fileio.h"
#include "platform/dosnames.h"

namespace {

constexpr int kNameAttempts = 256;
constexpr std::string_view kPrefix = "~DES";
constexpr std::string_view kNewSuffix = ".NEW";
constexpr std::string_view kOldSuffix = ".OLD";

std::string Join(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

std::string DirectoryOf(const std::string& path) {
  size_t cut = path.find_last_of('/');
  if (cut == std::string::npos) return ".";
  return cut == 0 ? "/" : path.substr(0, cut);
}

// ~DESxxxx plus the suffix; the digits start from the process id and the time, so
// editors saving into one folder at once pick different names first.
std::string LeftoverName(std::string_view suffix) {
  static uint32_t counter = [] {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<uint32_t>(getpid()) * 2654435761u ^ static_cast<uint32_t>(now.tv_nsec);
  }();
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04X", (counter++ * 40503u) & 0xFFFF);
  return std::string(kPrefix) + digits + std::string(suffix);
}

bool IsLeftoverName(std::string_view name) {
  if (name.size() != kPrefix.size() + 4 + kNewSuffix.size() || !name.starts_with(kPrefix)) {
    return false;
  }
  for (char c : name.substr(kPrefix.size(), 4))
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  std::string_view suffix = name.substr(kPrefix.size() + 4);
  return suffix == kNewSuffix || suffix == kOldSuffix;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Takes the lock of a file just created under `path`. False when another program
// took it first (a removal of leftovers, which then deletes the name) or the name no
// longer leads to this file. A file system without locks leaves the file unlocked;
// leftovers there are never taken for nobody's.
bool LockNewName(int fd, const std::string& path) {
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return false;
  struct stat mine, named;
  return fstat(fd, &mine) == 0 && lstat(path.c_str(), &named) == 0 && SameFile(mine, named);
}

// Creates `suffix`'s file exclusively beside the target, owner only, locked.
int CreateLocked(const std::string& directory, std::string_view suffix, std::string* path) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string candidate = Join(directory, LeftoverName(suffix));
    int fd = open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    if (!LockNewName(fd, candidate)) {
      close(fd);
      continue;
    }
    *path = candidate;
    return fd;
  }
  return -1;
}

// The process's umask, read without changing it.
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("Umask:"))
      return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  mode_t mask = umask(022);
  umask(mask);
  return mask;
}

void SyncDirectory(const std::string& directory) {
  int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool CopyBytes(int from, int to) {
  char buffer[65536];
  for (off_t at = 0;;) {
    ssize_t n = pread(from, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(to, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      done += w;
    }
    at += n;
  }
}

}  // namespace

int16_t FindSaveTarget(const std::string& name, SaveTarget* target) {
  *target = {};
  std::string host;
  if (name.empty() || !DosNameToHost(name, &host)) return SAVE_CANNOT_CREATE;
  struct stat st;
  if (lstat(host.c_str(), &st) != 0) {
    if (errno != ENOENT) return SAVE_CANNOT_CREATE;
    target->path = host;
    target->directory = DirectoryOf(host);
    return FILE_OK;
  }
  if (S_ISLNK(st.st_mode)) {
    // The link stays; its final target is written. One that leads nowhere (or in
    // a circle) is not followed to create a file there.
    char* real = realpath(host.c_str(), nullptr);
    if (!real) return SAVE_CANNOT_CREATE;
    host = real;
    std::free(real);
    if (stat(host.c_str(), &st) != 0) return SAVE_CANNOT_CREATE;
  }
  if (!S_ISREG(st.st_mode)) return SAVE_CANNOT_CREATE;
  target->path = host;
  target->directory = DirectoryOf(host);
  target->exists = true;
  target->old = st;
  if (faccessat(AT_FDCWD, host.c_str(), W_OK, AT_EACCESS) != 0 || (st.st_mode & 0222) == 0) {
    return ERR_NO_WRITE_PERM;
  }
  return FILE_OK;
}

std::string SaveDirectoryOf(const std::string& name) {
  std::string host;
  if (name.empty() || !DosNameToHost(name, &host)) return "";
  struct stat st;
  if (lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char* real = realpath(host.c_str(), nullptr);
    if (!real) return "";
    host = real;
    std::free(real);
  }
  return DirectoryOf(host);
}

void RemoveSaveLeftovers(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* d = opendir(directory.c_str())) {
    while (const dirent* e = readdir(d))
      if (IsLeftoverName(e->d_name)) names.push_back(e->d_name);
    closedir(d);
  }
  for (const std::string& name : names) {
    std::string path = Join(directory, name);
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st, named;
    // A save that runs holds its files locked; a backup shares its lock with the
    // old file it names.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 && lstat(path.c_str(), &named) == 0 &&
        SameFile(st, named)) {
      unlink(path.c_str());
    }
    close(fd);
  }
}

bool NewFile::Create(const SaveTarget& target) {
  Discard();
  fd_ = CreateLocked(target.directory, kNewSuffix, &path_);
  if (fd_ < 0) return false;
  // Best effort: a file that cannot take them stays owner only. Chown comes first,
  // as a change of owner clears some mode bits; where the owner cannot be kept the
  // group may still be.
  bool modeSet;
  if (target.exists) {
    bool owned = fchown(fd_, target.old.st_uid, target.old.st_gid) == 0 ||
                 fchown(fd_, static_cast<uid_t>(-1), target.old.st_gid) == 0;
    static_cast<void>(owned);
    modeSet = fchmod(fd_, target.old.st_mode & 07777) == 0;
  } else {
    modeSet = fchmod(fd_, 0666 & ~CurrentUmask()) == 0;
  }
  static_cast<void>(modeSet);
  return true;
}

bool NewFile::PutInPlace(const SaveTarget& target) {
  if (fd_ < 0 || rename(path_.c_str(), target.path.c_str()) != 0) return false;
  SyncDirectory(target.directory);
  close(fd_);
  fd_ = -1;
  path_.clear();
  return true;
}

void NewFile::Discard() {
  if (fd_ < 0) return;
  unlink(path_.c_str());
  close(fd_);
  fd_ = -1;
  path_.clear();
}

Backup::~Backup() {
  if (fd_ >= 0) close(fd_);
}

int16_t Backup::Make(const SaveTarget& target) {
  int from = open(target.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat st;
  if (from < 0 || fstat(from, &st) != 0 || !SameFile(st, target.old)) {
    if (from >= 0) close(from);
    return ERR_IO;
  }
  // The link shares the old file's lock: while it is held, no other editor takes
  // the backup for a leftover.
  flock(from, LOCK_EX | LOCK_NB);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string path = Join(target.directory, LeftoverName(kOldSuffix));
    if (link(target.path.c_str(), path.c_str()) == 0) {
      fd_ = from;
      path_ = path;
      return FILE_OK;
    }
    if (errno == EEXIST) continue;
    bool noLinks = errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK || errno == ENOSYS;
    bool copied = noLinks && Copy(target, from);
    close(from);
    return copied ? FILE_OK : ERR_IO;
  }
  close(from);
  return ERR_IO;
}

bool Backup::Copy(const SaveTarget& target, int from) {
  std::string path;
  int fd = CreateLocked(target.directory, kOldSuffix, &path);
  if (fd < 0) return false;
  if (!CopyBytes(from, fd) || fchmod(fd, target.old.st_mode & 07777) != 0) {
    unlink(path.c_str());
    close(fd);
    return false;
  }
  fd_ = fd;
  path_ = path;
  return true;
}

void Backup::Drop() {
  if (path_.empty()) return;
  unlink(path_.c_str());
  close(fd_);
  fd_ = -1;
  path_.clear();
}

void Backup::Restore(const SaveTarget& target) {
  if (path_.empty()) return;
  // The new file is only ever renamed over the old one, so the old one is still
  // under its name unless something else removed it; then the backup goes back.
  struct stat st;
  if (lstat(target.path.c_str(), &st) == 0) {
    unlink(path_.c_str());
  } else {
    rename(path_.c_str(), target.path.c_str());
  }
  close(fd_);
  fd_ = -1;
  path_.clear();
}
